# The FLTK backend's own tests, included by gui/tests.cmake: its primitives
# on a private Xvfb server (tests/gui's), so they run with the window tests.
find_package(X11 REQUIRED)
add_executable(qarvel_gui_fltk_tests ${CMAKE_CURRENT_LIST_DIR}/backend_test.cpp)
target_link_libraries(qarvel_gui_fltk_tests PRIVATE qarvel_gui qarvel_x_session X11::X11
                                                    X11::Xtst GTest::gtest_main)
# Under the sanitizers the leak check at exit would count fontconfig's
# process-long caches, as for the window program.
gtest_discover_tests(qarvel_gui_fltk_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS window
                     ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/gui/lsan.supp")
