#!/usr/bin/env bash
# qarvel.exe end to end in a real window: Wine under LC_ALL=zh_CN.UTF-8 (ANSI
# code page 936, and other locales where a scenario says so) on a private
# Xvfb server, driven by xdotool like a user, in
# a few scenarios that share one helper (start_program: the program in a
# fresh Wine server, its main window found and checked):
#
#   keyboard      a split from the keyboard (the part files as qarvel-split
#                 writes them, the folder and the home page opened through
#                 ShellExecuteW), a short source, a missing one, the open
#                 dialog's place and default extension, Alt+F4 and exit 0,
#                 the taskbar button of the application window
#   show          the start-up show commands 3 (maximised) and 7 (the
#                 taskbar button only)
#   drop          a feed dropped from Explorer (WM_DROPFILES) starts no run
#                 until the start button is pressed
#   slow          a run of more than five seconds with the path given as the
#                 argument is never hung (watch_run.exe); the WM_CLOSE sent
#                 during it closes the window once the run's box is closed
#                 and its folder opened: exit code 0
#   notes         Alt+F4 pressed during a run of a source with a line in no
#                 item and part files of an earlier run: the box names both
#                 below its message, then the program ends with 0
#   keys          Enter's repeats, posted with the repeat flag, press no
#                 button, and a key pressed in a box never reaches the window
#                 (post_keys.exe)
#   density DPI   at LogPixels 144 and 192: the window, its logo and both
#                 boxes at that density
#   two paths     at 192, started with two paths: the box says that one file
#                 is split at a time, and the box after the run with its notes
#                 stays on the screen
#   names LOCALE  under code page 936 and 1252: names in Korean, with an
#                 emoji, with ß, in Chinese and in kana, given as the argument,
#                 dropped and pasted into the open dialog, are split under
#                 their own names
#   large parts   at 96 and 192 dpi, the box after a run that makes 3,001
#                 large part files stays on the screen
#   locales       at 96 and 192 dpi, the window and its box under code pages
#                 1252 and 65001 are drawn pixel for pixel as under 936
#
# At 96, 144 and 192 dpi the failure display of a 300-character path stays on
# the screen.
#
#   window_wine.sh BUILD_DIR
#
# Screenshots go to BUILD_DIR/tests/windows/gui/. Every wait is for what the
# scenario expects (a window, a trace line, a file, a steady screen), bounded.
# A check that something did not happen waits for a later event that would
# have come after it. Expects the Wine prefix and the locales that
# tests/windows/run.sh makes (WINEPREFIX, LOCPATH). Ends any Wine server
# first, so that Wine's desktop starts on this test's display, and again at
# the end.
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

readonly main_title="拆分xml for Mossbay"
readonly home_page="https://www.mossbay.example/"
# A missing source by a path that is the same in every run, so that the
# failure display's size compares between densities.
readonly missing_source='Z:\nonexistent\missing.xml'

# ---------------------------------------------------------------- helpers

windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
key() { timeout 10 xdotool key --clearmodifiers "$@"; }
type_text() { timeout 120 xdotool type --delay 15 "$1"; }
click() { timeout 10 xdotool mousemove --window "$1" "$2" "$3" click 1; }
size_of() { timeout 5 xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
place_of() { # "x y width height" of a window
  timeout 5 xdotool getwindowgeometry "$1" 2>/dev/null |
    sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p; s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' |
    tr '\n' ' '
}
# The first visible window with exactly the name $1, leaving out the
# application window, which is as good as sizeless (Wine maps it 1 x 1).
find_window() {
  local id
  for id in $(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [[ $(size_of "$id") == 1x1 ]] || { echo "$id"; return; }
  done
}

# screenshot FILE [WINDOW]: the screen (or the window) once it is drawn and
# steady: two grabs in a row alike.
screenshot() {
  local file=$artefacts/$1 target=${2:-root} previous=$work/previous.png
  rm -f "$previous"
  wait_for 30 eval 'timeout 20 import -window "$target" "$file" 2>/dev/null &&
    { cmp -s "$file" "$previous" || { cp "$file" "$previous"; false; }; }' ||
    fail "no steady screenshot $1"
}

# The trace of ShellExecuteW(NULL, L"OPEN", $1, L"", L"", 3) in the current
# program's trace: Wine traces the call's settings as it carries them out
# (SHELL_execute), each string in UTF-16 with its backslashes doubled and its
# code units above 0x7F as \NNNN in hexadecimal.
traced() {
  local unit escaped=
  for unit in $(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx2); do
    if [[ $unit == 005c ]]; then
      escaped+='\\'
    elif ((16#$unit < 0x80)); then
      escaped+=$(printf "\\x${unit:2}")
    else
      escaped+="\\$unit"
    fi
  done
  grep -a -q 'trace:exec:ShellExecuteW' "$trace" &&
    grep -a -q -F "hwnd=0000000000000000 verb=L\"OPEN\" file=L\"$escaped\" parm=L\"\" dir=L\"\" show=0x00000003" \
      "$trace"
}

# start_program NAME [--slow] [ARGUMENT...]: qarvel.exe (or, with --slow, the
# build whose part files are written late) in a fresh Wine server under the
# locale $program_locale, with the stand-in opener first on PATH and the shell
# calls traced to NAME-trace.log; waits for its main window ($window).
# Returns 1 when it did not come.
program_locale=zh_CN.UTF-8
start_program() {
  local name=$1 binary=$program
  shift
  if [[ ${1:-} == --slow ]]; then
    binary=$build/bin/qarvel_slow_files.exe
    shift
  fi
  stop_program
  trace=$artefacts/$name-trace.log
  (cd "$work" && LC_ALL=$program_locale PATH="$work/bin:$PATH" WINEDEBUG=trace+exec,-all \
    timeout 240 wine "$binary" "$@" \
    </dev/null >"$artefacts/$name-stdout.log" 2>"$trace") &
  program_pid=$!
  window=
  wait_for 90 eval 'window=$(find_window "$main_title"); [[ -n $window ]]' ||
    { fail "$name: the main window did not appear"; return 1; }
}

# Ends the program and its Wine server.
stop_program() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  [[ -z $program_pid ]] || wait "$program_pid" || true
  program_pid=
}

# expect_exit WHEN: waits for the program to end and checks its exit code 0.
expect_exit() {
  local status=0
  wait_for 30 eval '! kill -0 $program_pid 2>/dev/null' || fail "the program did not end $1"
  wait "$program_pid" || status=$?
  program_pid=
  [[ $status == 0 ]] || fail "exit code $status $1, expected 0"
}

# close_box KEY WHAT [SCREENSHOT]: waits for a box captioned "Zinnow" (the
# message box or the failure display; $box, its size $box_size), saves a
# screenshot of the screen if one is named, closes it with KEY and waits
# until it is gone. Without a window manager nobody gives the X input focus
# back after a box: the pointer goes back onto the main window's label.
close_box() {
  local key_name=$1 what=$2 screenshot_file=${3:-}
  box= box_size=
  wait_for 120 eval 'box=$(find_window Zinnow); [[ -n $box ]]' || { fail "no $what"; return; }
  [[ -z $screenshot_file ]] || screenshot "$screenshot_file"
  box_size=$(size_of "$box")
  echo "$what: X id $box, $box_size"
  # The box has the focus; the keys go where the pointer is.
  timeout 10 xdotool mousemove --window "$box" 5 5
  key "$key_name"
  wait_for 20 eval '[[ -z $(find_window Zinnow) ]]' || fail "$key_name did not close the $what"
  timeout 10 xdotool mousemove --window "$window" 30 20
}

# run_from_edit PATH: replaces the path edit's text (Tab from the start
# button selects it whole), then Tab, Tab to the start button and Space.
run_from_edit() {
  key Tab
  type_text "$1"
  key Tab
  key Tab
  key space
}

# Whether WIDTHxHEIGHT $2 is $3 to $4 per cent of WIDTHxHEIGHT $1 both ways
# (an empty size is no box).
scaled() {
  local w1 h1 w2 h2
  IFS=x read -r w1 h1 <<<"$1"
  IFS=x read -r w2 h2 <<<"$2"
  ((${w1:-0} > 0 && ${h1:-0} > 0 && ${w2:-0} > 0 && ${h2:-0} > 0)) || return 1
  ((w2 * 100 >= w1 * $3 && w2 * 100 <= w1 * $4 && h2 * 100 >= h1 * $3 && h2 * 100 <= h1 * $4))
}

# long_failure_stays_on_screen DPI: a path of 300 characters whose file name
# is 285 of them, run from the edit (the start button has the focus): the
# failure display, its text broken by the program, stays on the 1024 x 768
# screen (the X window is its client area; its frame lies around it). The
# system breaks its box's text only at blanks and folder marks: given the
# text whole it makes the box 1,787 pixels wide at 96 dpi, its left edge 381
# pixels off the screen.
long_failure_stays_on_screen() {
  local long='Z:\nonexistent' x y width height
  long+='\'$(printf 'x%.0s' $(seq $((300 - ${#long} - 5))))'.xml'
  ((${#long} == 300)) || fail "the long path is ${#long} characters"
  run_from_edit "$long"
  box=
  wait_for 120 eval 'box=$(find_window Zinnow); [[ -n $box ]]' ||
    { fail "no failure display for the long path at $1 dpi"; return; }
  screenshot "long-failure-$1.png"
  read -r x y width height <<<"$(place_of "$box")"
  echo "failure display of a 300-character path at $1 dpi: ${width}x$height at $x,$y"
  ((x >= 0 && y >= 0 && x + width <= 1024 && y + height <= 768)) ||
    fail "the failure display of a long path leaves the screen at $1 dpi"
  close_box Return "failure display of the long path at $1 dpi"
}

# ---------------------------------------------------------------- set-up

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
printf '<rss>\n<channel>\n<item>\n</item>\n</channel>\n</rss>\n' >"$work/feed/small.xml"
source_path=$(windows_path "$work/feed/feed.xml")

# A stand-in for the desktop's opener, where Wine's shell ends for a web
# address (through winebrowser): it records its arguments.
: >"$work/opened"
cat >"$work/bin/xdg-open" <<EOS
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
EOS
chmod +x "$work/bin/xdg-open"

# The test programs that drive and watch the window from another process.
for helper in launch_show watch_run post_keys drop_files set_clipboard; do
  libraries=
  [[ $helper != drop_files && $helper != set_clipboard ]] || libraries=-lshell32
  # shellcheck disable=SC2086
  x86_64-w64-mingw32-gcc -O2 -Wall -o "$work/$helper.exe" "tests/windows/gui/$helper.c" \
    $libraries || fail "cannot build $helper.exe"
done
x86_64-w64-mingw32-gcc -O2 -Wall -o "$work/window_texts.exe" packaging/tests/window_texts.c \
  -lshell32 || fail "cannot build window_texts.exe"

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

# ---------------------------------------------------------------- scenarios

scenario_keyboard() {
  start_program keyboard || return 0
  local geometry
  geometry=$(size_of "$window")
  echo "main window: X id $window, $geometry"
  [[ $geometry == 489x133 ]] || fail "client area $geometry, expected 489x133"

  # The taskbar button belongs to the application window "Zinnow": unowned,
  # with the icon; the main window is owned by it (transient for it) and asks
  # for no button of its own.
  local application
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

  # A click in the path edit gives it the focus; the path is typed; Tab:
  # path edit -> browse button -> start button (enabled by the typing);
  # Space presses it, and Enter is the box's OK button.
  click "$window" 100 60
  type_text "$source_path"
  key Tab
  key Tab
  key space
  close_box Return "message box" message-box.png
  box_size_96=$box_size

  # The run ends by opening the source's folder with the shell, as Wine's
  # trace of ShellExecuteW shows the call. Wine hands a folder to its own
  # explorer.exe, which shows it in a window named after the folder; that
  # window is closed again and a click on the main window's label takes the
  # input back.
  wait_for 30 traced "$(windows_path "$work/feed/")" ||
    fail "no ShellExecuteW(NULL, \"OPEN\", folder, \"\", \"\", 3) for the source's folder"
  local explorer=
  wait_for 30 eval 'explorer=$(find_window feed); [[ -n $explorer ]]' ||
    fail "Wine's explorer did not show the folder"
  if [[ -n $explorer ]]; then
    screenshot folder.png
    timeout 10 xdotool mousemove --window "$explorer" 300 300
    key alt+F4
    wait_for 20 eval '[[ -z $(find_window feed) ]]' || fail "the explorer window stayed open"
  fi
  click "$window" 30 20
  local n part
  for n in 1 2 3; do
    part=feed_$n.xml
    [[ -f "$work/feed/$part" ]] || { fail "$part was not written"; continue; }
    cmp -s "$work/feed/$part" "$work/reference/$part" || fail "$part differs from qarvel-split's"
  done
  [[ ! -e "$work/feed/feed_4.xml" ]] || fail "a fourth part file was written"
  [[ "$(ls "$work/reference" | wc -l)" == 4 ]] || fail "qarvel-split wrote $(ls "$work/reference")"
  echo "part files: $(cd "$work/feed" && ls feed_*.xml | tr '\n' ' ')"

  # Tab from the start button into the path edit selects its whole text, so
  # typing replaces it. A source of 6 lines is not split: its message box
  # closes with Esc, and the run writes nothing.
  run_from_edit "$(windows_path "$work/feed/small.xml")"
  close_box Escape "message box for the short source" not-split.png
  [[ ! -e "$work/feed/small_1.xml" ]] || fail "the short source was split"

  # A source that does not exist: the run fails on opening it, the failure
  # display (the system's error box, "Zinnow") shows it, Enter closes it, and
  # the window goes on.
  run_from_edit "$missing_source"
  close_box Return "failure display" failure.png
  failure_size_96=$box_size
  long_failure_stays_on_screen 96

  # The browse button opens the system's open dialog, on the horizontal
  # centre of the screen (this display's one monitor) with a third of the
  # remaining height above it. A name typed without extension gets ".xml"
  # and need not exist for the dialog; here it names the short source, which
  # the start button then runs: the box "Zinnow" proves that the edit got the
  # path.
  click "$window" 443 58
  local dialog= x y width height
  wait_for 30 eval 'dialog=$(find_window "(打开|Open)"); [[ -n $dialog ]]' ||
    fail "the open dialog did not appear"
  if [[ -n $dialog ]]; then
    screenshot open-dialog.png
    read -r x y width height <<<"$(place_of "$dialog")"
    echo "open dialog: client area ${width}x$height at $x,$y"
    # Its frame is not in the X window: the caption and border lie above and
    # around it, so its top lies at most a caption's height below the mark.
    ((x + width / 2 - 512 <= 4 && 512 - x - width / 2 <= 4)) ||
      fail "the open dialog is not centred horizontally"
    ((y >= (768 - height) / 3 - 40 && y <= (768 - height) / 3 + 40)) ||
      fail "the open dialog is not a third of the way down"
    timeout 10 xdotool mousemove --window "$dialog" 20 20
    type_text "$(windows_path "$work/feed/small")"
    key Return
    wait_for 20 eval '[[ -z $(find_window "(打开|Open)") ]]' || fail "the open dialog stayed open"
  fi
  timeout 10 xdotool mousemove --window "$window" 30 20
  key Tab
  key space
  close_box Return "message box for the source chosen in the dialog"

  # A click on the logo opens the home page.
  click "$window" 400 20
  wait_for 30 traced "$home_page" || fail "no ShellExecuteW for the home page"
  wait_for 30 grep -a -q -F "$home_page" "$work/opened" || fail "the home page was not opened"
  screenshot main-window.png
  echo "ShellExecuteW as Wine traced it:"
  grep -a 'trace:exec:SHELL_execute mask' "$trace" | sed 's/^/  /' || true

  # Alt+F4 closes the main window; the program ends with exit code 0.
  timeout 10 xdotool mousemove --window "$window" 200 120
  key alt+F4
  expect_exit "after Alt+F4"
}

# The start-up show command, as a shortcut gives it: 3 starts the main window
# maximised, 7 the application minimised to its taskbar button only. Wine
# without a window manager keeps the sizes; it marks the maximised state.
# launch_show.exe says "idle" once the program waits for input (its first
# show is over), which is when the main window would have appeared.
scenario_show() {
  local command state
  for command in 3 7; do
    stop_program
    (cd "$work" && timeout 120 wine "$work/launch_show.exe" "$command" "$(windows_path "$program")" \
      </dev/null >"$artefacts/show-$command.log" 2>&1) &
    program_pid=$!
    wait_for 90 grep -a -q -s idle "$artefacts/show-$command.log" ||
      { fail "show command $command: the program never waited for input"; continue; }
    window=$(find_window "$main_title")
    if ((command == 3)); then
      [[ -n $window ]] || { fail "no main window with show command 3"; continue; }
      state=$(timeout 5 xprop -id "$window" _NET_WM_STATE)
      [[ $state == *MAXIMIZED_HORZ* && $state == *MAXIMIZED_VERT* ]] ||
        fail "show command 3 did not maximise the main window: $state"
      timeout 10 xdotool mousemove --window "$window" 200 120
      key alt+F4
      expect_exit "after show command 3"
    else
      [[ -n $(timeout 5 xdotool search --onlyvisible --name '^Zinnow$' 2>/dev/null) ]] ||
        fail "no application window with show command 7"
      [[ -z $window ]] || fail "show command 7 showed the main window"
    fi
    echo "show command $command: $( ((command == 3)) && echo maximised || echo the taskbar button only)"
  done
  stop_program
}

# Files dropped onto the window as from Explorer (drop_files.exe posts
# WM_DROPFILES with wide-character names): the path edit takes the first
# one's path with its own characters, no run starts until the start button is
# pressed (a later click on the logo is handled after the drop, and only
# while no box is open), and the run then splits the dropped feed, in a
# folder with a Chinese name, beside it.
scenario_drop() {
  local dropped=$work/拖放 n
  mkdir -p "$dropped"
  cp "$work/feed/feed.xml" "$dropped/feed.xml"
  start_program drop || return 0
  (cd "$work" && timeout 60 wine "$work/drop_files.exe" TFormQarvel \
    "$(windows_path "$dropped/feed.xml")" "$(windows_path "$work/feed/small.xml")" \
    </dev/null >"$artefacts/drop.log" 2>&1) ||
    fail "drop_files.exe failed: $(tr -d '\r' <"$artefacts/drop.log")"
  click "$window" 400 20
  wait_for 30 traced "$home_page" || fail "the logo's click after the drop was not handled"
  [[ -z $(find_window Zinnow) && ! -e "$dropped/feed_1.xml" ]] || fail "a drop started a run"
  screenshot dropped.png
  click "$window" 443 100
  close_box Return "message box for the dropped feed"
  for n in 1 2 3; do
    cmp -s "$dropped/feed_$n.xml" "$work/reference/feed_$n.xml" ||
      fail "feed_$n.xml of the dropped feed differs from qarvel-split's"
  done
  [[ ! -e "$dropped/feed_4.xml" && ! -e "$work/feed/small_1.xml" ]] ||
    fail "the dropped files were split otherwise"
  echo "dropped feed split into: $(cd "$dropped" && ls feed_*.xml | tr '\n' ' ')"
  wait_for 30 traced "$(windows_path "$dropped/")" ||
    fail "no ShellExecuteW for the dropped feed's folder"
  stop_program
}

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
scenario_slow() {
  local slow_feed=$work/slow/feed.xml n watcher_pid watch_status=0
  mkdir -p "$work/slow"
  cp "$work/feed/feed.xml" "$slow_feed"
  start_program slow --slow "$(windows_path "$slow_feed")" || return 0
  (cd "$work" && timeout 120 wine "$work/watch_run.exe" "$(windows_path "$work/run-started")" \
    </dev/null >"$artefacts/watch-run.log" 2>&1) &
  watcher_pid=$!
  wait_for 60 test -e "$work/run-started" || fail "watch_run.exe saw no run start"
  click "$window" 100 60
  timeout 30 xdotool type --delay 50 "typed"
  wait "$watcher_pid" || watch_status=$?
  tr -d '\r' <"$artefacts/watch-run.log" | sed 's/^/  /'
  ((watch_status == 0)) || fail "the run was not watched as it should be (watch_run.exe: $watch_status)"
  grep -a -q -F "path: $(windows_path "$slow_feed")" "$artefacts/watch-run.log" ||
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
  wait_for 30 traced "$(windows_path "$work/slow/")" ||
    fail "no ShellExecuteW for the slow run's folder"
  expect_exit "after the box of the run that WM_CLOSE came during"
  stop_program
}

# The texts of the box "Zinnow" that is open, read back through the Win32 API
# (window_texts.exe).
box_texts() {
  timeout 30 wine "$work/window_texts.exe" Zinnow '#32770' 2>/dev/null | tr -d '\r' |
    sed -n 's/^Static: //p'
}
readonly notes_text="行了，哥们  头部之后有 1 行不在完整的 item 中，没有写进拆分文件：第 9 行 旁边还有 2 个不是这次写的拆分文件：feed_4.xml 到 feed_5.xml（没有改动）"

# Alt+F4 pressed while a run holds the thread is meant for the main window,
# not for the message box that is on the screen when the keys are read: the
# box comes and waits for the user, and once it is closed the folder opens
# and the program ends with 0. The source has a line in no item (line 9) and
# part files of an earlier run beside it, which the box names below its
# message.
scenario_notes() {
  local seen
  mkdir -p "$work/notes"
  awk 'NR == 9 { print "  <stray/>" } { print }' "$work/feed/feed.xml" >"$work/notes/feed.xml"
  echo earlier >"$work/notes/feed_4.xml"
  echo earlier >"$work/notes/feed_5.xml"
  start_program notes --slow "$(windows_path "$work/notes/feed.xml")" || return 0
  click "$window" 443 100
  # The first part file is written 2.5 s into the run, the last 5 s later.
  wait_for 30 test -e "$work/notes/feed_1.xml" || fail "the run with notes did not start"
  timeout 10 xdotool mousemove --window "$window" 200 120
  key alt+F4
  [[ ! -e "$work/notes/feed_3.xml" ]] || fail "the run had ended before Alt+F4"
  box=
  wait_for 60 eval 'box=$(find_window Zinnow); [[ -n $box ]]' ||
    fail "Alt+F4 during the run took the message box away"
  if [[ -n $box ]]; then
    seen=$(box_texts)
    [[ $seen == "$notes_text" ]] || fail "the box says: $seen"
    screenshot message-box-notes.png
    echo "message box with notes: $(size_of "$box")"
    [[ -n $(find_window Zinnow) ]] || fail "the box went before the user closed it"
    timeout 10 xdotool mousemove --window "$box" 5 5
    key Return
    wait_for 30 traced "$(windows_path "$work/notes/")" ||
      fail "no ShellExecuteW for the folder of the run with notes"
    expect_exit "after the box of the run that Alt+F4 came during"
  fi
  stop_program
  [[ $(cat "$work/notes/feed_4.xml" "$work/notes/feed_5.xml") == $'earlier\nearlier' ]] ||
    fail "the earlier part files were changed"
}

# At 192 dots per inch, started with two paths: the first box says that one
# file is split at a time and the edit holds the first path, the source with
# notes of the scenario above; its box names them below the message and stays
# on the 1024 x 768 screen.
scenario_two_paths() {
  local seen geometry x y width height
  start_program two-paths "$(windows_path "$work/notes/feed.xml")" \
    "$(windows_path "$work/feed/small.xml")" || return 0
  box=
  wait_for 60 eval 'box=$(find_window Zinnow); [[ -n $box ]]' || fail "no box for the two paths"
  seen=$(box_texts)
  [[ $seen == "一次只拆分一个文件：给出了 2 个，路径框里是第一个" ]] ||
    fail "the box for two paths says: $seen"
  close_box Return "box for two paths at 192 dpi" one-file-192.png
  geometry=$(size_of "$window")
  [[ $geometry == 978x266 ]] || fail "client area $geometry at 192 dpi, expected 978x266"
  click "$window" $(((406 + 37) * 2)) $(((88 + 12) * 2))
  box=
  wait_for 60 eval 'box=$(find_window Zinnow); [[ -n $box ]]' || fail "no box after the run at 192 dpi"
  if [[ -n $box ]]; then
    seen=$(box_texts)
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
  stop_program
  [[ $(cat "$work/notes/feed_4.xml" "$work/notes/feed_5.xml") == $'earlier\nearlier' ]] ||
    fail "the earlier part files were changed"
}

# Enter's repeats never press a button, and a key pressed in a box never
# reaches the window: post_keys.exe posts the key messages of a held Enter
# to the start button of a program started with a feed's path, and to its
# message box.
scenario_keys() {
  local keys_feed=$work/keys/feed.xml status=0
  mkdir -p "$work/keys"
  cp "$work/feed/feed.xml" "$keys_feed"
  start_program keys "$(windows_path "$keys_feed")" || return 0
  (cd "$work" && timeout 180 wine "$work/post_keys.exe" </dev/null >"$artefacts/post-keys.log" 2>&1) ||
    status=$?
  tr -d '\r' <"$artefacts/post-keys.log" | sed 's/^/  /'
  ((status == 0)) || fail "Enter's repeats or a key pressed in the box did what they must not"
  [[ -e $work/keys/feed_3.xml && ! -e $work/keys/feed_4.xml ]] ||
    fail "the one run that a press started did not split the feed"
  stop_program
}

# At 144 and 192 dots per inch (Wine's LogPixels, as a display scaled to 150
# and 200 %) the program, DPI aware by its manifest, draws its window and
# boxes at that density rather than being stretched from 96: the client area
# 1.5 and 2 times the designed one (text 20 and 26 pixels high against 13),
# the logo scaled to cover its box as at 96 (only the rightmost columns show
# the background), the message box and the failure display in the same
# proportion as at 96, and the failure display of a 300-character path, its
# text broken by the program, on the screen, its button with it.
scenario_density() {
  local dpi=$1 expected percent text_height low high geometry x y width height colours
  case $dpi in
    144) expected=752x205 percent=150 text_height=20 ;;
    192) expected=978x266 percent=200 text_height=26 ;;
  esac
  stop_program
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1 || fail "cannot set LogPixels"
  start_program "density-$dpi" "$(windows_path "$work/feed/small.xml")" || return 0
  geometry=$(size_of "$window")
  echo "main window at $dpi dpi: $geometry"
  [[ $geometry == "$expected" ]] || fail "client area $geometry at $dpi dpi, expected $expected"
  screenshot "main-window-$dpi.png"
  screenshot "main-window-$dpi-client.png" "$window"
  # The logo covers its box: where a picture left at its 96-dpi size would
  # show the background (right of its 120 columns and below its 34 rows),
  # the scaled picture is drawn, in more than one colour.
  x=$(((360 * text_height + 6) / 13 + 122)) y=$(((6 * text_height + 6) / 13 + 36))
  width=$((478 * text_height / 13 - x)) height=$((38 * text_height / 13 - y))
  colours=$(convert "$artefacts/main-window-$dpi-client.png" -crop "${width}x$height+$x+$y" \
    +repage -format '%k' info:)
  echo "the logo below and right of its 96-dpi size at $dpi dpi: $colours colours"
  ((colours > 1)) || fail "the logo does not cover its box at $dpi dpi"
  # The start button, at its scaled place; the argument enabled it.
  click "$window" $(((406 + 37) * percent / 100)) $(((88 + 12) * percent / 100))
  close_box Escape "message box at $dpi dpi" "not-split-$dpi.png"
  low=$((percent - 10)) high=$((percent + 10))
  scaled "$box_size_96" "$box_size" "$low" "$high" ||
    fail "the message box is $box_size at $dpi dpi against $box_size_96 at 96"
  # The failure display for the same missing source as at 96. The system
  # lays it out in whole dialog units of its message font, whose height does
  # not grow by exactly the density (82 pixels high at 96, 112 at 144).
  timeout 10 xdotool mousemove --window "$window" 30 30
  run_from_edit "$missing_source"
  close_box Return "failure display at $dpi dpi" "failure-$dpi.png"
  # At 192 dpi the 1024-pixel screen holds the text on one line no more.
  ((dpi != 144)) || scaled "$failure_size_96" "$box_size" 130 160 ||
    fail "the failure display is $box_size at $dpi dpi against $failure_size_96 at 96"
  long_failure_stays_on_screen "$dpi"
  stop_program
}

# The path edit's text as the window holds it, in UTF-8.
edit_text() {
  timeout 30 wine "$work/window_texts.exe" "$main_title" TFormQarvel 2>/dev/null | tr -d '\r' |
    sed -n 's/^Edit: //p'
}

# Names that no one ANSI code page holds, under the locale $1: a feed named
# straße.xml in the folder 한국 given as the program's argument, かな.xml in
# emoji😀 dropped from Explorer, and emoji😀 in 中文 pasted into the open
# dialog (which adds ".xml"). Each fills the path edit with its own name,
# and the start button splits it into part files beside it, named after it,
# the part files of qarvel-split; the folder opened is its folder.
scenario_names() {
  local locale=$1 root route source n
  root=$work/names-${locale%%.*}
  program_locale=$locale
  mkdir -p "$root/한국" "$root/emoji😀" "$root/中文"
  cp "$work/feed/feed.xml" "$root/한국/straße.xml"
  cp "$work/feed/feed.xml" "$root/emoji😀/かな.xml"
  cp "$work/feed/feed.xml" "$root/中文/emoji😀.xml"
  for route in argument drop dialog; do
    case $route in
      argument)
        source=$root/한국/straße.xml
        start_program "names-$route-${locale%%.*}" "$(windows_path "$source")" || continue
        ;;
      drop)
        source=$root/emoji😀/かな.xml
        start_program "names-$route-${locale%%.*}" || continue
        (cd "$work" && timeout 60 wine "$work/drop_files.exe" TFormQarvel \
          "$(windows_path "$source")" </dev/null >"$artefacts/names-drop.log" 2>&1) ||
          fail "drop_files.exe failed: $(tr -d '\r' <"$artefacts/names-drop.log")"
        ;;
      dialog)
        source=$root/中文/emoji😀.xml
        start_program "names-$route-${locale%%.*}" || continue
        click "$window" 443 58
        wait_for 30 eval '[[ -n $(find_window "(打开|Open)") ]]' ||
          { fail "the open dialog did not appear under $locale"; continue; }
        # The name pasted, as from another program: typed, the characters
        # outside the keyboard's map would come one by one through xdotool's
        # remapped keys, faster than Wine follows a map's change.
        (cd "$work" && timeout 30 wine "$work/set_clipboard.exe" "$(windows_path "${source%.xml}")" \
          </dev/null >/dev/null 2>&1) || fail "set_clipboard.exe failed"
        timeout 10 xdotool mousemove --window "$(find_window "(打开|Open)")" 20 20
        key ctrl+v
        key Return
        wait_for 20 eval '[[ -z $(find_window "(打开|Open)") ]]' || fail "the open dialog stayed open"
        timeout 10 xdotool mousemove --window "$window" 30 20
        ;;
    esac
    local shown=
    wait_for 30 eval 'shown=$(edit_text); [[ $shown == "$(windows_path "$source")" ]]' ||
      fail "$route under $locale: the path edit holds [$shown], not $(windows_path "$source")"
    click "$window" 443 100
    close_box Return "message box for the $route of ${source##*/} under $locale"
    for n in 1 2 3; do
      cmp -s "${source%.xml}_$n.xml" "$work/reference/feed_$n.xml" ||
        fail "${source##*/} ($route, $locale): part file $n is not qarvel-split's"
    done
    [[ ! -e "${source%.xml}_4.xml" ]] || fail "${source##*/}: a fourth part file"
    wait_for 30 traced "$(windows_path "${source%/*}/")" ||
      fail "no ShellExecuteW for the folder of ${source##*/} under $locale"
    echo "$route under $locale: $(cd "${source%/*}" && ls | tr '\n' ' ')"
    stop_program
  done
  program_locale=zh_CN.UTF-8
}

# A header of 6,000 lines before 3,000 items makes every part file larger
# than the limit: at 96 and 192 dots per inch the box names the part files
# after the first as one range, and it stays on the 1024 x 768 screen, its
# button with it.
readonly large_parts_text="行了，哥们  s_1.xml 有 6003 行，超过 5000 行的上限：头部本身就这么大 s_2.xml 到 s_3001.xml 这 3000 个拆分文件各有 6005 行，超过 5000 行的上限：每个里都有一个 item 就有 3 行 s_1.xml 里没有 item：声明、头部和第一个 item 合起来超过了上限，导入它只会得到空的 feed"
scenario_large_parts() {
  local dpi seen x y width height
  mkdir -p "$work/large"
  awk 'BEGIN {
    print "<rss>"; print "<channel>"
    for (i = 0; i < 5998; i++) print "<h/>"
    for (i = 0; i < 3000; i++) { print "<item>"; print "<a/>"; print "</item>" }
    print "</channel>"; print "</rss>"
  }' >"$work/large/s.xml"
  for dpi in 96 192; do
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
      >/dev/null 2>&1 || fail "cannot set LogPixels"
    start_program "large-parts-$dpi" "$(windows_path "$work/large/s.xml")" || continue
    click "$window" $(((406 + 37) * dpi / 96)) $(((88 + 12) * dpi / 96))
    box=
    wait_for 180 eval 'box=$(find_window Zinnow); [[ -n $box ]]' ||
      { fail "no box after the run of large part files at $dpi dpi"; continue; }
    # Broken into lines where the box is narrow, the words are the same.
    seen=$(box_texts)
    [[ ${seen// /} == "${large_parts_text// /}" ]] ||
      fail "the box of large part files at $dpi dpi says: $seen"
    read -r x y width height <<<"$(place_of "$box")"
    echo "the box of 3,000 large part files at $dpi dpi: ${width}x$height at $x,$y"
    ((x >= 0 && y >= 0 && x + width <= 1024 && y + height <= 768)) ||
      fail "the box of large part files leaves the screen at $dpi dpi"
    close_box Return "box of large part files at $dpi dpi" "large-parts-$dpi.png"
    [[ -e $work/large/s_3001.xml ]] || fail "the large feed was not split whole"
    stop_program
  done
}

# The window reads the same under every ANSI code page: at 96 and at 192
# dots per inch, under code page 1252 (en_US) and 65001 (hi_IN, whose locale
# has no ANSI code page of its own) the main window is drawn pixel for pixel
# as under 936 (zh_CN), and so is the message box after a run of a source
# with notes, which says the same words. (The failure display is the
# system's box, in the system's language.)
scenario_locales() {
  local dpi run locale acp folder seen
  for dpi in 96 192; do
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
      >/dev/null 2>&1 || fail "cannot set LogPixels"
    for run in "zh_CN.UTF-8 936" "en_US.UTF-8 1252" "hi_IN.UTF-8 65001"; do
      read -r locale acp <<<"$run"
      program_locale=$locale
      # One folder for every locale, so that the edit shows the same path.
      folder=$work/locales-$dpi
      mkdir -p "$folder"
      cp "$work/notes/feed.xml" "$folder/feed.xml"
      echo earlier >"$folder/feed_4.xml"
      echo earlier >"$folder/feed_5.xml"
      start_program "locales-$acp-$dpi" "$(windows_path "$folder/feed.xml")" || continue
      screenshot "main-window-$acp-$dpi.png" "$window"
      click "$window" $(((406 + 37) * dpi / 96)) $(((88 + 12) * dpi / 96))
      box=
      wait_for 60 eval 'box=$(find_window Zinnow); [[ -n $box ]]' ||
        { fail "no message box under $locale at $dpi dpi"; continue; }
      seen=$(box_texts)
      [[ $seen == "$notes_text" ]] || fail "under $locale at $dpi dpi the box says: $seen"
      screenshot "message-box-$acp-$dpi.png" "$box"
      echo "under $locale at $dpi dpi: main window $(size_of "$window"), message box $(size_of "$box")"
      close_box Return "message box under $locale at $dpi dpi"
      stop_program
      [[ $acp == 936 ]] && continue
      local what differing
      for what in main-window message-box; do
        differing=$(compare -metric AE "$artefacts/$what-936-$dpi.png" "$artefacts/$what-$acp-$dpi.png" \
          null: 2>&1) || true
        [[ $differing == 0 ]] ||
          fail "the $what under code page $acp at $dpi dpi differs from 936's in $differing pixels"
      done
    done
  done
  program_locale=zh_CN.UTF-8
}

scenario_keyboard
scenario_show
scenario_drop
scenario_slow
scenario_notes
scenario_keys
scenario_names zh_CN.UTF-8
scenario_names en_US.UTF-8
box_size_96=${box_size_96:-} failure_size_96=${failure_size_96:-}
scenario_density 144
scenario_density 192
scenario_two_paths
scenario_large_parts
scenario_locales
timeout 60 wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
stop_program

((failed == 0)) && echo "PASS: qarvel.exe in a window under Wine; screenshots in $artefacts"
exit $failed
