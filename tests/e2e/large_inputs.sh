#!/usr/bin/env bash
# qarvel-split on inputs of an awkward size: a 100 MB line without a line end,
# an item holding a 100 MB line, and ten million empty lines.
#
#   large_inputs.sh QARVEL_SPLIT
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
closing=$' </channel>\r\n</rss>\r\n'
declaration=$'<?xml version="1.0" standalone="yes"?>\r\n'

# One line of 100 MB: a single line, so too short to split.
head -c 100000000 /dev/zero | tr '\0' 'a' >long.xml
status=0
"$binary" --quiet --lines 2 long.xml >out || status=$?
((status == 3)) || fail "a single long line gave $status"

# An item whose middle line is 100 MB: it moves whole into part 2.
{ printf '<rss>\n<item>\n'; cat long.xml; printf '\n</item>'; } >item.xml
"$binary" --quiet --lines 2 item.xml >out || fail "item.xml failed"
cmp -s item_1.xml <(printf '%s<rss>\r\n%s' "$declaration" "$closing") || fail "item_1.xml differs"
expected_size=$((7 + 8 + 100000000 + 2 + 9 + ${#closing}))
[[ $(stat -c %s item_2.xml) == "$expected_size" ]] || fail "item_2.xml has the wrong size"
cmp -s <(head -c 15 item_2.xml) <(printf '<rss>\r\n<item>\r\n') || fail "item_2.xml head"
cmp -s <(tail -c $((9 + ${#closing})) item_2.xml) <(printf '</item>\r\n%s' "$closing") ||
  fail "item_2.xml tail"
cmp -s <(head -c 100000015 item_2.xml | tail -c 100000000) long.xml || fail "the long line changed"
rm -f long.xml item.xml item_?.xml

# Ten million empty lines and no item: one part with the declaration and the
# closing lines.
head -c 10000000 /dev/zero | tr '\0' '\n' >empty.xml
"$binary" --quiet empty.xml >out || fail "empty.xml failed"
cmp -s empty_1.xml <(printf '%s%s' "$declaration" "$closing") || fail "empty_1.xml differs"
[[ ! -e empty_2.xml ]] || fail "more than one part"
((failed == 0)) && echo "large inputs split as expected"
exit $failed
