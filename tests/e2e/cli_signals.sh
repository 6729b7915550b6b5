#!/usr/bin/env bash
# A request to stop during a run: the part file being written is finished, no
# other is started, standard error says what was written, and the status is
# 128 + the signal's number. No part file on disk is ever cut off.
#
#   cli_signals.sh QARVEL_SPLIT MAKE_FEED
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
make_feed=$2
# Small parts of a large feed: the run takes long enough to be interrupted.
"$make_feed" big.xml 40 >/dev/null

for signal in INT:130 TERM:143 HUP:129; do
  name=${signal%:*} want=${signal#*:}
  rm -f big_*.xml
  timeout 120 "$binary" --quiet --lines 40 big.xml >out 2>err &
  pid=$!
  for ((i = 0; i < 30000; i++)); do
    [[ -e big_20.xml ]] && break
    sleep 0.001
  done
  kill -s "$name" $pid
  status=0
  wait $pid || status=$?
  parts=$(whole_parts "SIG$name" big)
  [[ $status == "$want" ]] || fail "SIG$name: exit status $status, expected $want"
  [[ "$(cat err)" == "qarvel-split: interrupted by SIG$name after $parts part files, big_1.xml to big_$parts.xml" ]] ||
    fail "SIG$name: said [$(cat err)] with $parts part files on disk"
  ((parts >= 20)) || fail "SIG$name: only $parts part files"
  [[ ! -e big_$((parts + 1)).xml ]] || fail "SIG$name: a part file past the last listed"
done
finish
