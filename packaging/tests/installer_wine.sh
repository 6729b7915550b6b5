#!/usr/bin/env bash
# The Windows installer under Wine, as a user or an administrator runs it
# silently, in both of its modes: /S /CurrentUser, then /S /AllUsers.
#
#   installer_wine.sh SETUP ZIP VERSION SOURCE_ROOT ARTEFACTS
#
# In a Wine prefix of its own (made here under zh_CN.UTF-8, ANSI code page
# 936, and removed at the end), the installer's window shows Chinese texts,
# under en_US.UTF-8 (code page 1252) as under zh_CN (its license page names
# the button that it has, [我同意(I)]) and cancels
# cleanly; then for each mode:
# - the installer puts exactly qarvel.exe, qarvel-split.exe, README.txt and
#   LICENSE.txt (the zip's very files) and uninstall.exe into the mode's
#   folder "Zinnow", named like the shortcut and the uninstall entry;
# - the Explorer verb "用 Zinnow 拆分" for .xml files is in the mode's classes
#   (SystemFileAssociations\.xml) and starts the installed qarvel.exe with
#   the file as its one argument; the other mode's classes stay empty;
# - the Start-menu shortcut "Zinnow" of the mode's Start menu starts the
#   installed qarvel.exe in its folder and shows its icon (read back through
#   the shell's IShellLink);
# - the uninstall entry of the mode's registry root gives the title, the
#   version, the publisher (the version record's CompanyName), the folder and
#   the uninstaller; the other mode's places stay empty;
# - the shortcut, opened through the shell, starts the program, whose main
#   window shows on a private Xvfb (screenshot in ARTEFACTS) and closes with
#   Alt+F4, exit code 0;
# - the silent uninstaller leaves no file, folder or registry entry of ours.
# Last, the installer's window taken page by page with Enter reaches its
# finish page, which offers "运行 Zinnow(&R)", checked; Finish starts the
# installed program (its window shows and closes with Alt+F4).
# Every Wine call runs under a timeout; the Wine server, the program and Xvfb
# are ended however the test ends.
set -euo pipefail
setup=$(realpath "$1")
zip=$(realpath "$2")
version=$3
root=$(realpath "$4")
artefacts=$5
mkdir -p "$artefacts"
rm -f "$artefacts"/*.png

# The work folder's name holds none of the names searched for below.
work=$(mktemp -d "${TMPDIR:-/tmp}/setup-test.XXXXXX")
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# No Mono or Gecko prompts; no menu entries in the Linux desktop for the
# shortcut (winemenubuilder), and whatever Wine writes for the desktop stays
# in the work folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME=$work/xdg-data XDG_CONFIG_HOME=$work/xdg-config
export LOCPATH=$work/locale
source "$root/tests/windows/gui/wine_window_session.sh"
run_wine() { timeout --kill-after=10 120 wine "$@" </dev/null; }
# Waits until every Wine process of the prefix has ended, so that the files
# and the registry on disk are final.
settle() { timeout --kill-after=10 120 wineserver -w || fail "Wine did not settle"; }

title=Zinnow
publisher=$(sed -n 's/^ *VALUE "CompanyName", "\(.*\)"$/\1/p' "$root/res/windows/qarvel.rc")
[[ -n $publisher ]] || { echo "FAIL: no CompanyName in qarvel.rc" >&2; exit 1; }
caption="拆分xml for Mossbay"  # the main window's caption
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Zinnow'
verb_key='Software\Classes\SystemFileAssociations\.xml\shell\Zinnow'

mkdir -p "$LOCPATH"
localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8"
localedef -i en_US -f UTF-8 "$LOCPATH/en_US.UTF-8"
export LC_ALL=zh_CN.UTF-8
unzip -q "$zip" -d "$work/zip"
shipped=$work/zip/qarvel-$version-win64
x86_64-w64-mingw32-gcc -O2 -Wall -o "$work/read_shortcut.exe" \
  "$root/packaging/tests/read_shortcut.c" -lole32 -luuid -lshell32
x86_64-w64-mingw32-gcc -O2 -Wall -o "$work/window_texts.exe" \
  "$root/packaging/tests/window_texts.c" -lshell32

start_display

echo "== Making the Wine prefix"
timeout --kill-after=10 300 wineboot --init >/dev/null 2>&1 </dev/null
pin_installer_font || fail "cannot pin the window font and the installer's"
settle
unix_path() { winepath -u "$1" 2>/dev/null; }
# The folders of both modes, as this prefix names them.
IFS='|' read -r local_app_data app_data program_files program_data < <(
  run_wine cmd /c 'echo %LOCALAPPDATA%^|%APPDATA%^|%ProgramFiles%^|%ProgramData%' | tr -d '\r')

# What the prefix holds: every path under drive_c, and the registry's lines
# that name us.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort) >"$work/$1.files"
  { grep -a -i -h 'qarvel\|zinnow' "$WINEPREFIX"/*.reg || true; } | LC_ALL=C sort >"$work/$1.registry"
}
# reg_value ROOT NAME: the value NAME of our uninstall entry, empty if none.
reg_value() {
  run_wine reg query "$1\\$uninstall_key" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# verb_value ROOT KEY: the default value of ROOT\KEY in UTF-8, empty if none.
# reg may print in code page 936: its output is made UTF-8 before it is read.
verb_value() {
  local output
  output=$(run_wine reg query "$1\\$2" /ve 2>/dev/null | tr -d '\r')
  iconv -f UTF-8 -t UTF-8 <<<"$output" >/dev/null 2>&1 || output=$(iconv -f CP936 -t UTF-8 <<<"$output")
  sed -n 's/^ *([^)]*) *REG_SZ *//p' <<<"$output"
}

