# find_package(GTest) for the cross build: Debian ships GoogleTest as sources
# (libgtest-dev, /usr/src/googletest), so they are built here with the
# project's own compiler. Gives the same targets as the installed package:
# GTest::gtest, GTest::gtest_main, GTest::gmock, GTest::gmock_main.
include_guard(GLOBAL)

set(QARVEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${QARVEL_GOOGLETEST_SOURCE}/CMakeLists.txt)
  set(GTest_FOUND FALSE)
  set(GTest_NOT_FOUND_MESSAGE "no GoogleTest sources in ${QARVEL_GOOGLETEST_SOURCE}")
  return()
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${QARVEL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/third_party/googletest
                 EXCLUDE_FROM_ALL SYSTEM)
# GoogleTest keeps the compiler's default execution charset: its strings are
# ASCII, and gtest.cc includes libstdc++'s <chrono>, whose C++20 unit names
# hold a micro sign that code page 936 lacks.
foreach(target gtest gtest_main gmock gmock_main)
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(options AND QARVEL_CHARSET_OPTIONS)
    list(REMOVE_ITEM options "${QARVEL_CHARSET_OPTIONS}")
    set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS "${options}")
  endif()
endforeach()
set(GTest_FOUND TRUE)
