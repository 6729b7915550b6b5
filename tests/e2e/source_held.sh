#!/usr/bin/env bash
# qarvel-split holds its source open from start to end: a part file that is
# the source under another name cannot replace it, and a source that another
# program shortens during the run ends it with a failure, never a signal.
#
#   source_held.sh QARVEL_SPLIT MAKE_FEED
set -uo pipefail
binary=$1
make_feed=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# The source under another name, as part file 2: (how to make the name).
printf '<rss>\n<item>\n1\n</item>\n<item>\n2\n</item>\n</rss>\n' >original.xml
for link in "ln" "ln -s"; do
  rm -f feed*.xml
  cp original.xml feed.xml
  $link feed.xml feed_2.xml
  timeout 20 "$binary" --quiet --lines 4 feed.xml >out 2>err
  status=$?
  ((status == 1)) || fail "$link: exit status $status"
  [[ "$(cat err)" == "Cannot create file \"$work/feed_2.xml\". Device or resource busy." ]] ||
    fail "$link: said [$(cat err)]"
  cmp -s feed.xml original.xml || fail "$link: the source changed"
  [[ "$(cat out)" == "feed_1.xml" ]] || fail "$link: listed [$(cat out)]"
done

# A large source shortened by another program as soon as part 2 is written.
"$make_feed" big.xml 100 >/dev/null
timeout 60 "$binary" --quiet big.xml >out 2>err &
pid=$!
for ((i = 0; i < 20000; i++)); do
  [[ -e big_2.xml ]] && break
  sleep 0.001
done
truncate -s 4096 big.xml
wait $pid
status=$?
((status == 1)) || fail "shortened source: exit status $status (a signal is 128 and above)"
[[ "$(cat err)" == "Cannot open file \"$work/big.xml\". Input/output error." ]] ||
  fail "shortened source: said [$(cat err)]"
# Every part file on disk is whole, and every one is listed.
listed=$(grep -c . out)
on_disk=$(ls big_*.xml | wc -l)
((listed == on_disk)) || fail "shortened source: $on_disk part files, $listed listed"
for part in big_*.xml; do
  [[ "$(tail -c 21 "$part" | od -An -c | tr -d ' \n')" == '</channel>\r\n</rss>\r\n' ]] ||
    fail "$part does not end with the closing lines"
  ! grep -qaP '\x00' "$part" || fail "$part holds a zero byte"
done
((failed == 0)) && echo "the source is held for the whole run"
exit $failed