check_mode() {
  local mode=$1 root_key=$2 folder=$3 start_menu=$4 other_root=$5
  echo "== Installing with /S /$mode"
  snapshot before
  run_wine "$setup" /S "/$mode" || fail "the installer failed with /$mode"
  settle

  local install_dir
  install_dir=$(unix_path "$folder\\$title")
  local listed
  listed=$(ls "$install_dir" 2>/dev/null | LC_ALL=C sort | tr '\n' ' ')
  [[ $listed == "LICENSE.txt README.txt qarvel-split.exe qarvel.exe uninstall.exe " ]] ||
    fail "$folder\\$title holds: $listed"
  local file
  for file in qarvel.exe qarvel-split.exe README.txt LICENSE.txt; do
    cmp -s "$install_dir/$file" "$shipped/$file" || fail "the installed $file is not the zip's"
  done

  local shortcut="$start_menu\\$title.lnk"
  if [[ -f $(unix_path "$shortcut") ]]; then
    run_wine "$work/read_shortcut.exe" "$shortcut" | tr -d '\r' >"$work/shortcut"
    sed 's/^/  shortcut /' "$work/shortcut"
    grep -qxF "target: $folder\\$title\\qarvel.exe" "$work/shortcut" ||
      fail "the shortcut does not start the installed qarvel.exe"
    grep -qxF "folder: $folder\\$title" "$work/shortcut" ||
      fail "the shortcut does not start in the installation folder"
    grep -qxF "icon: $folder\\$title\\qarvel.exe,0" "$work/shortcut" ||
      fail "the shortcut does not show the program's icon"
  else
    fail "no shortcut $shortcut"
  fi

  local name
  for name in DisplayName DisplayVersion Publisher InstallLocation QuietUninstallString; do
    echo "  $root_key: $name = $(reg_value "$root_key" "$name")"
  done
  [[ $(reg_value "$root_key" DisplayName) == "$title" ]] || fail "DisplayName is not $title"
  [[ $(reg_value "$root_key" DisplayVersion) == "$version" ]] || fail "DisplayVersion is not $version"
  [[ $(reg_value "$root_key" Publisher) == "$publisher" ]] || fail "Publisher is not $publisher"
  [[ $(reg_value "$root_key" InstallLocation) == "$folder\\$title" ]] ||
    fail "InstallLocation is not $folder\\$title"
  [[ $(reg_value "$root_key" DisplayIcon) == "$folder\\$title\\qarvel.exe,0" ]] ||
    fail "DisplayIcon is not the program's icon"
  [[ -z $(reg_value "$other_root" DisplayName) ]] || fail "an uninstall entry under $other_root too"

  local verb command
  verb=$(verb_value "$root_key" "$verb_key")
  command=$(verb_value "$root_key" "$verb_key\\command")
  echo "  $root_key: verb \"$verb\", command $command"
  [[ $verb == "用 $title 拆分" ]] || fail "the Explorer verb is \"$verb\", not \"用 $title 拆分\""
  [[ $command == "\"$folder\\$title\\qarvel.exe\" \"%1\"" ]] ||
    fail "the Explorer verb does not start the installed qarvel.exe with the file"
  [[ -z $(verb_value "$other_root" "$verb_key") ]] || fail "an Explorer verb under $other_root too"

  start_program "$shortcut" "$mode"

  # The uninstaller as Add/Remove Programs runs it silently.
  local uninstall quiet
  quiet=$(reg_value "$root_key" QuietUninstallString)
  uninstall=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$quiet")
  read -r -a uninstall_args <<<"${quiet#"\"$uninstall\""}"
  [[ "${uninstall_args[*]}" == "/$mode /S" ]] ||
    fail "QuietUninstallString does not run the uninstaller silently in /$mode: $quiet"
  echo "== Uninstalling: $quiet"
  run_wine "$uninstall" "${uninstall_args[@]}" || fail "the uninstaller failed"
  # The uninstaller runs on from a copy of itself in the temporary folder,
  # which it leaves to Windows to delete at the next start: a restart of the
  # prefix does that.
  settle
  timeout --kill-after=10 120 wineboot --restart >/dev/null 2>&1 </dev/null || fail "no restart"
  settle
  snapshot after
  check_nothing_left
}

