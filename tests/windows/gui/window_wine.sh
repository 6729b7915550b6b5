#!/usr/bin/env bash
# qarvel.exe end to end in a real window: Wine under LC_ALL=zh_CN.UTF-8 (ANSI
# code page 936) on a private Xvfb server, driven by xdotool like a user.
#
#   window_wine.sh BUILD_DIR
#
# It finds the main window by its caption and checks its client size, types a
# Z:\ path into the path edit, moves with Tab to the start button and presses
# Space, waits for the message box "Zinnow", saves a screenshot with it open,
# closes it with Enter, and checks the part files against those that
# qarvel-split.exe writes for the same source. The shell calls are observed
# through stand-ins for xdg-open, where Wine's shell ends, and through Wine's
# trace of ShellExecute: the source's folder after the run, the home page
# after a click on the logo. Last Alt+F4 closes the window and the program
# must end with exit code 0.
#
# Expects the Wine prefix and the locales that tests/windows/run.sh makes
# (WINEPREFIX, LOCPATH). Ends any Wine server first, so that Wine's desktop
# starts on this test's display, and again at the end. Every wait is bounded.
set -euo pipefail
build=$(realpath "$1")
program=$build/bin/qarvel.exe
splitter=$build/bin/qarvel-split.exe
artefacts=$build/tests/windows/gui
mkdir -p "$artefacts"
rm -f "$artefacts"/*.png "$artefacts"/*.log

export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export LC_ALL=zh_CN.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-window-wine.XXXXXX")
xvfb_pid=
wine_pid=
cleanup() {
  [[ -n $wine_pid ]] && kill "$wine_pid" 2>/dev/null || true
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# The source: a header block of 4 lines, 3000 items of 4 lines, the closing
# lines; 12,006 lines with LF ends, so three part files.
mkdir "$work/feed" "$work/reference" "$work/bin"
awk 'BEGIN {
  print "<?xml version=\"1.0\" encoding=\"gbk\"?>"
  print "<rss version=\"2.0\">"
  print " <channel>"
  print "  <title>Mossbay</title>"
  for (i = 1; i <= 3000; i++) {
    print "  <item>"
    print "   <title>item " i "</title>"
    print "   <link>https://www.mossbay.example/" i "</link>"
    print "  </item>"
  }
  print " </channel>"
  print "</rss>"
}' >"$work/feed/feed.xml"
cp "$work/feed/feed.xml" "$work/reference/feed.xml"
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
source_path=$(windows_path "$work/feed/feed.xml")

# Stand-ins for the desktop's openers: each records its arguments.
for opener in xdg-open winebrowser; do
  cat >"$work/bin/$opener" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
EOF
  chmod +x "$work/bin/$opener"
done

# The reference part files from the command-line program, same core.
timeout 120 wine "$splitter" --quiet "$(windows_path "$work/reference/feed.xml")" \
  >/dev/null 2>&1 </dev/null || fail "qarvel-split.exe failed"
timeout 30 wineserver -k >/dev/null 2>&1 || true

# A display of our own: Xvfb picks a free number and writes it to fd 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$artefacts/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for 20 test -s "$work/display" || {
  echo "FAIL: Xvfb did not start" >&2
  exit 1
}
export DISPLAY=:$(head -n 1 "$work/display")

# The program, with the stand-ins first on PATH and ShellExecute traced.
(cd "$work" && PATH="$work/bin:$PATH" WINEDEBUG=trace+exec,-all timeout 240 wine "$program" \
  </dev/null >"$artefacts/wine-stdout.log" 2>"$artefacts/wine-trace.log") &
wine_pid=$!

find_window() { # NAME: the first visible window with exactly that name
  timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
window=
wait_for 90 eval 'window=$(find_window "拆分xml for Mossbay"); [[ -n $window ]]' ||
  { fail "the main window did not appear"; exit 1; }
echo "main window: X id $window"
geometry=$(timeout 5 xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
echo "main window size: $geometry"
[[ $geometry == 489x133 ]] || fail "client area $geometry, expected 489x133"

key() { timeout 10 xdotool key --clearmodifiers "$@"; }
# A click in the path edit gives it the focus; the path is typed.
timeout 10 xdotool mousemove --window "$window" 100 60 click 1
sleep 0.5
timeout 60 xdotool type --delay 15 "$source_path"
sleep 0.5
# Tab: path edit -> browse button -> start button (enabled by the typing).
key Tab
key Tab
key space

box=
wait_for 120 eval 'box=$(find_window Zinnow); [[ -n $box ]]' ||
  fail "the message box did not appear"
if [[ -n $box ]]; then
  sleep 1
  timeout 20 import -window root "$artefacts/message-box.png" || fail "no screenshot"
  echo "message box: X id $box, $(timeout 5 xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: //p')"
  # The box has the focus; Enter is its OK button.
  timeout 10 xdotool mousemove --window "$box" 5 5
  key Return
  wait_for 20 eval '[[ -z $(find_window Zinnow) ]]' || fail "Enter did not close the box"
fi

# The run ends by opening the source's folder through the shell.
wait_for 30 test -s "$work/opened" || fail "no opener was started for the folder"
for n in 1 2 3; do
  part=feed_$n.xml
  [[ -f "$work/feed/$part" ]] || { fail "$part was not written"; continue; }
  cmp -s "$work/feed/$part" "$work/reference/$part" || fail "$part differs from qarvel-split's"
done
[[ ! -e "$work/feed/feed_4.xml" ]] || fail "a fourth part file was written"
[[ "$(ls "$work/reference" | wc -l)" == 4 ]] || fail "qarvel-split wrote $(ls "$work/reference")"
echo "part files: $(cd "$work/feed" && ls feed_*.xml | tr '\n' ' ')"

# A click on the logo opens the home page.
timeout 10 xdotool mousemove --window "$window" 400 20 click 1
wait_for 30 eval '(( $(wc -l <"$work/opened") >= 2 ))' || fail "no opener for the home page"
sleep 1
timeout 20 import -window root "$artefacts/main-window.png" || fail "no screenshot"
echo "openers started with:"
sed 's/^/  /' "$work/opened"
echo "ShellExecute as Wine traced it:"
grep -a 'ShellExecute' "$artefacts/wine-trace.log" | grep -a -i 'verb\|file' | head -n 6 |
  sed 's/^/  /' || true
grep -a -q 'https://www.mossbay.example/' "$work/opened" ||
  fail "the home page was not opened"
grep -a -q "${work}/feed" "$work/opened" || fail "the source's folder was not opened"

# Alt+F4 closes the main window; the program ends with exit code 0.
timeout 10 xdotool mousemove --window "$window" 200 120
key alt+F4
status=0
wait_for 30 eval '! kill -0 $wine_pid 2>/dev/null' || fail "the program did not end after Alt+F4"
wait "$wine_pid" || status=$?
wine_pid=
[[ $status == 0 ]] || fail "exit code $status, expected 0"

((failed == 0)) && echo "PASS: qarvel.exe in a window under Wine; screenshots in $artefacts"
exit $failed
