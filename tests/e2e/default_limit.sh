#!/usr/bin/env bash
# qarvel-split with its default limit on a generated feed of some 48,000
# lines: checks each part file's shape and that the items of all part files,
# in order, are exactly the items of the source.
#
#   default_limit.sh QARVEL_SPLIT MAKE_FEED
set -euo pipefail
binary=$1
make_feed=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
"$make_feed" feed.xml 2 --lf

"$binary" --quiet feed.xml >stdout
parts=$(ls feed_*.xml | wc -l)
((parts > 5)) || { echo "FAIL: only $parts part files" >&2; exit 1; }
[[ "$(tail -n 1 stdout)" == "行了，哥们" ]] || { echo "FAIL: no completion message" >&2; exit 1; }

first_line=$(head -n 1 feed.xml)
declaration='<?xml version="1.0" standalone="yes"?>'
items() { awk '/<item>/ {inside = 1} inside {print} /<\/item>/ {inside = 0}'; }
for ((n = 1; n <= parts; n++)); do
  part="feed_$n.xml"
  lines=$(wc -l <"$part")
  ((lines <= 5002)) || { echo "FAIL: $part has $lines lines" >&2; exit 1; }
  [[ "$(tr -d '\r' <"$part" | tail -n 2)" == $' </channel>\n</rss>' ]] ||
    { echo "FAIL: $part does not end with the closing lines" >&2; exit 1; }
  if ((n == 1)); then
    [[ "$(head -n 1 "$part" | tr -d '\r')" == "$declaration" ]] ||
      { echo "FAIL: part 1 lacks the declaration line" >&2; exit 1; }
  else
    [[ "$(head -n 1 "$part" | tr -d '\r')" == "$first_line" ]] ||
      { echo "FAIL: $part does not start with the header" >&2; exit 1; }
  fi
  # Every line end is CR LF: as many CRs as lines.
  [[ "$(tr -cd '\r' <"$part" | wc -c)" == "$lines" ]] ||
    { echo "FAIL: $part has line ends other than CR LF" >&2; exit 1; }
  tr -d '\r' <"$part" | items >>items.parts
done
items <feed.xml >items.source
cmp items.source items.parts || { echo "FAIL: the items differ from the source's" >&2; exit 1; }
echo "$parts part files, $(wc -l <items.source) item lines, all in order"
