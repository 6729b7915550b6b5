# The Debian packages each part of the build needs; sourced by the scripts.
# shellcheck shell=bash
QARVEL_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev
  libbenchmark-dev libcli11-dev)
QARVEL_GUI_PACKAGES=(libfltk1.3-dev libjpeg62-turbo-dev fonts-wqy-microhei xdg-utils)
QARVEL_GUI_TEST_PACKAGES=(xvfb xdotool x11-utils imagemagick)
# The Windows cross build (build-windows.sh) and its tests under Wine
# (tests/windows/run.sh): mingw-w64, GoogleTest's sources, the tools that
# fetch and unpack Debian's libjpeg-turbo sources, Wine and the locales, and
# what the Linux qarvel-split that the tests compare with needs.
QARVEL_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 g++ cmake ninja-build
  googletest libcli11-dev dpkg-dev xz-utils wine wine64 locales)
# The window program links Xlib itself (its boxes and the window tests use it);
# the window benchmark clicks through the XTest extension.
QARVEL_GUI_PACKAGES+=(libx11-dev libxtst-dev)
# The art script and the window tests' screenshots write PNG files with libpng.
QARVEL_GUI_PACKAGES+=(libpng-dev)
# The fuzz build of the splitting core: clang with libFuzzer and the sanitizers.
QARVEL_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The packages (packaging/make-packages.sh) and their tests: help2man for
# qarvel-split's man page, file and dpkg-shlibdeps for cpack's Debian
# package, lintian, makensis for the Windows installer, and what the tests
# unpack and read with. The installer's test also needs the Windows and the
# window-test packages above.
QARVEL_PACKAGING_PACKAGES=(help2man file dpkg-dev lintian nsis unzip man-db bsdextrautils)
# desktop-file-validate checks the desktop entry.
QARVEL_PACKAGING_PACKAGES+=(desktop-file-utils)
# Some window tests run under a window manager (openbox), as a desktop has one.
QARVEL_GUI_TEST_PACKAGES+=(openbox)
