#!/usr/bin/env bash
# Times qarvel-split against coreutils `split -l 5000` on one synthetic feed,
# alternating the two, and prints the median time ratio and qarvel-split's
# peak resident memory as a multiple of the source size.
#
#   bench/compare_split.sh [MEGABYTES=500] [ROUNDS=5] [--lf]
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-500}
rounds=${2:-5}
line_ends=${3:-}

source tools/packages.sh
tools/ensure-packages.sh "${QARVEL_BUILD_PACKAGES[@]}" time coreutils
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQARVEL_BUILD_TESTS=OFF \
  -DQARVEL_BUILD_GUI=OFF >/dev/null
cmake --build build-bench --target qarvel-split make_feed >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
feed="$work/feed.xml"
build-bench/bin/make_feed "$feed" "$megabytes" $line_ends
size=$(stat -c %s "$feed")
lines=$(wc -l <"$feed")
echo "feed: $size bytes, $lines lines${line_ends:+ ($line_ends)}"

# Both start with no dirty pages waiting to be written back.
clean() {
  rm -f "$work"/feed_*.xml "$work"/x??*
  sync
}
# Prints "seconds peak_kib" for one run of the command.
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null
  cat "$work/time"
}

qarvel_times=() split_times=() peaks=()
cat "$feed" >/dev/null  # into the page cache once, for both
for ((round = 1; round <= rounds; round++)); do
  clean
  read -r seconds peak < <(measure build-bench/bin/qarvel-split --quiet "$feed")
  qarvel_times+=("$seconds") peaks+=("$peak")
  clean
  read -r seconds _ < <(cd "$work" && measure split -l 5000 "$feed" x)
  split_times+=("$seconds")
  echo "round $round: qarvel-split ${qarvel_times[-1]} s (peak ${peak} KiB), split -l 5000 $seconds s"
done
parts=$(ls "$work"/x?? | wc -l)
clean

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
q=$(median "${qarvel_times[@]}")
s=$(median "${split_times[@]}")
p=$(median "${peaks[@]}")
awk -v q="$q" -v s="$s" -v p="$p" -v size="$size" 'BEGIN {
  printf "median qarvel-split %.2f s, split -l 5000 %.2f s: time ratio %.2f\n", q, s, q / s
  printf "peak RSS %.0f MiB: %.3f x the source size\n", p / 1024, p * 1024 / size
}'
