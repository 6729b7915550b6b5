# The FLTK backend's own tests, included by gui/tests.cmake.
add_executable(qarvel_gui_fltk_tests ${CMAKE_CURRENT_LIST_DIR}/shell_test.cpp)
target_link_libraries(qarvel_gui_fltk_tests PRIVATE qarvel_gui GTest::gtest_main)
gtest_discover_tests(qarvel_gui_fltk_tests DISCOVERY_TIMEOUT 60)
