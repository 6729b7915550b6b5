# Cross build for 64-bit Windows with Debian's mingw-w64 (POSIX threads flavour).
#
# Every program links its runtime statically (libgcc, libstdc++, winpthread),
# so each .exe runs on its own.
#
# Set QARVEL_THIRD_PARTY_PREFIX to a folder holding cross-built libraries
# (build-windows.sh puts libjpeg there) so that find_package() finds them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QARVEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QARVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QARVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QARVEL_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QARVEL_MINGW_TRIPLE})
if(QARVEL_THIRD_PARTY_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${QARVEL_THIRD_PARTY_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
