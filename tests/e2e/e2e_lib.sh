# What the end-to-end scripts of qarvel-split share; sourced by each of them.
# shellcheck shell=bash
#
# After sourcing: $binary is the program, the current folder is a fresh work
# folder ($work) removed at exit, and tools/script_lib.sh's `fail` and
# `finish` are there.

source "${BASH_SOURCE[0]%/*}/../../tools/script_lib.sh"

binary=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# run ARG...: runs the program (under a timeout) with its output in `out` and
# `err`, and its exit status in $status.
run() {
  status=0
  timeout 60 "$binary" "$@" >out 2>err || status=$?
}

# expect LABEL STATUS STDERR: the last run ended with STATUS and wrote exactly
# STDERR to standard error (a trailing line end aside).
expect() {
  local label=$1 want_status=$2 want_err=$3
  [[ $status == "$want_status" ]] || fail "$label: exit status $status, expected $want_status"
  [[ "$(cat err)" == "$want_err" ]] || fail "$label: said [$(cat err)], expected [$want_err]"
}

# whole_parts LABEL PREFIX: every part file PREFIX_N.xml on disk ends with the
# closing lines, and every one is listed in `out`. Prints how many there are.
whole_parts() {
  local label=$1 prefix=$2 count=0 part
  for part in "$prefix"_*.xml; do
    [[ -e $part ]] || continue
    ((++count))
    [[ "$(tail -c 21 "$part" | od -An -c | tr -d ' \n')" == '</channel>\r\n</rss>\r\n' ]] ||
      fail "$label: $part is cut off"
    grep -qxF "$part" out || fail "$label: $part is not listed"
  done
  echo "$count"
}

