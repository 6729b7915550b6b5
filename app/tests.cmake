# qarvel_app_tests, the start sequence and the start-up failure report on the
# test backend; tests/CMakeLists.txt includes this once the shared test
# support (tests/support) is defined.
add_executable(qarvel_app_tests
  ${CMAKE_CURRENT_LIST_DIR}/start_arguments_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/start_sequence_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup_failure_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup_report_test.cpp
)
target_link_libraries(qarvel_app_tests PRIVATE qarvel_app qarvel_gui_fake GTest::gtest_main)
target_compile_definitions(qarvel_app_tests PRIVATE QARVEL_VERSION="${PROJECT_VERSION}")
gtest_discover_tests(qarvel_app_tests DISCOVERY_TIMEOUT 60)
if(WIN32)
  # The window program with slow part files, for tests/windows/gui/window_wine.sh.
  add_executable(qarvel_slow_files ${PROJECT_SOURCE_DIR}/tests/windows/gui/slow_files_main.cpp)
  target_link_libraries(qarvel_slow_files PRIVATE qarvel_app)
  set_target_properties(qarvel_slow_files PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                                                     WIN32_EXECUTABLE TRUE)
endif()
