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
finish
