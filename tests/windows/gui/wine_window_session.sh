# What the scripts that drive a Windows program in a window under Wine share;
# sourced once `work` (a fresh folder of the script's) and `artefacts` are
# set. The script keeps the pid of the Wine program it has started in
# `program_pid`.
# shellcheck shell=bash
#
# Gives: tools/script_lib.sh (fail, finish, as_root), wait_for SECONDS COMMAND..., and
# start_display (a private Xvfb on a free display number, DISPLAY exported,
# its log in $artefacts) and pin_window_font (tests/windows/wine_font.sh). At exit, and on a signal from a test runner's
# timeout, the program, the Wine server and the display end and $work goes.

source "$(dirname "${BASH_SOURCE[0]}")/../wine_font.sh"

xvfb_pid=
program_pid=
wine_window_cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap wine_window_cleanup EXIT
trap 'exit 143' TERM INT HUP

source "${BASH_SOURCE[0]%/*}/../../../tools/script_lib.sh"

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# Xvfb picks a free number and writes it to fd 3.
start_display() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$artefacts/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  wait_for 20 test -s "$work/display" || {
    echo "FAIL: Xvfb did not start" >&2
    exit 1
  }
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
}
