#!/usr/bin/env bash
# --threads N: the run uses N threads (0, as without the option, one per
# processor that the program may use), and the part files are the same for
# every number.
#
#   cli_threads.sh QARVEL_SPLIT MAKE_FEED
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
make_feed=$2
"$make_feed" feed.xml 3 >/dev/null
mkdir plain
cp feed.xml plain/
(cd plain && timeout 60 "$binary" --quiet --lines 977 feed.xml >/dev/null) || fail "the plain run failed"
parts=$(ls plain/feed_*.xml | wc -l)
((parts > 20)) || fail "only $parts part files"

for threads in 0 1 2 3 64; do
  rm -f feed_*.xml
  run --quiet --lines 977 --threads "$threads" feed.xml
  expect "--threads $threads" 0 ""
  for part in plain/feed_*.xml; do
    cmp -s "$part" "${part#plain/}" || fail "--threads $threads: ${part#plain/} differs"
  done
  [[ $(ls feed_*.xml | wc -l) == "$parts" ]] || fail "--threads $threads: $(ls feed_*.xml | wc -l) part files"
done

# The threads of a long run, counted while it is under way (part file 5 is
# there, of some 20,000): N, or the processors that it may use.
"$make_feed" big.xml 40 >/dev/null
# threads_of WANT TASKSET_CPUS ARGS...: the run's thread count mid-run.
threads_of() {
  local want=$1 cpus=$2 count=
  shift 2
  rm -f big_*.xml
  taskset -c "$cpus" "$binary" --quiet --lines 40 "$@" big.xml >/dev/null 2>err &
  local pid=$!
  for ((i = 0; i < 30000; i++)); do
    [[ -e big_5.xml ]] && break
    sleep 0.001
  done
  count=$(ls "/proc/$pid/task" 2>/dev/null | wc -l)
  wait $pid || fail "$*: the run failed: $(cat err)"
  [[ $count == "$want" ]] || fail "$* under taskset -c $cpus: $count threads, expected $want"
}
threads_of 3 0-1 --threads 3
threads_of 64 0-1 --threads 64
threads_of 1 0-1 --threads 1
threads_of 2 0-1
threads_of 2 0-1 --threads 0
finish