# start_program SHORTCUT MODE: opens the shortcut through the shell, waits
# for the main window, takes a screenshot and closes it with Alt+F4.
start_program() {
  echo "== Starting the program through its shortcut"
  (timeout --kill-after=10 180 wine start /wait "$1" </dev/null >/dev/null 2>&1) &
  program_pid=$!
  local window=
  wait_for 90 eval 'window=$(find_window "$caption"); [[ -n $window ]]' ||
    { fail "the installed program showed no window"; return; }
  echo "  main window \"$caption\": X id $window, $(size_of "$window")"
  sleep 1
  timeout 20 import -window root "$artefacts/installed-$2.png" || fail "no screenshot"
  timeout 10 xdotool mousemove --window "$window" 200 120
  timeout 10 xdotool key --clearmodifiers alt+F4
  local status=0
  wait_for 30 eval '! kill -0 $program_pid 2>/dev/null' || fail "the program did not end"
  wait "$program_pid" || status=$?
  program_pid=
  [[ $status == 0 ]] || fail "the program ended with exit code $status"
  settle
}
size_of() { timeout 5 xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
# find_window NAME [BUT]: the first visible window with exactly that name,
# other than BUT, leaving out an application window, which Wine maps 1 x 1.
find_window() {
  local id
  for id in $(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [[ $id == "${2:-}" || $(size_of "$id") == 1x1 ]] || { echo "$id"; return; }
  done
}

# No path and no registry line that the install added is left, apart from
# two empty folders that belong to Windows: the per-user programs folder
# (FOLDERID_UserProgramFiles, which the first per-user install makes) and the
# folder in Temp that NSIS's uninstaller copied itself to (its copy is gone
# after the restart; the folder it ran from is not deleted).
check_nothing_left() {
  local added path
  added=$(LC_ALL=C comm -13 "$work/before.files" "$work/after.files")
  while IFS= read -r path; do
    [[ -n $path ]] || continue
    case $path in
    ./users/*/AppData/Local/Programs | ./users/*/Temp/~nsu*.tmp)
      [[ -z $(ls -A "$WINEPREFIX/drive_c/$path") ]] || fail "$path is left and not empty"
      echo "  left by Windows, empty: $path"
      ;;
    *) fail "left behind: $path" ;;
    esac
  done <<<"$added"
  local lines
  lines=$(LC_ALL=C comm -13 "$work/before.registry" "$work/after.registry")
  [[ -z $lines ]] || fail "left in the registry: $lines"
}

