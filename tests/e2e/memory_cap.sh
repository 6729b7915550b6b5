#!/usr/bin/env bash
# qarvel-split needs no memory in proportion to its source: a source larger
# than the data limit it runs under splits all the same (the source is read
# a block at a time, and part files are put together in one reused buffer).
#
#   memory_cap.sh QARVEL_SPLIT MAKE_FEED [MEGABYTES=300]
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
make_feed=$2
megabytes=${3:-300}
limit=$((128 << 20))
"$make_feed" feed.xml "$megabytes" >/dev/null
size=$(stat -c %s feed.xml)
((size > 2 * limit)) || fail "the feed is not larger than the limit"
status=0
prlimit --data=$limit "$binary" --quiet feed.xml >out 2>err || status=$?
if ((status != 0)); then
  fail "under a data limit of $limit bytes, a $size-byte source gave $status: $(cat err)"
fi
parts=$(ls feed_*.xml | wc -l)
[[ $(grep -c . out) == $((parts + 1)) ]] || fail "not every part listed"
((failed == 0)) && echo "a $size-byte source split into $parts part files under a $limit-byte data limit"
exit $failed
