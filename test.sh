#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# ctest, in four stages:
#
#   linux     the Release build and its tests
#   sanitize  the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
#             the splitting core's tests under ThreadSanitizer, then the splitting
#             core's fuzz target (clang, libFuzzer) for a minute
#   windows   the mingw-w64 cross build and its tests under Wine
#   packages  the Debian package, the Windows zip and installer (made from the
#             Release and Windows builds, built first where missing) and their
#             tests, the installer's under Wine
#
#   ./test.sh               all stages, in that order
#   ./test.sh STAGE...      only those, e.g. ./test.sh linux
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh

jobs=$(nproc)
all_stages=(linux sanitize windows packages)
stages=("$@")
((${#stages[@]} > 0)) || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
  [[ " ${all_stages[*]} " == *" $stage "* ]] || {
    echo "test.sh: unknown stage '$stage' (stages: ${all_stages[*]})" >&2
    exit 2
  }
done

linux_packages() {
  tools/ensure-packages.sh "${QARVEL_BUILD_PACKAGES[@]}" "${QARVEL_GUI_PACKAGES[@]}" \
    "${QARVEL_GUI_TEST_PACKAGES[@]}"
}

stage_linux() {
  echo "== Release build and tests"
  linux_packages
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$jobs"
  ctest --test-dir build --output-on-failure -j "$jobs"
}

stage_sanitize() {
  echo "== Sanitizer build and tests"
  linux_packages
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQARVEL_SANITIZE=ON >/dev/null
  cmake --build build-sanitize -j "$jobs"
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

  # The run scans, counts and writes on threads of its own: its tests (label
  # "run") once more, under ThreadSanitizer.
  echo "== The splitting core's tests under ThreadSanitizer"
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQARVEL_TSAN=ON \
    -DQARVEL_BUILD_GUI=OFF -DQARVEL_BUILD_BENCH=OFF >/dev/null
  cmake --build build-tsan -j "$jobs" --target split_tests
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L '^run$'

  echo "== Fuzzing the splitting core"
  tools/ensure-packages.sh "${QARVEL_FUZZ_PACKAGES[@]}"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DQARVEL_FUZZ=ON -DQARVEL_FUZZ_SECONDS=60 >/dev/null
  cmake --build build-fuzz -j "$jobs"
  ctest --test-dir build-fuzz --output-on-failure
}

# The Windows programs run under Wine, once under a Chinese and once under an
# English locale.
stage_windows() {
  echo "== Windows build and tests under Wine"
  ./build-windows.sh
  tests/windows/run.sh
}

stage_packages() {
  echo "== Packages and their tests"
  packaging/make-packages.sh
  tools/ensure-packages.sh "${QARVEL_PACKAGING_PACKAGES[@]}" "${QARVEL_WINDOWS_PACKAGES[@]}" \
    "${QARVEL_GUI_TEST_PACKAGES[@]}"
  cmake -S packaging/tests -B build-packages/tests -DQARVEL_PACKAGES=build-packages >/dev/null
  ctest --test-dir build-packages/tests --output-on-failure -j "$jobs"
}

for stage in "${stages[@]}"; do
  "stage_$stage"
done
