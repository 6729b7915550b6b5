#!/usr/bin/env bash
# What the machine allows a run, and what other runs do beside it: a run goes
# on with the threads the system gives it (down to one), within the files it
# may hold open, and two runs over one folder both finish with whole part
# files, neither taking the other's.
#
#   run_limits.sh QARVEL_SPLIT MAKE_FEED
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
make_feed=$2
"$make_feed" feed.xml 4 >/dev/null
# The part files as a run with nothing in its way writes them.
mkdir reference
cp feed.xml reference/
timeout 120 "$binary" --quiet --lines 40 reference/feed.xml >/dev/null ||
  fail "the reference run failed"
reference_parts=$(ls reference/feed_*.xml | wc -l)

# same_parts LABEL FOLDER: FOLDER holds the reference's part files, byte for
# byte, and no other.
same_parts() {
  local label=$1 folder=$2
  diff -r -q reference "$folder" >diffs || fail "$label: $(head -c 300 diffs)"
}

# As a user other than root when there is one to be, since root is never
# refused a thread: a process limit of one leaves no thread to start.
as_user=()
if (($(id -u) == 0)); then
  chmod 0777 "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
mkdir threads
cp feed.xml threads/
chmod 0777 threads
status=0
# A leak check at exit needs a thread of its own, which this limit refuses.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
  timeout 120 "${as_user[@]}" prlimit --nproc=1 "$binary" --quiet --lines 40 threads/feed.xml \
  >out 2>err || status=$?
[[ $status == 0 ]] || fail "no thread to start: status $status, said [$(cat err)]"
same_parts "no thread to start" threads

# Each part file being written holds a file open: a run keeps to what the
# process may open, whatever the number of threads.
mkdir files
cp feed.xml files/
status=0
bash -c 'ulimit -n 20 && exec timeout 120 "$@"' - "$binary" --quiet --lines 40 files/feed.xml \
  >out 2>err || status=$?
[[ $status == 0 ]] || fail "20 open files: status $status, said [$(cat err)]"
same_parts "20 open files" files

# Two runs of one source started a moment apart, over part files of an
# earlier run: both finish, and every part file is whole.
mkdir two
cp feed.xml two/
for round in 1 2 3 4 5 6 7 8; do
  timeout 120 "$binary" --quiet --lines 3000 two/feed.xml >/dev/null 2>&1
  timeout 120 "$binary" --quiet --lines 40 two/feed.xml >out1 2>err1 &
  first=$!
  sleep "0.0$((round * 11 % 90))"
  status=0
  timeout 120 "$binary" --quiet --lines 40 two/feed.xml >out2 2>err2 || status=$?
  first_status=0
  wait $first || first_status=$?
  [[ $first_status == 0 && $status == 0 ]] ||
    fail "two runs, round $round: status $first_status and $status, said [$(cat err1)] [$(cat err2)]"
  same_parts "two runs, round $round" two
done
finish
