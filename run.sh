#!/usr/bin/env bash
# Installs what is missing, builds Qarvel in Release and runs it.
#
#   ./run.sh            opens the window (with no display: splits a sample feed)
#   ./run.sh FEED.xml   splits FEED.xml with the command-line splitter
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/tools/packages.sh"
"$root/tools/ensure-packages.sh" "${QARVEL_BUILD_PACKAGES[@]}" "${QARVEL_GUI_PACKAGES[@]}"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)" >/dev/null
bin="$root/build/bin"

if (($# > 0)); then
  exec "$bin/qarvel-split" "$@"
fi

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x "$bin/qarvel" ]]; then
  exec "$bin/qarvel"
fi

echo "No display to open the window on: splitting a sample feed instead."
work=$(mktemp -d "${TMPDIR:-/tmp}/qarvel-sample.XXXXXX")
"$bin/make_feed" "$work/feed.xml" 1
echo "Sample feed: $work/feed.xml ($(wc -l <"$work/feed.xml") lines)"
"$bin/qarvel-split" "$work/feed.xml" || true
echo "Written:"
ls -l "$work"
