# qarvel_ui_tests, the main window's display-free tests; tests/CMakeLists.txt
# includes this once the shared test support (tests/support) is defined.
add_executable(qarvel_ui_tests
  ${CMAKE_CURRENT_LIST_DIR}/QarvelMain_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logo_format_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_scale_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_message_test.cpp
)
target_link_libraries(qarvel_ui_tests PRIVATE qarvel_ui qarvel_gui_fake qarvel_run_model
                                              qarvel_test_support GTest::gtest_main)
target_compile_definitions(qarvel_ui_tests PRIVATE QARVEL_RES_DIR="${PROJECT_SOURCE_DIR}/res")
gtest_discover_tests(qarvel_ui_tests DISCOVERY_TIMEOUT 60)