# The installer's own window, started without /S under the locale $1, speaks
# Chinese (NSIS Unicode: under code page 1252 as under 936): its caption is
# NSIS's "Zinnow 安装". Esc cancels, the installer asks whether to quit, and
# Enter says yes: it ends with exit code 1 (cancelled) having installed
# nothing. Screenshots of both in ARTEFACTS, named with $2.
check_installer_window() {
  local locale=$1 name=$2
  echo "== The installer's window under $locale"
  # NSIS's Chinese caption ends with a blank.
  local caption="$title 安装 ?"
  (LC_ALL=$locale timeout --kill-after=10 120 wine "$setup" </dev/null >/dev/null 2>&1) &
  program_pid=$!
  local window='' box=''
  wait_for 60 eval 'window=$(find_window "$caption"); [[ -n $window ]]' ||
    { fail "the installer showed no window \"$caption\""; return; }
  echo "  installer window \"$caption\": X id $window, $(size_of "$window")"
  check_license_page
  sleep 1
  timeout 20 import -window root "$artefacts/installer$name.png" || fail "no screenshot"
  # The keys go where the pointer is.
  timeout 10 xdotool mousemove --window "$window" 5 5
  timeout 10 xdotool key --clearmodifiers Escape
  wait_for 30 eval 'box=$(find_window "$caption" "$window"); [[ -n $box ]]' ||
    fail "no question after Esc"
  if [[ -n $box ]]; then
    sleep 1
    timeout 20 import -window root "$artefacts/installer-quit$name.png" || fail "no screenshot"
    timeout 10 xdotool mousemove --window "$box" 5 5
    timeout 10 xdotool key --clearmodifiers Return
  fi
  local status=0
  wait_for 30 eval '! kill -0 $program_pid 2>/dev/null' || fail "the installer did not end"
  wait "$program_pid" || status=$?
  program_pid=
  [[ $status == 1 ]] || fail "the cancelled installer ended with exit code $status, expected 1"
  [[ -z $(reg_value HKCU DisplayName)$(reg_value HKLM DisplayName) ]] ||
    fail "the cancelled installer made an uninstall entry"
  settle
}

# page_texts TEXT: waits until the installer's window shows a control whose
# text holds TEXT, and leaves what its controls say in $work/page.
page_texts() {
  local text=$1
  wait_for 60 eval 'run_wine "$work/window_texts.exe" "$title 安装 " 2>/dev/null |
    tr -d "\r" >"$work/page" && grep -q -F -- "$text" "$work/page"'
}

# The license page tells the user which button to click, "[我同意(I)]", and
# that button says the same (its "&" marks the access key).
check_license_page() {
  page_texts "许可证" || { fail "no license page"; return; }
  local instruction button named
  instruction=$(sed -n 's/^Static: \(.*\[.*(I)\].*\)$/\1/p' "$work/page" | head -n 1)
  named=$(sed -n 's/^[^[]*\[\([^]]*(I)\)\].*$/\1/p' <<<"$instruction")
  button=$(sed -n 's/^Button: \(.*(&I)\)$/\1/p' "$work/page" | head -n 1)
  echo "  license page: \"$instruction\"; button \"$button\""
  [[ -n $named && ${button/&/} == "$named" ]] ||
    fail "the license page says to click [$named], its button says \"$button\""
  [[ $named == "我同意(I)" ]] || fail "the license page's button is \"$named\", not 我同意(I)"
}

