#!/usr/bin/env bash
# qarvel-split with its default limit on a generated feed of some 48,000
# lines: checks each part file's shape and that the items of all part files,
# in order, are exactly the items of the source.
#
#   default_limit.sh QARVEL_SPLIT MAKE_FEED
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
make_feed=$2
"$make_feed" feed.xml 2 --lf

"$binary" --quiet feed.xml >stdout
parts=$(ls feed_*.xml | wc -l)
((parts > 5)) || fail "only $parts part files"
[[ "$(tail -n 1 stdout)" == "行了，哥们" ]] || fail "no completion message"

first_line=$(head -n 1 feed.xml)
declaration='<?xml version="1.0" standalone="yes"?>'
items() { awk '/<item>/ {inside = 1} inside {print} /<\/item>/ {inside = 0}'; }
for ((n = 1; n <= parts; n++)); do
  part="feed_$n.xml"
  lines=$(wc -l <"$part")
  ((lines <= 5002)) || fail "$part has $lines lines"
  [[ "$(tr -d '\r' <"$part" | tail -n 2)" == $' </channel>\n</rss>' ]] ||
    fail "$part does not end with the closing lines"
  if ((n == 1)); then
    [[ "$(head -n 1 "$part" | tr -d '\r')" == "$declaration" ]] ||
      fail "part 1 lacks the declaration line"
  else
    [[ "$(head -n 1 "$part" | tr -d '\r')" == "$first_line" ]] ||
      fail "$part does not start with the header"
  fi
  # Every line end is CR LF: as many CRs as lines.
  [[ "$(tr -cd '\r' <"$part" | wc -c)" == "$lines" ]] ||
    fail "$part has line ends other than CR LF"
  tr -d '\r' <"$part" | items >>items.parts
done
items <feed.xml >items.source
cmp items.source items.parts || fail "the items differ from the source's"
((failed == 0)) && echo "$parts part files, $(wc -l <items.source) item lines, all in order"
exit $failed
