#!/usr/bin/env bash
# What qarvel-split says it left out, on real files: part files of an earlier,
# longer run are named and left as they are, and --strict turns source text
# left out into status 5.
#
#   cli_notes.sh QARVEL_SPLIT
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

printf '<rss>\n<item>\n1\n</item>\n<item>\n2\n</item>\n<item>\n3\n</item>\n</rss>\n' >feed.xml
printf 'earlier\n' >feed_3.xml
printf 'earlier\n' >feed_4.xml
run --quiet --lines 7 feed.xml
expect "earlier parts" 0 "qarvel-split: part files that this run did not write are beside it: feed_3.xml, feed_4.xml (left as they are)"
[[ "$(cat feed_3.xml feed_4.xml)" == $'earlier\nearlier' ]] || fail "earlier parts: they were changed"

rm -f feed_3.xml feed_4.xml
printf '<rss>\n<item>\n1\n</item>\nstray\n<item>\n2\n</item>\n</rss>\n\0tail' >lost.xml
note_lines="qarvel-split: the text ends at a NUL byte, byte 54 (line 10); the 4 bytes after it were not read
qarvel-split: 1 line after the header is in no complete item and in no part file: line 5"
run --quiet --lines 5 lost.xml
expect "left out" 0 "$note_lines"
run --quiet --strict --lines 5 lost.xml
expect "left out, --strict" 5 "$note_lines"
run --quiet --strict --lines 5 feed.xml
expect "nothing left out, --strict" 0 ""

# The notes that tell why a run gave less than the user may have expected: a
# part 1 without an item, a line that opens and closes an item, a feed of few
# long lines; and part files of an earlier run named after a failed run too.
printf '<rss>\n<item>\n1\n2\n</item>\n<item>\n3\n</item>\n</rss>\n' >big_item.xml
run --quiet --lines 5 big_item.xml
expect "part 1 without an item" 0 "qarvel-split: big_item_1.xml holds no item: the declaration, the header and the first item together are more than the limits allow, so an importer gets an empty feed from it"
printf '<rss>\n<item><title>1</title></item>\n<item><title>2</title></item>\n</rss>\n' >one_line.xml
run --quiet --lines 3 one_line.xml
expect "one line an item" 4 "qarvel-split: the item tags are out of order at line 2
qarvel-split: line 2 opens and closes an item: qarvel-split splits feeds written one tag per line"
{ printf '<rss><channel>'; for ((i = 0; i < 200; i++)); do printf '<item><p>%d</p></item>' $i; done; printf '</channel></rss>\n'; } >flat.xml
run --quiet flat.xml
expect "few long lines" 3 "qarvel-split: the source has 1 line, fewer than --lines 5000, of $(stat -c %s flat.xml) bytes on average: a feed is split by lines, written one tag per line"
rm -f feed_*.xml
mkdir feed_2.xml
printf 'earlier\n' >feed_3.xml
run --quiet --lines 7 feed.xml
expect "earlier parts after a failure" 1 "Cannot create file \"$work/feed_2.xml\". Is a directory.
qarvel-split: a part file that this run did not write is beside it: feed_3.xml (left as they are)"
finish
