# What the scripts share; sourced by them.
# shellcheck shell=bash
#
#   fail MESSAGE...     says "FAIL: MESSAGE" on standard error and notes the
#                       failure in $failed (0 until the first one); the
#                       script goes on
#   finish [MESSAGE]    ends the script: exit status 1 after a failure, else
#                       0 with MESSAGE ("<script>: all cases as expected"
#                       when none is given) said on standard output first
#   as_root COMMAND...  runs the command as root, through sudo unless the
#                       script already is root

failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

finish() {
  ((failed == 0)) && echo "${1:-${0##*/}: all cases as expected}"
  exit "$failed"
}

as_root() {
  if ((EUID == 0)); then
    "$@"
  else
    sudo "$@"
  fi
}
