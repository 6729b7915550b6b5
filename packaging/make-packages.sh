#!/usr/bin/env bash
# Makes the three packages of Qarvel into build-packages/:
#
#   qarvel_<version>_amd64.deb     cpack -G DEB in the Release build (build/)
#   qarvel-<version>-win64.zip     cpack -G ZIP in the Windows build (build-windows/)
#   qarvel-<version>-setup.exe     the Windows build's target qarvel_installer (makensis)
#
# Installs what is missing and brings both builds up to date first (making
# them if they are not there yet), so it works on a fresh clone.
#
# Usage: packaging/make-packages.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/ensure-packages.sh "${QARVEL_BUILD_PACKAGES[@]}" "${QARVEL_GUI_PACKAGES[@]}" \
  "${QARVEL_PACKAGING_PACKAGES[@]}"
jobs=$(nproc)
out=build-packages
mkdir -p "$out"

echo "== The Debian package, from the Release build"
# Configured again so that the build finds help2man when it came just now.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
rm -f build/packages/*.deb
(cd build && cpack -G DEB)

echo "== The Windows zip and installer, from the Windows build"
./build-windows.sh
rm -f build-windows/packages/*.zip build-windows/packages/*.exe
cmake --build build-windows --target qarvel_installer
(cd build-windows && cpack -G ZIP)

cp build/packages/"qarvel_${version}_amd64.deb" build-windows/packages/"qarvel-$version-win64.zip" \
  build-windows/packages/"qarvel-$version-setup.exe" "$out/"
echo "== Packages in $out/"
(cd "$out" && ls -l ./*.deb ./*.zip ./*.exe)
