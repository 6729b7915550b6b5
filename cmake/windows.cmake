# The Windows build's settings, included by the top-level CMakeLists.txt right
# after project() when building for Windows (the mingw-w64 cross build).
#
# - Sources are UTF-8, and so are the narrow string literals: the program holds
#   its texts and paths in UTF-8 on both builds and turns them into UTF-16 at
#   the system's wide calls, whatever the system's ANSI code page.
# - UNICODE: the system's macros and generic names are the wide ones.
# - Programs go to bin/ of the build folder.
# - Tests run under Wine through wine-run.sh; GoogleTest lists a program's
#   tests when CTest runs, so that the Wine prefix and locale that the test run
#   chooses apply to the listing as well.
# - GoogleTest is built from Debian's sources (cmake/googletest-from-source).
# - libjpeg (6b API, library version 62) is found, cross-built into
#   QARVEL_THIRD_PARTY_PREFIX by build-windows.sh.
include_guard(GLOBAL)

enable_language(RC)

set(QARVEL_CHARSET_OPTIONS
    $<$<COMPILE_LANGUAGE:C,CXX>:-finput-charset=UTF-8$<SEMICOLON>-fexec-charset=UTF-8>)
add_compile_options(${QARVEL_CHARSET_OPTIONS})
add_compile_definitions(UNICODE _UNICODE)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/googletest-from-source)

find_package(JPEG REQUIRED)
if(NOT JPEG_VERSION EQUAL 62)
  message(FATAL_ERROR "libjpeg ${JPEG_VERSION} found in ${JPEG_INCLUDE_DIRS}; the Windows build "
                      "needs library version 62 (the 6b API)")
endif()
