#!/usr/bin/env bash
# A request to stop during a run: the part files being written are finished,
# no other is started, standard error says what was written, and the status is
# 128 + the signal's number. No part file on disk is ever cut off, not even
# when the run is killed outright.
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

# Killed outright (SIGKILL) once the run has got to part file N: whatever it
# was writing, no name of a part file leads to one cut off, and the part files
# are 1 to some M. The next run over the same source leaves no temporary file
# of the killed one behind.
for n in 1 5 30 60; do
  find . -name 'big_*' -delete
  # Not under timeout, which cannot hand a SIGKILL on.
  "$binary" --quiet --lines 40 big.xml >out 2>err &
  pid=$!
  for ((i = 0; i < 30000; i++)); do
    [[ -e big_$n.xml ]] && break
    sleep 0.001
  done
  kill -s KILL $pid
  wait $pid 2>/dev/null
  parts=0
  while [[ -e big_$((parts + 1)).xml ]]; do ((++parts)); done
  for part in big_*.xml; do
    [[ -e $part ]] || continue
    [[ $part =~ ^big_([0-9]+)\.xml$ ]] && ((BASH_REMATCH[1] <= parts)) ||
      fail "SIGKILL at $n: $part past big_$parts.xml"
    [[ "$(tail -c 21 "$part" | od -An -c | tr -d ' \n')" == '</channel>\r\n</rss>\r\n' ]] ||
      fail "SIGKILL at $n: $part is cut off"
  done
  ((parts >= n)) || fail "SIGKILL at $n: only $parts part files"
  timeout 120 "$binary" --quiet --lines 4000 big.xml >out 2>err ||
    fail "SIGKILL at $n: the next run failed: $(cat err)"
  [[ -z $(compgen -G 'big_*.qarvel-tmp') ]] || fail "SIGKILL at $n: left behind: $(compgen -G 'big_*.qarvel-tmp')"
done
finish
