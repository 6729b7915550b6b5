# cli_tests, qarvel-split's options, its terminal bar and its run in process
# on the in-memory file operations; tests/CMakeLists.txt includes this once the
# shared test support (tests/support) is defined.
# The JSON report is read back with the library that writes it.
find_package(nlohmann_json 3 CONFIG REQUIRED)
add_executable(cli_tests
  ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/split_command_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_progress_test.cpp
)
target_link_libraries(cli_tests PRIVATE qarvel_cli qarvel_run_model nlohmann_json::nlohmann_json
                                        GTest::gtest_main)
target_compile_definitions(cli_tests PRIVATE QARVEL_VERSION="${PROJECT_VERSION}")
gtest_discover_tests(cli_tests DISCOVERY_TIMEOUT 60)
