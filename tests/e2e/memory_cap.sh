#!/usr/bin/env bash
# qarvel-split needs no memory in proportion to its source: a source larger
# than the data limit it runs under splits all the same (the source is mapped,
# not copied, and part files are put together in one reused buffer).
#
#   memory_cap.sh QARVEL_SPLIT MAKE_FEED [MEGABYTES=300]
set -euo pipefail
binary=$1
make_feed=$2
megabytes=${3:-300}
limit=$((128 << 20))
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
"$make_feed" feed.xml "$megabytes" >/dev/null
size=$(stat -c %s feed.xml)
((size > 2 * limit)) || { echo "FAIL: the feed is not larger than the limit" >&2; exit 1; }
status=0
prlimit --data=$limit "$binary" --quiet feed.xml >out 2>err || status=$?
if ((status != 0)); then
  echo "FAIL: under a data limit of $limit bytes, a $size-byte source gave $status: $(cat err)" >&2
  exit 1
fi
parts=$(ls feed_*.xml | wc -l)
[[ $(grep -c . out) == $((parts + 1)) ]] || { echo "FAIL: not every part listed" >&2; exit 1; }
echo "a $size-byte source split into $parts part files under a $limit-byte data limit"
