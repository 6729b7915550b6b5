#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, through CTest, twice: with a
# Chinese locale (ANSI code page 936) and with an English one (code page
# 1252). Expects ./build-windows.sh to have built the programs.
#
# Usage: tests/windows/run.sh [CTEST_OPTION...]   e.g. -R FeedFiles
#
# Everything it makes stays in the build folder: the Wine prefix (wine/) and
# the locales (locale/, used through LOCPATH so that nothing is installed
# system-wide). Every Wine call runs under a timeout.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/packages.sh
source tests/windows/wine_font.sh
tools/ensure-packages.sh "${QARVEL_WINDOWS_PACKAGES[@]}"

build=$(realpath -m "${QARVEL_WINDOWS_BUILD_DIR:-build-windows}")
jobs=$(nproc)
export WINEPREFIX=$build/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LOCPATH=$build/locale

# hi_IN: a locale without an ANSI code page of its own, for which Wine's is
# UTF-8 (65001); the window test draws under it too.
for locale in zh_CN en_US hi_IN; do
  if [[ ! -f $LOCPATH/$locale.UTF-8/LC_CTYPE ]]; then
    mkdir -p "$LOCPATH"
    localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8"
  fi
done

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "== Making the Wine prefix $WINEPREFIX"
  LC_ALL=en_US.UTF-8 timeout 300 wineboot --init >/dev/null 2>&1
fi
# One Wine server for all the tests, ended however this script ends. Its
# services start here, away from CTest's pipes: a service started by a test
# would keep that test's output open, and CTest would wait for it.
timeout 30 wineserver --kill >/dev/null 2>&1 || true  # one left by an interrupted run
timeout 30 wineserver --persistent
trap 'timeout 30 wineserver --kill || true' EXIT
LC_ALL=en_US.UTF-8 timeout 120 wineboot </dev/null >/dev/null 2>&1
# Every time, so that a prefix made before the pin has it too.
pin_window_font || echo "run.sh: cannot pin the window font in $WINEPREFIX" >&2

# tests/e2e's scripts start the program directly, as only the Linux build
# can; their cases run here through run_case_wine.sh (qarvel_split_wine.*).
linux_only='^qarvel_split\.'

status=0
for run in "zh_CN.UTF-8 936" "en_US.UTF-8 1252"; do
  read -r locale code_page <<<"$run"
  echo "== Windows tests under Wine, LC_ALL=$locale (ANSI code page $code_page)"
  # A Wine process now and then dies at start-up before it runs any test
  # code; a test that fails for real fails its second try too.
  LC_ALL=$locale QARVEL_EXPECTED_ACP=$code_page \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 180 \
    --repeat until-pass:2 --exclude-regex "$linux_only" "$@" || status=1
done

# --- qarvel.exe in a real window under Wine and Xvfb (tests/windows/gui) ---
if [[ -f $build/bin/qarvel.exe ]]; then
  echo "== qarvel.exe in a window under Wine and Xvfb"
  timeout --kill-after=10 600 tests/windows/gui/window_wine.sh "$build" || status=1
fi
exit $status
