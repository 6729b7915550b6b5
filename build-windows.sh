#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 into build-windows/, the
# programs in build-windows/bin/. Installs what is missing first, then fetches
# Debian's libjpeg-turbo sources and builds libjpeg (6b API, library version
# 62) into build-windows/third_party/ once, and the Linux qarvel-split into
# build-windows/linux/ for the tests to compare with.
#
# apt-get source needs a deb-src entry. Only when apt knows no source package
# libjpeg-turbo does this script add one, and says so: a list in
# /etc/apt/sources.list.d/ (qarvel-deb-src.sources or .list) with the deb-src
# twin of each Debian archive that the system installs from, then one
# apt-get update. Otherwise it writes no list and updates nothing.
#
# Usage: ./build-windows.sh [CMAKE_OPTION...]   e.g. -DQARVEL_BUILD_GUI=OFF
# QARVEL_WINDOWS_BUILD_DIR chooses another build folder (build-windows-*).
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
source tools/script_lib.sh
source tools/packages.sh
tools/ensure-packages.sh "${QARVEL_WINDOWS_PACKAGES[@]}"

build=$(realpath -m "${QARVEL_WINDOWS_BUILD_DIR:-build-windows}")
third_party=$build/third_party
prefix=$third_party/install
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

# Whether apt knows libjpeg-turbo's source package (apt-cache showsrc says
# nothing, and succeeds, when it does not).
source_package_known() {
  apt-cache showsrc --only-source libjpeg-turbo 2>/dev/null | grep -x 'Package: libjpeg-turbo' >/dev/null
}

# A deb-src list for the same archive as the binary packages, so that
# `apt-get source` works; nothing when apt already knows the source package.
ensure_source_list() {
  source_package_known && return
  local list=/etc/apt/sources.list.d/qarvel-deb-src.sources
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      as_root tee "$list" >/dev/null
  else
    # One-line lists: every "deb" entry again as "deb-src".
    list=/etc/apt/sources.list.d/qarvel-deb-src.list
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list | as_root tee "$list" >/dev/null
  fi
  echo "build-windows.sh: added $list (deb-src for Debian's archives) for apt-get source" \
    "libjpeg-turbo; apt-get update" >&2
  as_root apt-get update -qq
}

# Debian's libjpeg-turbo, unpacked with its patches into $third_party/src.
fetch_libjpeg_sources() {
  local src=$third_party/src
  if ! compgen -G "$src/libjpeg-turbo-*/CMakeLists.txt" >/dev/null; then
    ensure_source_list
    rm -rf "$src" && mkdir -p "$src"
    (cd "$src" && apt-get source -qq libjpeg-turbo 2>&1 | grep -v "unsandboxed as root" >&2 || true)
  fi
  compgen -G "$src/libjpeg-turbo-*/CMakeLists.txt" | head -n 1 | xargs dirname
}

build_libjpeg() {
  [[ -f $prefix/include/jpeglib.h && -f $prefix/lib/libjpeg.a ]] && return
  local source
  source=$(fetch_libjpeg_sources)
  echo "== libjpeg from $(basename "$source") (6b API, static)"
  # Without nasm there is no SIMD code: plain C is ample for one small logo.
  cmake -S "$source" -B "$third_party/libjpeg-build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF \
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF >/dev/null
  cmake --build "$third_party/libjpeg-build" -j "$jobs" --target jpeg-static
  # Only the library and its four headers: the command-line tools are not needed.
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$source"/{jpeglib.h,jerror.h,jmorecfg.h} "$third_party/libjpeg-build/jconfig.h" \
    "$prefix/include/"
  cp "$third_party/libjpeg-build/libjpeg.a" "$prefix/lib/"
}

# CLI11 and nlohmann-json are header-only: their Debian config files and
# headers, seen from the cross build's root without /usr/include (whose glibc
# headers must stay out). link_header_only HEADER_FOLDER CONFIG_FOLDER
link_header_only() {
  mkdir -p "$prefix/include" "$prefix/share/cmake/$2"
  ln -sfn "/usr/include/$1" "$prefix/include/$1"
  for file in "/usr/share/cmake/$2"/*.cmake; do
    ln -sf "$file" "$prefix/share/cmake/$2/"
  done
}

# The Linux qarvel-split and feed generator, built here too: the Windows
# tests compare the part files of both programs byte for byte.
build_linux_tools() {
  echo "== Linux qarvel-split for the comparison in $build/linux"
  cmake -S . -B "$build/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQARVEL_BUILD_TESTS=OFF \
    -DQARVEL_BUILD_GUI=OFF -DQARVEL_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build/linux" -j "$jobs" --target qarvel-split make_feed
}

build_libjpeg
link_header_only CLI CLI11
link_header_only nlohmann nlohmann_json
build_linux_tools

echo "== Windows build in $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQARVEL_THIRD_PARTY_PREFIX="$prefix" \
  -DQARVEL_BUILD_GUI=ON -DQARVEL_BUILD_BENCH=OFF -DQARVEL_LINUX_TOOLS="$build/linux/bin" \
  "$@" >/dev/null
cmake --build "$build" -j "$jobs"
