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
set(GTest_FOUND TRUE)
