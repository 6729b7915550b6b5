#!/usr/bin/env bash
# Sources and part files by path: the failure texts name what the system used,
# part file names that are links, folder names in any code page, and sources
# that are no regular file.
#
#   cli_paths.sh QARVEL_SPLIT
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
printf '<rss>\n<item>\n1\n</item>\n<item>\n2\n</item>\n</rss>\n' >s16.xml
mkdir folder.xml real 'v1.中'
mkfifo pipe.xml
cp s16.xml 'v1.中/feed'
ln -s nowhere/s16_1.xml dangling_1.xml
ln -s gone.xml target_1.xml
cp s16.xml dangling.xml
cp s16.xml target.xml
regular='\nqarvel-split: the source must be a regular file'

# exit status | standard error (\n for a line end) | arguments, split at blanks
while IFS='|' read -r want_status want_err args; do
  read -r -a words <<<"$args"
  run --quiet "${words[@]}"
  expect "[$args]" "$want_status" "${want_err//\\n/$'\n'}"
done <<CASES
1|Cannot open file "$work/nonexist/../s16.xml". No such file or directory.|nonexist/../s16.xml
0||--lines 5 real/../s16.xml
1|Cannot open file "$work/folder.xml". Is a directory.|folder.xml
1|Cannot open file "$work/pipe.xml". Invalid argument.$regular|pipe.xml
1|Cannot open file "/dev/null". Invalid argument.$regular|/dev/null
0||--lines 5 dangling.xml
0||--lines 5 target.xml
0||--lines 5 --code-page 936 v1.中/feed
CASES

# A blank and an empty path are paths like any other.
run --quiet "   "
expect "blanks" 1 "Cannot open file \"$work/   \". No such file or directory."
run --quiet ""
expect "empty" 1 'Cannot open file "". No such file or directory.'
# A pipe handed over as /dev/stdin is refused the same way.
echo '<rss>' | timeout 20 "$binary" --quiet /dev/stdin >out 2>err
status=$?
expect "/dev/stdin" 1 "Cannot open file \"/dev/stdin\". Invalid argument.${regular//\\n/$'\n'}"

# A part file name that is a link, dangling or not, is replaced by the part
# file; what it led to is neither created nor written.
[[ ! -e gone.xml && -f target_1.xml && ! -L target_1.xml ]] || fail "target_1.xml was written through"
[[ -f dangling_1.xml && ! -L dangling_1.xml ]] || fail "dangling_1.xml was not replaced"
# Part files of a folder named in UTF-8 stay in that folder under 936.
[[ -f 'v1.中/feed_1.xml' && ! -e v1_1.xml ]] || fail "v1.中/feed went elsewhere: $(ls)"
# The part file after a failure to create: part 1 is written and listed first.
rm -f s16_*.xml
mkdir s16_2.xml
run --quiet --lines 5 s16.xml
expect "part file is a folder" 1 "Cannot create file \"$work/s16_2.xml\". Is a directory."
[[ "$(cat out)" == "s16_1.xml" ]] || fail "part 1 not listed: $(cat out)"
finish
