#!/usr/bin/env bash
# qarvel-split holds its source open from start to end: a part file that is
# the source under another name cannot replace it, and a source that another
# program shortens during the run ends it with a failure, never a signal.
#
#   source_held.sh QARVEL_SPLIT MAKE_FEED
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
make_feed=$2

# The source under another name, as part file 2: (how to make the name).
printf '<rss>\n<item>\n1\n</item>\n<item>\n2\n</item>\n</rss>\n' >original.xml
for link in "ln" "ln -s"; do
  rm -f feed*.xml
  cp original.xml feed.xml
  $link feed.xml feed_2.xml
  timeout 20 "$binary" --quiet --lines 4 feed.xml >out 2>err
  status=$?
  ((status == 1)) || fail "$link: exit status $status"
  [[ "$(cat err)" == "Cannot create file \"$work/feed_2.xml\". Device or resource busy."$'\n'"qarvel-split: that name leads to the source itself: a part file never replaces its source" ]] ||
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
[[ "$(cat err)" == "Cannot read file \"$work/big.xml\". It was changed by another program during the run."$'\n'"qarvel-split: nothing stops another program from writing the source: split a copy" ]] ||
  fail "shortened source: said [$(cat err)]"
# Every part file on disk is whole, and every one is listed.
parts=$(whole_parts "shortened source" big)
((parts >= 2)) || fail "shortened source: only $parts part files"
finish
