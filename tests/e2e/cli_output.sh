#!/usr/bin/env bash
# The listing on standard output is a report, the part files are the product:
# a reader that goes away ends the listing but never the split; any other
# failure to write the listing is reported at the end.
#
#   cli_output.sh QARVEL_SPLIT MAKE_FEED
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
make_feed=$2
"$make_feed" feed.xml 2 >/dev/null
timeout 60 "$binary" --quiet feed.xml >all.txt 2>/dev/null
all=$(($(wc -l <all.txt) - 1))
((all > 5)) || fail "only $all part files"

# split_to LABEL STATUS LAST_ERROR_LINE SHELL_COMMAND: runs the command (which
# starts the program on feed.xml) and checks that every part file is there.
split_to() {
  local label=$1 want_status=$2 want_err=$3
  rm -f feed_*.xml
  status=0
  bash -c "$4" >/dev/null 2>err || status=$?
  [[ $status == "$want_status" ]] || fail "$label: exit status $status, expected $want_status"
  [[ "$(tail -n 1 err)" == "$want_err" ]] || fail "$label: said [$(cat err)]"
  local parts
  parts=$(ls feed_*.xml 2>/dev/null | wc -l)
  ((parts == all)) || fail "$label: $parts part files, expected $all"
}

split_to "closed pipe" 0 "" \
  "set -o pipefail; timeout 60 '$binary' --quiet feed.xml | head -n 1 >/dev/null"
split_to "full device" 1 "qarvel-split: standard output: No space left on device" \
  "timeout 60 '$binary' --quiet feed.xml >/dev/full"
finish
