#!/usr/bin/env bash
# qarvel.exe end to end in a real window: Wine under LC_ALL=zh_CN.UTF-8 (ANSI
# code page 936) on a private Xvfb server, driven by xdotool like a user.
#
#   window_wine.sh BUILD_DIR
#
# It finds the main window by its caption and checks its client size, types a
# Z:\ path into the path edit, moves with Tab to the start button and presses
# Space, waits for the message box "Zinnow", closes it with Enter, and checks
# the part files against those that qarvel-split.exe writes for the same
# source. ShellExecuteA's calls are read from Wine's trace: the source's
# folder after the run (Wine's explorer shows it) and the home page after a
# click on the logo (Wine's winebrowser hands it to xdg-open, a stand-in
# here). A short source's box closes with Esc; a missing source brings the
# failure display; the browse button's open dialog is placed on the screen's
# centre line and appends ".xml". Alt+F4 closes the window: exit code 0. The
# taskbar button is the application window's (X properties show it). Started
# again with show command 3 the main window is maximised; with 7 only the
# taskbar button shows. Started once more, it takes a feed dropped onto it
# (WM_DROPFILES from drop_files.exe) and splits it when the start button is
# pressed. A build with slow part files, started with a feed's path as its
# argument, shows the path in the edit and the start button enabled, and
# through a run of more than five seconds is never hung (watch_run.exe); the
# WM_CLOSE sent during that run closes the window once the run's box is
# closed and its folder opened: exit code 0. So does Alt+F4 pressed during
# a run of a source with a line in no item and part files of an earlier run,
# whose box names both below its message.
# At LogPixels 144 the window and both boxes are 1.5 times as large. At 192,
# started with two paths, the box says that one file is split at a time, and
# the box after the run with its notes stays on the screen.
# Screenshots go to BUILD_DIR/tests/windows/gui/.
#
# Expects the Wine prefix and the locales that tests/windows/run.sh makes
# (WINEPREFIX, LOCPATH). Ends any Wine server first, so that Wine's desktop
# starts on this test's display, and again at the end. Every wait is bounded.
set -euo pipefail
cd "$(dirname "$0")/../../.."
source tools/packages.sh
tools/ensure-packages.sh "${QARVEL_GUI_TEST_PACKAGES[@]}" fonts-wine fonts-wqy-microhei
build=$(realpath "$1")
program=$build/bin/qarvel.exe
splitter=$build/bin/qarvel-split.exe
artefacts=$build/tests/windows/gui
mkdir -p "$artefacts"
rm -f "$artefacts"/*.png "$artefacts"/*.log

export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export LC_ALL=zh_CN.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-window-wine.XXXXXX")
source tests/windows/gui/wine_window_session.sh

# The program itself: a GUI-subsystem program (no console) that runs on its
# own (no runtime DLL) and declares no visual styles (no manifest that asks
# for the common controls 6), so its controls take the classic look.
headers=$(x86_64-w64-mingw32-objdump -p "$program")
[[ $headers == *$'\n'Subsystem*'(Windows GUI)'* ]] || fail "qarvel.exe is not a GUI-subsystem program"
tests/windows/check-imports.sh "$program" >/dev/null || fail "qarvel.exe imports runtime DLLs"
! grep -a -q 'Microsoft.Windows.Common-Controls' "$program" ||
  fail "qarvel.exe declares visual styles"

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

# A stand-in for the desktop's opener, where Wine's shell ends for a web
# address (through winebrowser): it records its arguments.
: >"$work/opened"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
EOF
chmod +x "$work/bin/xdg-open"

# The sizes below are those of the window font that the package's font
# dependency brings, whatever other CJK fonts this machine has.
pin_window_font || fail "cannot pin the window font"

# Wine themes every program's controls with its own theme; Windows gives a
# program that declares no visual styles, like this one, the classic look.
timeout 60 wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' \
  /v ThemeActive /t REG_SZ /d 0 /f >/dev/null 2>&1 || fail "cannot switch Wine's theme off"

# The reference part files from the command-line program, same core.
timeout 120 wine "$splitter" --quiet "$(windows_path "$work/reference/feed.xml")" \
  >/dev/null 2>&1 </dev/null || fail "qarvel-split.exe failed"
timeout 30 wineserver -k >/dev/null 2>&1 || true

start_display

# The backend's windows read back through the Win32 API: classes, styles,
# owner, tab order, the bar's range, the edit's events and selection.
echo "== qarvel_gui_win32_tests.exe"
(cd "$work" && timeout 120 wine "$build/bin/qarvel_gui_win32_tests.exe" </dev/null 2>&1 |
  grep -a -v '^\[ *\(RUN\|OK\) ' | tr -d '\r') || fail "qarvel_gui_win32_tests.exe failed"

# The program, with the stand-ins first on PATH and ShellExecute traced.
(cd "$work" && PATH="$work/bin:$PATH" WINEDEBUG=trace+exec,-all timeout 240 wine "$program" \
  </dev/null >"$artefacts/wine-stdout.log" 2>"$artefacts/wine-trace.log") &
program_pid=$!

place_of() { # "x y width height" of a window
  timeout 5 xdotool getwindowgeometry "$1" 2>/dev/null |
    sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p; s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' |
    tr '\n' ' '
}
size_of() { timeout 5 xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
# NAME: the first visible window with exactly that name, leaving out the
# application window, which is as good as sizeless (Wine maps it 1 x 1).
find_window() {
  local id
  for id in $(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [[ $(size_of "$id") == 1x1 ]] || { echo "$id"; return; }
  done
}
window=
wait_for 90 eval 'window=$(find_window "拆分xml for Mossbay"); [[ -n $window ]]' ||
  { fail "the main window did not appear"; exit 1; }
echo "main window: X id $window"
geometry=$(size_of "$window")
echo "main window size: $geometry"
[[ $geometry == 489x133 ]] || fail "client area $geometry, expected 489x133"

key() { timeout 10 xdotool key --clearmodifiers "$@"; }

# close_box KEY WHAT [SCREENSHOT]: waits for a box captioned "Zinnow" (the
# message box or the failure display), saves a screenshot of it if one is
# named, closes it with KEY and waits until it is gone.
box_size=
close_box() {
  local key_name=$1 what=$2 screenshot=${3:-}
  box= box_size=
  wait_for 120 eval 'box=$(find_window Zinnow); [[ -n $box ]]' || { fail "no $what"; return; }
  if [[ -n $screenshot ]]; then
    sleep 1
    timeout 20 import -window root "$artefacts/$screenshot" || fail "no screenshot"
  fi
  box_size=$(size_of "$box")
  echo "$what: X id $box, $box_size"
  # The box has the focus; the keys go where the pointer is.
  timeout 10 xdotool mousemove --window "$box" 5 5
  key "$key_name"
  wait_for 20 eval '[[ -z $(find_window Zinnow) ]]' || fail "$key_name did not close the $what"
}

# expect_exit WHEN: waits for the program to end and checks its exit code 0.
expect_exit() {
  local status=0
  wait_for 30 eval '! kill -0 $program_pid 2>/dev/null' || fail "the program did not end $1"
  wait "$program_pid" || status=$?
  program_pid=
  [[ $status == 0 ]] || fail "exit code $status $1, expected 0"
}

# The taskbar button belongs to the application window "Zinnow": unowned,
# with the icon; the main window is owned by it (transient for it) and asks
# for no button of its own.
application=$(timeout 5 xdotool search --onlyvisible --name '^Zinnow$' 2>/dev/null | head -n 1)
if [[ -z $application ]]; then
  fail "no application window"
else
  [[ $(timeout 5 xprop -id "$application" _NET_WM_STATE) != *SKIP_TASKBAR* ]] ||
    fail "the application window has no taskbar button"
  timeout 5 xprop -id "$application" _NET_WM_ICON | grep -q 'Icon (32 x 32)' ||
    fail "the application window has no 32 x 32 icon"
  [[ $(timeout 5 xprop -id "$window" _NET_WM_STATE) == *SKIP_TASKBAR* ]] ||
    fail "the main window has a taskbar button of its own"
  [[ $(timeout 5 xprop -id "$window" WM_TRANSIENT_FOR) == *"$(printf '0x%x' "$application")" ]] ||
    fail "the main window is not owned by the application window"
fi

# A click in the path edit gives it the focus; the path is typed.
timeout 10 xdotool mousemove --window "$window" 100 60 click 1
sleep 0.5
timeout 60 xdotool type --delay 15 "$source_path"
sleep 0.5
# Tab: path edit -> browse button -> start button (enabled by the typing).
key Tab
key Tab
key space

# Enter is the box's OK button.
close_box Return "message box" message-box.png

# The run ends by opening the source's folder with the shell, as Wine's
# trace of ShellExecuteA shows the call. Wine hands a folder to its own
# explorer.exe, which shows it in a window named after the folder; that
# window is closed again and a click on the main window's label takes the
# input back.
# The trace of ShellExecuteA(NULL, "OPEN", $1, "", "", 3), in Wine's trace
# $2 (wine-trace.log by default). The trace writes a string of the ANSI code
# page with its backslashes doubled and its bytes above 0x7F as \xNN.
traced() {
  local hex escaped=
  for hex in $(printf '%s' "$1" | iconv -f UTF-8 -t GBK | od -An -v -tx1); do
    if [[ $hex == 5c ]]; then
      escaped+='\\'
    elif ((16#$hex < 0x80)); then
      escaped+=$(printf "\\x$hex")
    else
      escaped+="\\x$hex"
    fi
  done
  grep -a -q -F "ShellExecuteA 0000000000000000,\"OPEN\",\"$escaped\",\"\",\"\",3" \
    "$artefacts/${2:-wine-trace.log}"
}
wait_for 30 traced "$(windows_path "$work/feed/")" ||
  fail "no ShellExecuteA(NULL, \"OPEN\", folder, \"\", \"\", 3) for the source's folder"
explorer=
wait_for 30 eval 'explorer=$(find_window feed); [[ -n $explorer ]]' ||
  fail "Wine's explorer did not show the folder"
if [[ -n $explorer ]]; then
  sleep 1
  timeout 20 import -window root "$artefacts/folder.png" || fail "no screenshot"
  timeout 10 xdotool mousemove --window "$explorer" 300 300
  key alt+F4
  wait_for 20 eval '[[ -z $(find_window feed) ]]' || fail "the explorer window stayed open"
fi
timeout 10 xdotool mousemove --window "$window" 30 20 click 1
sleep 0.5
for n in 1 2 3; do
  part=feed_$n.xml
  [[ -f "$work/feed/$part" ]] || { fail "$part was not written"; continue; }
  cmp -s "$work/feed/$part" "$work/reference/$part" || fail "$part differs from qarvel-split's"
done
[[ ! -e "$work/feed/feed_4.xml" ]] || fail "a fourth part file was written"
[[ "$(ls "$work/reference" | wc -l)" == 4 ]] || fail "qarvel-split wrote $(ls "$work/reference")"
echo "part files: $(cd "$work/feed" && ls feed_*.xml | tr '\n' ' ')"

# Tab from the start button into the path edit selects its whole text, so
# typing replaces it. A source of 10 lines is not split: its message box
# closes with Esc, and the run writes nothing.
printf '<rss>\n<channel>\n<item>\n</item>\n</channel>\n</rss>\n' >"$work/feed/small.xml"
key Tab
timeout 60 xdotool type --delay 15 "$(windows_path "$work/feed/small.xml")"
key Tab
key Tab
key space
close_box Escape "message box for the short source" not-split.png
box_size_96=$box_size
# Without a window manager nobody gives the X input focus back after a box:
# the keys go where the pointer is.
timeout 10 xdotool mousemove --window "$window" 30 20
[[ ! -e "$work/feed/small_1.xml" ]] || fail "the short source was split"

# A source that does not exist: the run fails on opening it, the failure
# display (the system's error box, "Zinnow") shows it, Enter closes it, and
# the window goes on.
key Tab
timeout 60 xdotool type --delay 15 "$(windows_path "$work/feed/missing.xml")"
key Tab
key Tab
key space
close_box Return "failure display" failure.png
failure_size_96=$box_size

# The browse button opens the system's open dialog, on the horizontal centre
# of the screen (this display's one monitor) with a third of the remaining
# height above it. A name typed without extension gets ".xml" and need not
# exist for the dialog; here it names the short source, which the start
# button then runs: the box "Zinnow" proves that the edit got the path.
timeout 10 xdotool mousemove --window "$window" 443 58 click 1
dialog=
wait_for 30 eval 'dialog=$(find_window "(打开|Open)"); [[ -n $dialog ]]' ||
  fail "the open dialog did not appear"
if [[ -n $dialog ]]; then
  sleep 1
  timeout 20 import -window root "$artefacts/open-dialog.png" || fail "no screenshot"
  read -r x y width height <<<"$(place_of "$dialog")"
  echo "open dialog: client area ${width}x$height at $x,$y"
  # Its frame is not in the X window: the caption and border lie above and
  # around it, so its top lies at most a caption's height below the mark.
  ((x + width / 2 - 512 <= 4 && 512 - x - width / 2 <= 4)) ||
    fail "the open dialog is not centred horizontally"
  ((y >= (768 - height) / 3 - 40 && y <= (768 - height) / 3 + 40)) ||
    fail "the open dialog is not a third of the way down"
  timeout 10 xdotool mousemove --window "$dialog" 20 20
  timeout 60 xdotool type --delay 15 "$(windows_path "$work/feed/small")"
  key Return
  wait_for 20 eval '[[ -z $(find_window "(打开|Open)") ]]' || fail "the open dialog stayed open"
fi
timeout 10 xdotool mousemove --window "$window" 30 20
key Tab
key space
close_box Return "message box for the source chosen in the dialog"
timeout 10 xdotool mousemove --window "$window" 30 20

# A click on the logo opens the home page.
timeout 10 xdotool mousemove --window "$window" 400 20 click 1
wait_for 30 traced "https://www.mossbay.example/" || fail "no ShellExecuteA for the home page"
wait_for 30 test -s "$work/opened" || fail "no opener was started for the home page"
sleep 1
timeout 20 import -window root "$artefacts/main-window.png" || fail "no screenshot"
echo "openers started with:"
sed 's/^/  /' "$work/opened"
echo "ShellExecuteA as Wine traced it:"
grep -a 'trace:exec:ShellExecuteA' "$artefacts/wine-trace.log" | sed 's/^/  /' || true
grep -a -q 'https://www.mossbay.example/' "$work/opened" ||
  fail "the home page was not opened"

# Alt+F4 closes the main window; the program ends with exit code 0.
timeout 10 xdotool mousemove --window "$window" 200 120
key alt+F4
expect_exit "after Alt+F4"

# The start-up show command, as a shortcut gives it: 3 starts the main window
# maximised, 7 the application minimised to its taskbar button only. Wine
# without a window manager keeps the sizes; it marks the maximised state.
launcher=$work/launch_show.exe
x86_64-w64-mingw32-gcc -O2 -Wall -o "$launcher" tests/windows/gui/launch_show.c ||
  fail "cannot build launch_show.exe"
start_with() { # SHOW_COMMAND
  (cd "$work" && timeout 120 wine "$launcher" "$1" "$(windows_path "$program")" \
    </dev/null >/dev/null 2>&1) &
  program_pid=$!
}
start_with 3
window=
wait_for 60 eval 'window=$(find_window "拆分xml for Mossbay"); [[ -n $window ]]' ||
  fail "no main window with show command 3"
if [[ -n $window ]]; then
  state=$(timeout 5 xprop -id "$window" _NET_WM_STATE)
  [[ $state == *MAXIMIZED_HORZ* && $state == *MAXIMIZED_VERT* ]] ||
    fail "show command 3 did not maximise the main window: $state"
  timeout 10 xdotool mousemove --window "$window" 200 120
  key alt+F4
fi
expect_exit "after show command 3"

start_with 7
wait_for 60 eval '[[ -n $(timeout 5 xdotool search --onlyvisible --name "^Zinnow\$" 2>/dev/null) ]]' ||
  fail "no application window with show command 7"
sleep 3
[[ -z $(find_window "拆分xml for Mossbay") ]] || fail "show command 7 showed the main window"
timeout 30 wineserver -k >/dev/null 2>&1 || true
wait "$program_pid" || true
program_pid=


# Files dropped onto the window as from Explorer (drop_files.exe posts
# WM_DROPFILES with wide-character names), in a program of its own, started
# afresh: the path edit takes the first one's path in the ANSI code page, no
# run starts until the start button is pressed, and the run then splits the
# dropped feed, in a folder with a Chinese name, beside it.
(cd "$work" && PATH="$work/bin:$PATH" WINEDEBUG=trace+exec,-all timeout 240 wine "$program" \
  </dev/null >"$artefacts/wine-stdout-drop.log" 2>"$artefacts/wine-trace-drop.log") &
program_pid=$!
window=
wait_for 90 eval 'window=$(find_window "拆分xml for Mossbay"); [[ -n $window ]]' ||
  fail "the main window did not appear for the drop"
dropper=$work/drop_files.exe
x86_64-w64-mingw32-gcc -O2 -Wall -o "$dropper" tests/windows/gui/drop_files.c -lshell32 ||
  fail "cannot build drop_files.exe"
dropped=$work/拖放
mkdir "$dropped"
cp "$work/feed/feed.xml" "$dropped/feed.xml"
if [[ -n $window ]]; then
  (cd "$work" && timeout 60 wine "$dropper" TFormQarvel "$(windows_path "$dropped/feed.xml")" \
    "$(windows_path "$work/feed/small.xml")" </dev/null >"$artefacts/drop.log" 2>&1) ||
    fail "drop_files.exe failed: $(tr -d '\r' <"$artefacts/drop.log")"
  sleep 2
  [[ -z $(find_window Zinnow) && ! -e "$dropped/feed_1.xml" ]] || fail "a drop started a run"
  sleep 1
  timeout 20 import -window root "$artefacts/dropped.png" || fail "no screenshot"
  timeout 10 xdotool mousemove --window "$window" 443 100 click 1
  close_box Return "message box for the dropped feed"
  for n in 1 2 3; do
    cmp -s "$dropped/feed_$n.xml" "$work/reference/feed_$n.xml" ||
      fail "feed_$n.xml of the dropped feed differs from qarvel-split's"
  done
  [[ ! -e "$dropped/feed_4.xml" && ! -e "$work/feed/small_1.xml" ]] ||
    fail "the dropped files were split otherwise"
  echo "dropped feed split into: $(cd "$dropped" && ls feed_*.xml | tr '\n' ' ')"
  wait_for 30 traced "$(windows_path "$dropped/")" wine-trace-drop.log ||
    fail "no ShellExecuteA for the dropped feed's folder"
fi
timeout 30 wineserver -k >/dev/null 2>&1 || true
wait "$program_pid" || true
program_pid=

# Started with a feed's path as its one argument, as a file dropped onto the
# program or Explorer's verb starts it: the path is in the edit and the start
# button enabled, and no run has started. qarvel_slow_files.exe, the program
# with each part file written 2.5 s late, then holds the thread for more than
# five seconds in a run; watch_run.exe presses the start button and watches
# from outside: the window is never hung (IsHungAppWindow), refuses the end
# of the session while the run goes on, stays after a WM_CLOSE sent meanwhile
# (which is honoured after the run: once its box is closed, the folder opens
# and the program ends with 0), and keys and a click given during the run do
# not reach the edit.
watcher=$work/watch_run.exe
x86_64-w64-mingw32-gcc -O2 -Wall -o "$watcher" tests/windows/gui/watch_run.c ||
  fail "cannot build watch_run.exe"
slow_feed=$work/slow/feed.xml
mkdir "$work/slow"
cp "$work/feed/feed.xml" "$slow_feed"
(cd "$work" && WINEDEBUG=trace+exec,-all timeout 240 wine "$build/bin/qarvel_slow_files.exe" \
  "$(windows_path "$slow_feed")" </dev/null >/dev/null 2>"$artefacts/wine-trace-slow.log") &
program_pid=$!
window=
wait_for 90 eval 'window=$(find_window "拆分xml for Mossbay"); [[ -n $window ]]' ||
  fail "the slow program's main window did not appear"
if [[ -n $window ]]; then
  (cd "$work" && timeout 120 wine "$watcher" "$(windows_path "$work/run-started")" \
    </dev/null >"$artefacts/watch-run.log" 2>&1) &
  watcher_pid=$!
  wait_for 60 test -e "$work/run-started" || fail "watch_run.exe saw no run start"
  timeout 10 xdotool mousemove --window "$window" 100 60 click 1
  timeout 30 xdotool type --delay 50 "typed"
  watch_status=0
  wait "$watcher_pid" || watch_status=$?
  tr -d '\r' <"$artefacts/watch-run.log" | sed 's/^/  /'
  ((watch_status == 0)) || fail "the run was not watched as it should be (watch_run.exe: $watch_status)"
  grep -a -q -F "path: $(windows_path "$slow_feed" | iconv -f UTF-8 -t GBK)" "$artefacts/watch-run.log" ||
    fail "the argument did not fill the path edit"
  grep -a -q "start enabled: 1" "$artefacts/watch-run.log" ||
    fail "the argument did not enable the start button"
  close_box Return "message box after the slow run"
  for n in 1 2 3; do
    cmp -s "$work/slow/feed_$n.xml" "$work/reference/feed_$n.xml" ||
      fail "feed_$n.xml of the slow run differs from qarvel-split's"
  done
  # The WM_CLOSE of the run is honoured once its box is closed: the folder
  # opens as after any run, then the program ends with 0.
  wait_for 30 traced "$(windows_path "$work/slow/")" wine-trace-slow.log ||
    fail "no ShellExecuteA for the slow run's folder"
  expect_exit "after the box of the run that WM_CLOSE came during"
fi
timeout 30 wineserver -k >/dev/null 2>&1 || true
[[ -z $program_pid ]] || wait "$program_pid" || true
program_pid=

# Alt+F4 pressed while a run holds the thread is meant for the main window,
# not for the message box that is on the screen when the keys are read: the
# box comes and waits for the user, and once it is closed the folder opens
# and the program ends with 0. The source has a line in no item (line 9) and
# part files of an earlier run beside it, which the box names below its
# message, read back through the Win32 API (window_texts.exe).
texts=$work/window_texts.exe
x86_64-w64-mingw32-gcc -O2 -Wall -o "$texts" packaging/tests/window_texts.c -lshell32 ||
  fail "cannot build window_texts.exe"
mkdir "$work/notes"
awk 'NR == 9 { print "  <stray/>" } { print }' "$work/feed/feed.xml" >"$work/notes/feed.xml"
echo earlier >"$work/notes/feed_4.xml"
echo earlier >"$work/notes/feed_5.xml"
notes_text="行了，哥们  头部之后有 1 行不在完整的 item 中，没有写进拆分文件：第 9 行 旁边还有 2 个不是这次写的拆分文件：feed_4.xml 到 feed_5.xml（没有改动）"
(cd "$work" && WINEDEBUG=trace+exec,-all timeout 240 wine "$build/bin/qarvel_slow_files.exe" \
  "$(windows_path "$work/notes/feed.xml")" </dev/null >/dev/null 2>"$artefacts/wine-trace-notes.log") &
program_pid=$!
window=
wait_for 90 eval 'window=$(find_window "拆分xml for Mossbay"); [[ -n $window ]]' ||
  fail "the main window did not appear for the run with notes"
if [[ -n $window ]]; then
  timeout 10 xdotool mousemove --window "$window" 443 100 click 1
  # The first part file is written 2.5 s into the run, the last 5 s later.
  wait_for 30 test -e "$work/notes/feed_1.xml" || fail "the run with notes did not start"
  timeout 10 xdotool mousemove --window "$window" 200 120
  key alt+F4
  [[ ! -e "$work/notes/feed_3.xml" ]] || fail "the run had ended before Alt+F4"
  box=
  wait_for 60 eval 'box=$(find_window Zinnow); [[ -n $box ]]' ||
    fail "Alt+F4 during the run took the message box away"
  if [[ -n $box ]]; then
    seen=$(timeout 30 wine "$texts" Zinnow '#32770' 2>/dev/null | tr -d '\r' | sed -n 's/^Static: //p')
    [[ $seen == "$notes_text" ]] || fail "the box says: $seen"
    sleep 1
    timeout 20 import -window root "$artefacts/message-box-notes.png" || fail "no screenshot"
    echo "message box with notes: $(size_of "$box")"
    [[ -n $(find_window Zinnow) ]] || fail "the box went before the user closed it"
    timeout 10 xdotool mousemove --window "$box" 5 5
    key Return
    wait_for 30 traced "$(windows_path "$work/notes/")" wine-trace-notes.log ||
      fail "no ShellExecuteA for the folder of the run with notes"
    expect_exit "after the box of the run that Alt+F4 came during"
  fi
fi
timeout 30 wineserver -k >/dev/null 2>&1 || true
[[ -z $program_pid ]] || wait "$program_pid" || true
program_pid=
[[ $(cat "$work/notes/feed_4.xml" "$work/notes/feed_5.xml") == $'earlier\nearlier' ]] ||
  fail "the earlier part files were changed"

# At 144 dots per inch (Wine's LogPixels, as a display scaled to 150 %) the
# program, DPI aware by its manifest, draws its window and boxes at that
# density rather than being stretched from 96: the client area 1.5 times the
# designed one (text 20 pixels high against 13), the message box and the
# failure display in the same proportion as at 96.
# scaled SIZE_96 SIZE_144 LEAST MOST: whether WIDTHxHEIGHT at 144 is LEAST to
# MOST per cent of the one at 96 both ways (an empty size is no box).
scaled() {
  local w96 h96 w144 h144
  IFS=x read -r w96 h96 <<<"$1"
  IFS=x read -r w144 h144 <<<"$2"
  ((${w96:-0} > 0 && ${h96:-0} > 0 && ${w144:-0} > 0 && ${h144:-0} > 0)) || return 1
  ((w144 * 100 >= w96 * $3 && w144 * 100 <= w96 * $4 && h144 * 100 >= h96 * $3 &&
    h144 * 100 <= h96 * $4))
}
timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
  >/dev/null 2>&1 || fail "cannot set LogPixels"
timeout 30 wineserver -k >/dev/null 2>&1 || true
(cd "$work" && WINEDEBUG=-all timeout 240 wine "$program" "$(windows_path "$work/feed/small.xml")" \
  </dev/null >/dev/null 2>&1) &
program_pid=$!
window=
wait_for 90 eval 'window=$(find_window "拆分xml for Mossbay"); [[ -n $window ]]' ||
  fail "the main window did not appear at 144 dpi"
if [[ -n $window ]]; then
  geometry=$(size_of "$window")
  echo "main window at 144 dpi: $geometry"
  [[ $geometry == 752x205 ]] || fail "client area $geometry at 144 dpi, expected 752x205"
  sleep 1
  timeout 20 import -window root "$artefacts/main-window-144.png" || fail "no screenshot"
  # The start button, at its scaled place; the argument enabled it.
  timeout 10 xdotool mousemove --window "$window" $(((406 + 37) * 3 / 2)) $(((88 + 12) * 3 / 2)) click 1
  close_box Escape "message box at 144 dpi" not-split-144.png
  scaled "$box_size_96" "$box_size" 140 160 ||
    fail "the message box is $box_size at 144 dpi against $box_size_96 at 96"
  # The failure display for the same missing source as at 96.
  timeout 10 xdotool mousemove --window "$window" 30 30
  key Tab
  timeout 60 xdotool type --delay 15 "$(windows_path "$work/feed/missing.xml")"
  key Tab
  key Tab
  key space
  close_box Return "failure display at 144 dpi" failure-144.png
  # The system lays it out in whole dialog units of its message font, whose
  # height does not grow by exactly 1.5 (82 pixels high at 96, 112 at 144);
  # a box that did not scale at all would stay as it was.
  scaled "$failure_size_96" "$box_size" 130 160 ||
    fail "the failure display is $box_size at 144 dpi against $failure_size_96 at 96"
fi
timeout 60 wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
timeout 30 wineserver -k >/dev/null 2>&1 || true
wait "$program_pid" || true
program_pid=

# At 192 dots per inch (a display scaled to 200 %), started with two paths:
# the first box says that one file is split at a time and the edit holds the
# first path, the source with notes of the run above; its box names them
# below the message and stays on the 1024 x 768 screen.
timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f \
  >/dev/null 2>&1 || fail "cannot set LogPixels"
timeout 30 wineserver -k >/dev/null 2>&1 || true
(cd "$work" && WINEDEBUG=-all timeout 240 wine "$program" "$(windows_path "$work/notes/feed.xml")" \
  "$(windows_path "$work/feed/small.xml")" </dev/null >/dev/null 2>&1) &
program_pid=$!
window=
wait_for 90 eval 'window=$(find_window "拆分xml for Mossbay"); [[ -n $window ]]' ||
  fail "the main window did not appear at 192 dpi"
if [[ -n $window ]]; then
  box=
  wait_for 60 eval 'box=$(find_window Zinnow); [[ -n $box ]]' || fail "no box for the two paths"
  seen=$(timeout 30 wine "$texts" Zinnow '#32770' 2>/dev/null | tr -d '\r' | sed -n 's/^Static: //p')
  [[ $seen == "一次只拆分一个文件：给出了 2 个，路径框里是第一个" ]] ||
    fail "the box for two paths says: $seen"
  close_box Return "box for two paths at 192 dpi" one-file-192.png
  geometry=$(size_of "$window")
  echo "main window at 192 dpi: $geometry"
  [[ $geometry == 978x266 ]] || fail "client area $geometry at 192 dpi, expected 978x266"
  timeout 10 xdotool mousemove --window "$window" $(((406 + 37) * 2)) $(((88 + 12) * 2)) click 1
  box=
  wait_for 60 eval 'box=$(find_window Zinnow); [[ -n $box ]]' || fail "no box after the run at 192 dpi"
  if [[ -n $box ]]; then
    seen=$(timeout 30 wine "$texts" Zinnow '#32770' 2>/dev/null | tr -d '\r' | sed -n 's/^Static: //p')
    [[ $seen == "$notes_text" ]] || fail "the box at 192 dpi says: $seen"
    read -r x y width height <<<"$(place_of "$box")"
    echo "message box with notes at 192 dpi: ${width}x$height at $x,$y"
    ((x >= 0 && y >= 0 && x + width <= 1024 && y + height <= 768)) ||
      fail "the box with notes is off the screen at 192 dpi"
  fi
  close_box Return "message box with notes at 192 dpi" message-box-notes-192.png
  timeout 10 xdotool mousemove --window "$window" 200 200
  key alt+F4
  expect_exit "after Alt+F4 at 192 dpi"
fi
timeout 60 wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
timeout 30 wineserver -k >/dev/null 2>&1 || true
[[ -z $program_pid ]] || wait "$program_pid" || true
program_pid=

((failed == 0)) && echo "PASS: qarvel.exe in a window under Wine; screenshots in $artefacts"
exit $failed