# The installer's window, page by page as a user goes through it with Enter
# (the license agreed, the proposed mode and folder taken): its finish page
# offers to start Zinnow, checked, and Finish then starts the installed
# program, whose main window shows. The silent uninstaller removes it again.
check_finish_page() {
  echo "== The installer's pages, to the finish page"
  (timeout --kill-after=10 300 wine "$setup" </dev/null >/dev/null 2>&1) &
  program_pid=$!
  local window=''
  wait_for 60 eval 'window=$(find_window "$title 安装 ?"); [[ -n $window ]]' ||
    { fail "the installer showed no window"; return; }
  # Enter on each new page until the finish page shows (the install-mode
  # page is there only for an administrator; on the page that installs, the
  # buttons are disabled and Enter does nothing).
  local previous='' deadline=$((SECONDS + 240))
  while :; do
    run_wine "$work/window_texts.exe" "$title 安装 " 2>/dev/null | tr -d '\r' >"$work/page" || true
    grep -q -F "运行 " "$work/page" && break
    if [[ -s $work/page && $(<"$work/page") != "$previous" ]]; then
      previous=$(<"$work/page")
      timeout 10 xdotool mousemove --window "$window" 5 5
      timeout 10 xdotool key --clearmodifiers Return
    fi
    ((SECONDS < deadline)) || break
    sleep 0.5
  done
  if ! grep -q -F "运行 " "$work/page"; then
    fail "the installer reached no finish page that offers to run the program"
    sed 's/^/  page: /' "$work/page"
    return
  fi
  local run
  run=$(sed -n 's/^Button \[\(.\)\]: \(运行 .*\)$/[\1] \2/p' "$work/page")
  echo "  finish page: $run"
  [[ $run == "[x] 运行 $title(&R)" ]] || fail "the finish page offers \"$run\", not [x] 运行 $title(&R)"
  sleep 1
  timeout 20 import -window root "$artefacts/installer-finish.png" || fail "no screenshot"
  timeout 10 xdotool mousemove --window "$window" 5 5
  timeout 10 xdotool key --clearmodifiers Return
  local main=''
  wait_for 90 eval 'main=$(find_window "$caption"); [[ -n $main ]]' ||
    fail "Finish did not start the program"
  if [[ -n $main ]]; then
    echo "  started by the finish page: \"$caption\", X id $main, $(size_of "$main")"
    timeout 10 xdotool mousemove --window "$main" 200 120
    timeout 10 xdotool key --clearmodifiers alt+F4
    wait_for 30 eval '[[ -z $(find_window "$caption") ]]' || fail "the started program stayed"
  fi
  wait "$program_pid" || true
  program_pid=
  settle
  local root_key quiet uninstall
  for root_key in HKLM HKCU; do
    quiet=$(reg_value "$root_key" QuietUninstallString) || true
    [[ -n $quiet ]] || continue
    uninstall=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$quiet")
    read -r -a uninstall_args <<<"${quiet#"\"$uninstall\""}"
    run_wine "$uninstall" "${uninstall_args[@]}" || fail "the uninstaller failed"
    settle
  done
}

check_installer_window zh_CN.UTF-8 ""
check_installer_window en_US.UTF-8 -1252
# Under code page 1252 the license page is drawn as under 936, its heading,
# its instruction and its buttons (the license's text box, where a caret
# blinks, left out).
for band in 1024x300+0+0 1024x298+0+470; do
  convert "$artefacts/installer.png" -crop "$band" +repage "$work/band-936.png"
  convert "$artefacts/installer-1252.png" -crop "$band" +repage "$work/band-1252.png"
  differing=$(compare -metric AE "$work/band-936.png" "$work/band-1252.png" null: 2>&1) || true
  [[ $differing == 0 ]] ||
    fail "the license page under code page 1252 differs from 936's in $differing pixels ($band)"
done
check_mode CurrentUser HKCU "$local_app_data\\Programs" \
  "$app_data\\Microsoft\\Windows\\Start Menu\\Programs" HKLM
check_mode AllUsers HKLM "$program_files" \
  "$program_data\\Microsoft\\Windows\\Start Menu\\Programs" HKCU
check_finish_page

((failed == 0)) && echo "PASS: $(basename "$setup") installs, starts and uninstalls per user and for all users"
exit $failed
