#!/usr/bin/env bash
# Times qarvel-split against coreutils `split -l 5000` and against the copy
# floor (`cat SRC > DST`: one read and one write of the same bytes, which
# coreutils does in the kernel) on one synthetic feed, alternating the three,
# each after rm + sync. Prints each one's median and spread, qarvel-split's
# median as a ratio to both, its peak resident memory as a multiple of the
# source size, and the load before and after. A first round of the three is
# run and not counted: it meets the feed just written, still on its way to
# the disk.
#
#   bench/compare_split.sh [MEGABYTES=500] [ROUNDS=5] [--lf] [--long]
#
# --lf makes a feed with LF line ends; --long one of long lines of mostly
# double-byte text (tools/make_feed). With QARVEL_BEFORE set to another
# qarvel-split (an earlier build), that one runs in every round too, and its
# median is printed beside this build's.
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-500}
rounds=${2:-5}
feed_options=("${@:3}")

source tools/packages.sh
tools/ensure-packages.sh "${QARVEL_BUILD_PACKAGES[@]}" time coreutils
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQARVEL_BUILD_TESTS=OFF \
  -DQARVEL_BUILD_GUI=OFF >/dev/null
cmake --build build-bench --target qarvel-split make_feed >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
feed="$work/feed.xml"
build-bench/bin/make_feed "$feed" "$megabytes" "${feed_options[@]}"
size=$(stat -c %s "$feed")
lines=$(wc -l <"$feed")
echo "feed: $size bytes, $lines lines${feed_options[*]:+ (${feed_options[*]})}"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# Each starts with no dirty pages waiting to be written back.
clean() {
  rm -f "$work"/feed_*.xml "$work"/x??* "$work/copy"
  sync
}
# Prints "seconds peak_kib" for one run of the command.
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null
  cat "$work/time"
}

qarvel_times=() split_times=() cat_times=() peaks=() before_times=()
before=${QARVEL_BEFORE:-}
cat "$feed" >/dev/null  # into the page cache once, for all of them
for ((round = 0; round <= rounds; round++)); do
  clean
  read -r seconds peak < <(measure build-bench/bin/qarvel-split --quiet "$feed")
  qarvel_times+=("$seconds") peaks+=("$peak")
  clean
  read -r seconds _ < <(cd "$work" && measure split -l 5000 "$feed" x)
  split_times+=("$seconds")
  clean
  read -r seconds _ < <(measure sh -c 'cat "$1" >"$2"' sh "$feed" "$work/copy")
  cat_times+=("$seconds")
  before_said=
  if [[ -n $before ]]; then
    clean
    read -r before_seconds _ < <(measure "$before" --quiet "$feed")
    before_times+=("$before_seconds")
    before_said=", before $before_seconds s"
  fi
  label="round $round:"
  ((round > 0)) || label="warm-up (not counted):"
  echo "$label qarvel-split ${qarvel_times[-1]} s (peak ${peak} KiB)," \
    "split -l 5000 ${split_times[-1]} s, cat $seconds s$before_said"
  ((round > 0)) || qarvel_times=() split_times=() cat_times=() peaks=() before_times=()
done
clean
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
spread() { printf '%s\n' "$@" | sort -g | awk 'NR==1 {lo=$1} {hi=$1} END {printf "%.2f-%.2f", lo, hi}'; }
q=$(median "${qarvel_times[@]}")
s=$(median "${split_times[@]}")
c=$(median "${cat_times[@]}")
p=$(median "${peaks[@]}")
echo "qarvel-split $(spread "${qarvel_times[@]}") s, split $(spread "${split_times[@]}") s," \
  "cat $(spread "${cat_times[@]}") s"
awk -v q="$q" -v s="$s" -v c="$c" -v p="$p" -v size="$size" 'BEGIN {
  printf "median qarvel-split %.2f s, split -l 5000 %.2f s, cat %.2f s\n", q, s, c
  printf "time ratio to split %.2f, to the copy floor %.2f\n", q / s, q / c
  printf "peak RSS %.0f MiB: %.3f x the source size\n", p / 1024, p * 1024 / size
}'
if [[ -n $before ]]; then
  b=$(median "${before_times[@]}")
  echo "before ($before) $(spread "${before_times[@]}") s, median $b s: this build $(awk -v q="$q" -v b="$b" 'BEGIN {printf "%.2f", q / b}') x before"
fi
