#!/usr/bin/env bash
# qarvel-split.exe under Wine holds its source from start to end: a part file
# that is the source under another name (a symbolic link made on the Unix
# side) cannot replace it, and a source shortened by a Unix program during the
# run ends it with the open failure, never a crash. (Hard links made with
# CreateHardLinkA are in FeedFilesWin32Test.)
#
#   source_held_wine.sh WINE_RUN PROGRAM LINUX_TOOLS_DIR
set -uo pipefail
source "$(dirname "$0")/../../tools/script_lib.sh"
wine_run=$1
program=$2
make_feed=$3/make_feed
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-held.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
windows_work="Z:${work//\//\\}"

printf '<rss>\n<item>\n1\n</item>\n<item>\n2\n</item>\n</rss>\n' >original.xml
cp original.xml feed.xml
ln -s feed.xml feed_2.xml
"$wine_run" "$program" --quiet --lines 4 "$windows_work\\feed.xml" </dev/null >out 2>err
status=$?
((status == 1)) || fail "symbolic link: exit status $status"
grep -qF "Cannot create file \"$windows_work\\feed_2.xml\". " err || fail "symbolic link: [$(cat err)]"
cmp -s feed.xml original.xml || fail "symbolic link: the source changed"

"$make_feed" big.xml 100 >/dev/null
"$wine_run" "$program" --quiet "$windows_work\\big.xml" </dev/null >out 2>err &
pid=$!
for ((i = 0; i < 60000; i++)); do
  [[ -e big_2.xml ]] && break
  sleep 0.002
done
truncate -s 4096 big.xml
wait $pid
status=$?
((status == 1)) || fail "shortened source: exit status $status: $(head -c 300 err)"
grep -qF "Cannot read file \"$windows_work\\big.xml\". It was changed by another program during the run." err ||
  fail "shortened source: [$(cat err)]"
for part in big_*.xml; do
  [[ "$(tail -c 21 "$part" | od -An -c | tr -d ' \n')" == '</channel>\r\n</rss>\r\n' ]] ||
    fail "$part does not end with the closing lines"
done
finish "the source is held for the whole run"
