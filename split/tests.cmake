# split_tests, the splitting core's unit tests; tests/CMakeLists.txt includes
# this once the shared test support (tests/support) is defined.
add_executable(split_tests
  ${CMAKE_CURRENT_LIST_DIR}/feed_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_report_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_list_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_scan_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_measure_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/part_file_name_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/part_writers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_findings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_threads_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splitting_run_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_blocks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_scan_test.cpp
)
if(WIN32)
  target_sources(split_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/feed_files_win32_test.cpp)
else()
  target_sources(split_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/feed_files_posix_test.cpp)
endif()
target_link_libraries(split_tests PRIVATE qarvel_split qarvel_run_model qarvel_test_support
                                          GTest::gtest_main)
gtest_discover_tests(split_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS run)
