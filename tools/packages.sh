# The Debian packages each part of the build needs; sourced by the scripts.
# shellcheck shell=bash
#
# One row per need: the list it belongs to, its packages, and what for. The
# scripts read the lists as QARVEL_BUILD_PACKAGES, QARVEL_GUI_PACKAGES and so
# on.
qarvel_package_table='
BUILD     | g++ cmake ninja-build pkg-config           | the compiler and the build
BUILD     | libgtest-dev libgmock-dev libbenchmark-dev | the tests and the benchmarks
BUILD     | libcli11-dev                               | the options of qarvel-split
BUILD     | nlohmann-json3-dev                         | the JSON report of qarvel-split
BUILD     | python3                                    | the tests read reports and XML back
GUI       | libfltk1.3-dev libjpeg62-turbo-dev         | the window and its logo
GUI       | fonts-wqy-microhei xdg-utils               | the Chinese texts; opening folders
GUI       | libx11-dev libxtst-dev                     | Xlib; XTest for the window benchmark
GUI       | libpng-dev                                 | PNG files: the art script, the screenshots
GUI       | libstb-dev                                 | the logo scaled to the density (stb)
GUI_TEST  | xvfb xdotool x11-utils imagemagick         | driving and looking at the window
GUI_TEST  | openbox                                    | a window manager, as a desktop has one
WINDOWS   | g++-mingw-w64-x86-64-posix                 | the cross compiler
WINDOWS   | binutils-mingw-w64-x86-64                  | its linker and tools
WINDOWS   | googletest                                 | GoogleTest built from its sources
WINDOWS   | dpkg-dev xz-utils                          | unpacking the libjpeg-turbo sources
WINDOWS   | wine wine64 locales                        | the tests under Wine, in two locales
WINDOWS   | g++ cmake ninja-build libcli11-dev         | the Linux qarvel-split to compare with
WINDOWS   | nlohmann-json3-dev                         | the JSON report, header-only, both builds
WINDOWS   | python3                                    | the tests read reports back
WINDOWS   | libstb-dev                                 | the logo scaled (stb, header-only)
FUZZ      | clang libclang-rt-14-dev                   | libFuzzer and the sanitizers
PACKAGING | help2man                                   | the man pages of both programs, from their --help
PACKAGING | file dpkg-dev lintian                      | dependencies and checks of the .deb
PACKAGING | nsis                                       | the Windows installer
PACKAGING | unzip man-db bsdextrautils                 | what the package tests unpack and read with
PACKAGING | desktop-file-utils                         | checking the desktop entry
PACKAGING | libglib2.0-bin shared-mime-info            | which program a desktop opens a feed with
'
# The installer's test also needs the WINDOWS and GUI_TEST lists.

QARVEL_BUILD_PACKAGES=() QARVEL_GUI_PACKAGES=() QARVEL_GUI_TEST_PACKAGES=()
QARVEL_WINDOWS_PACKAGES=() QARVEL_FUZZ_PACKAGES=() QARVEL_PACKAGING_PACKAGES=()
while IFS='|' read -r qarvel_list qarvel_names _; do
  [[ -n ${qarvel_list// /} ]] || continue
  declare -n qarvel_target="QARVEL_${qarvel_list// /}_PACKAGES"
  read -r -a qarvel_row <<<"$qarvel_names"
  qarvel_target+=("${qarvel_row[@]}")
  unset -n qarvel_target
done <<<"$qarvel_package_table"
unset qarvel_package_table qarvel_list qarvel_names qarvel_row
