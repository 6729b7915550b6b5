# The native windows themselves, made by the backend and read back; included
# by gui/tests.cmake. Wine makes windows only on a display, so
# tests/windows/gui/window_wine.sh runs this on its Xvfb server rather than
# CTest.
add_executable(qarvel_gui_win32_tests ${CMAKE_CURRENT_LIST_DIR}/peers_test.cpp)
target_link_libraries(qarvel_gui_win32_tests PRIVATE qarvel_gui_fake GTest::gtest_main comctl32)
