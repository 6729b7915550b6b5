#!/usr/bin/env bash
# qarvel-split --max-bytes on a generated feed with one item far larger than
# the cap: every part file stays within the cap unless it holds a single
# item, the large item has a part file of its own, and the items of all part
# files, in order, are exactly the source's.
#
#   byte_cap.sh QARVEL_SPLIT MAKE_FEED
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
make_feed=$2
"$make_feed" small.xml 1 --lf
# The large item goes between two items, some 2000 lines in.
at=$(awk 'NR >= 2000 && /<\/item>/ {print NR; exit}' small.xml)
{
  head -n "$at" small.xml
  printf '  <item>\n'
  for ((i = 0; i < 3000; i++)); do printf '   <p>%s</p>\n' "$(printf 'x%.0s' {1..60})"; done
  printf '  </item>\n'
  tail -n +$((at + 1)) small.xml
} >feed.xml
cap=$((64 << 10))

"$binary" --quiet --max-bytes 64K feed.xml >stdout
parts=$(ls feed_*.xml | wc -l)
((parts > 10)) || fail "only $parts part files"
items() { awk '/<item>/ {inside = 1} inside {print} /<\/item>/ {inside = 0}'; }
alone=0
for ((n = 1; n <= parts; n++)); do
  part="feed_$n.xml"
  size=$(stat -c %s "$part")
  count=$(grep -c '<item>' "$part" || true)
  if ((size > cap)); then
    ((count == 1)) || fail "$part: $size bytes with $count items"
    ((++alone))
  fi
  tr -d '\r' <"$part" | items >>items.parts
done
((alone == 1)) || fail "$alone part files over the cap, expected the large item's only"
items <feed.xml >items.source
cmp -s items.source items.parts || fail "the items differ from the source's"
((failed == 0)) && echo "$parts part files within 64 KiB but the large item's, all items in order"
exit $failed
