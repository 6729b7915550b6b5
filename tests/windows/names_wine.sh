#!/usr/bin/env bash
# qarvel-split.exe under Wine with names that no one ANSI code page holds,
# whatever the locale's (tests/windows/run.sh runs it under 936 and 1252): a
# feed named in Korean, with an emoji, with ß, in Chinese and in kana, and one
# whose path is 300 characters long, each given on the command line, is split
# under its own name; standard output lists the part files by their names in
# UTF-8, and a missing source is named whole in its failure text; --code-page
# 936 cuts no path otherwise.
#
#   names_wine.sh WINE_RUN PROGRAM
set -uo pipefail
source "$(dirname "$0")/../../tools/script_lib.sh"
wine_run=$1
program=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-names.XXXXXX")
trap 'rm -rf "$work"' EXIT
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

printf '<rss>\n<channel>\n<item>\n1\n</item>\n<item>\n2\n</item>\n</channel>\n</rss>\n' >"$work/feed"
long=$work/$(printf 'a%.0s' $(seq 120))/$(printf 'b%.0s' $(seq 120))
mkdir -p "$work/한국" "$work/emoji😀" "$long"
# Z: and the Unix path: 300 characters in all.
long_name=$long/$(printf 'c%.0s' $(seq $((300 - 2 - ${#long} - 1 - 4)))).xml
for source in "$work/한국/straße.xml" "$work/emoji😀/emoji😀.xml" "$work/中文.xml" \
  "$work/かな.xml" "$long_name"; do
  cp "$work/feed" "$source"
  status=0
  "$wine_run" "$program" --quiet --lines 4 "$(windows_path "$source")" </dev/null \
    >"$work/out" 2>"$work/err" || status=$?
  ((status == 0)) || { fail "${source##*/}: exit status $status: $(cat "$work/err")"; continue; }
  # Part 1 holds no item (the declaration, the header and an item are more
  # than 4 lines), then one part file for each item.
  stem=${source%.xml}
  for n in 1 2 3; do
    [[ -f ${stem}_$n.xml ]] || fail "${source##*/}: no part file ${stem##*/}_$n.xml"
  done
  expected=$(printf '%s\n' "$(windows_path "${stem}_1.xml")" "$(windows_path "${stem}_2.xml")" \
    "$(windows_path "${stem}_3.xml")" "行了，哥们")
  [[ $(tr -d '\r' <"$work/out") == "$expected" ]] || fail "${source##*/}: it listed $(cat -A "$work/out")"
done
(($(windows_path "$long_name" | wc -m) == 301)) || fail "the long path is not 300 characters long"

# --code-page changes nothing here: read as code page 936 bytes, the UTF-8 of
# 中 would hide the "\" after it, and the dot of a.b中 would end the name.
mkdir -p "$work/a.b中"
cp "$work/feed" "$work/a.b中/feed"
status=0
"$wine_run" "$program" --quiet --lines 4 --code-page 936 "$(windows_path "$work/a.b中/feed")" \
  </dev/null >"$work/out" 2>"$work/err" || status=$?
((status == 0)) || fail "--code-page 936: exit status $status: $(cat "$work/err")"
[[ -f $work/a.b中/feed_3.xml && ! -e $work/a_1.xml ]] ||
  fail "--code-page 936 cut the path otherwise: $(cd "$work" && find . -name '*_1.xml')"

missing=$work/한국/missing😀.xml
status=0
"$wine_run" "$program" --quiet "$(windows_path "$missing")" </dev/null >"$work/out" 2>"$work/err" ||
  status=$?
((status == 1)) || fail "missing source: exit status $status"
grep -qF "Cannot open file \"$(windows_path "$missing")\". " "$work/err" ||
  fail "missing source: [$(cat "$work/err")]"
finish "names beyond the ANSI code page are split under their own names"
