#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest:
# the Release build, then the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/ensure-packages.sh "${QARVEL_BUILD_PACKAGES[@]}" "${QARVEL_GUI_PACKAGES[@]}" \
  "${QARVEL_GUI_TEST_PACKAGES[@]}"

jobs=$(nproc)

echo "== Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Sanitizer build and tests"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQARVEL_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# == Windows build and tests under Wine ======================================
# The mingw-w64 cross build (build-windows/) and its tests run under Wine,
# once under a Chinese and once under an English locale.
echo "== Windows build and tests under Wine"
./build-windows.sh
tests/windows/run.sh
