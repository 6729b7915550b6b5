#!/usr/bin/env bash
# Splits a generated feed of MEGABYTES (2000 by default) under a data limit of
# 128 MiB and prints the peak of the program's private memory (anonymous
# resident pages) and of its whole resident set, sampled every few
# milliseconds from /proc, against the source size.
#
#   bench/memory_cap.sh [MEGABYTES=2000]
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-2000}
limit=$((128 << 20))

source tools/packages.sh
tools/ensure-packages.sh "${QARVEL_BUILD_PACKAGES[@]}" util-linux
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQARVEL_BUILD_TESTS=OFF \
  -DQARVEL_BUILD_GUI=OFF >/dev/null
cmake --build build-bench --target qarvel-split make_feed >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
build-bench/bin/make_feed "$work/feed.xml" "$megabytes"
size=$(stat -c %s "$work/feed.xml")
echo "feed: $size bytes, $(wc -l <"$work/feed.xml") lines; data limit $limit bytes"

prlimit --data=$limit build-bench/bin/qarvel-split --quiet "$work/feed.xml" >"$work/out" &
pid=$!
peak_anon=0 peak_rss=0
while [[ -r /proc/$pid/status ]]; do
  read -r anon rss < <(awk '/^RssAnon:/ {a = $2} /^VmRSS:/ {r = $2} END {print a + 0, r + 0}' \
    /proc/$pid/status 2>/dev/null || echo "0 0")
  ((anon > peak_anon)) && peak_anon=$anon
  ((rss > peak_rss)) && peak_rss=$rss
  sleep 0.002
done
status=0
wait $pid || status=$?
parts=$(ls "$work"/feed_*.xml | wc -l)
echo "exit status $status, $parts part files"
awk -v a="$peak_anon" -v r="$peak_rss" -v size="$size" 'BEGIN {
  printf "peak private memory %.1f MiB, peak RSS %.0f MiB (%.3f x the source)\n",
         a / 1024, r / 1024, r * 1024 / size
}'
exit $status
