#!/usr/bin/env bash
# Splits generated feeds of the shapes that ask most of qarvel-split's memory,
# each under a data limit of 128 MiB and on 1, 2, 8 and 64 threads, and prints
# for every run its exit status and the peaks of its private memory (anonymous
# resident pages) and of its data (VmData, what the limit counts), sampled
# every few milliseconds from /proc; then the worst of them all.
#
#   bench/memory_cap.sh [SHAPE|all [THREADS...]]
#
# SHAPE is one of: plain (2 GB, items of 6 to 24 lines), empty-items (300 MB
# of empty items), concatenated and concatenated-lf (300 MB of feeds one after
# another, items of 3 lines, CR LF or LF), one-line (1.5 GB on one line, split
# with --lines 1), header (a 200 MB header, then 10 MB of items, split with
# --lines 0: one part file, the header and every item). Sizes are in MB;
# QARVEL_MEMORY_SCALE=0.1 makes every feed a tenth as large.
set -euo pipefail
cd "$(dirname "$0")/.."
shape=${1:-all}
shift || true
threads=("$@")
((${#threads[@]} > 0)) || threads=(1 2 8 64)
limit=$((128 << 20))
scale=${QARVEL_MEMORY_SCALE:-1}

source tools/packages.sh
tools/ensure-packages.sh "${QARVEL_BUILD_PACKAGES[@]}" util-linux
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQARVEL_BUILD_TESTS=OFF \
  -DQARVEL_BUILD_GUI=OFF >/dev/null
cmake --build build-bench --target qarvel-split make_feed >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT

# name  megabytes  make_feed options  qarvel-split options
shapes='
plain           2000  -
empty-items      300  --empty-items
concatenated     300  --concatenated
concatenated-lf  300  --concatenated --lf
one-line        1500  --one-line       --lines 1
header           210  --header-mb 200 --lines 0
'

megabytes_of() { awk -v mb="$1" -v s="$scale" 'BEGIN { printf "%d", mb * s < 1 ? 1 : mb * s }'; }

# Runs qarvel-split on "$work/feed.xml" and prints "status anon_kib data_kib".
measure() {
  rm -f "$work"/feed_*.xml
  prlimit --data=$limit build-bench/bin/qarvel-split --quiet "$@" "$work/feed.xml" \
    >"$work/out" 2>"$work/err" &
  local pid=$! peak_anon=0 peak_data=0 anon data status=0
  while [[ -r /proc/$pid/status ]]; do
    read -r anon data < <(awk '/^RssAnon:/ {a = $2} /^VmData:/ {d = $2} END {print a + 0, d + 0}' \
      /proc/$pid/status 2>/dev/null || echo "0 0")
    ((anon > peak_anon)) && peak_anon=$anon
    ((data > peak_data)) && peak_data=$data
    sleep 0.002
  done
  wait $pid || status=$?
  echo "$status $peak_anon $peak_data"
}

worst_anon=0 worst_data=0 worst=""
printf '%-16s %7s %7s %6s %14s %12s\n' shape MB threads status private_MiB VmData_MiB
while read -r name megabytes rest; do
  [[ -n $name ]] || continue
  [[ $shape == all || $shape == "$name" ]] || continue
  read -r -a words <<<"$rest"
  feed_options=() split_options=()
  in_split=false
  for word in "${words[@]}"; do
    [[ $word == - ]] && continue
    [[ $word == --lines ]] && in_split=true
    if $in_split; then split_options+=("$word"); else feed_options+=("$word"); fi
  done
  megabytes=$(megabytes_of "$megabytes")
  build-bench/bin/make_feed "$work/feed.xml" "$megabytes" "${feed_options[@]}"
  for count in "${threads[@]}"; do
    read -r status anon data < <(measure "${split_options[@]}" --threads "$count")
    printf '%-16s %7s %7s %6s %14.1f %12.1f\n' "$name" "$megabytes" "$count" "$status" \
      "$(echo "$anon / 1024" | bc -l)" "$(echo "$data / 1024" | bc -l)"
    # A status of 0, 3 (not split) or 4 (tags out of order) is a run that
    # ended as it should; anything else under the limit is a failure.
    if ((status != 0 && status != 3 && status != 4)); then
      echo "  failed: $(head -c 300 "$work/err")"
    fi
    if ((anon > worst_anon)); then
      worst_anon=$anon
      worst="$name on $count threads"
    fi
    ((data > worst_data)) && worst_data=$data
  done
done <<<"$shapes"
awk -v a="$worst_anon" -v d="$worst_data" -v w="$worst" 'BEGIN {
  printf "worst: peak private memory %.1f MiB (%s), peak VmData %.1f MiB\n", a / 1024, w, d / 1024
}'
