# qarvel_gui_tests, the class library's display-free tests on the test
# backend, and the backend's own tests; tests/CMakeLists.txt includes this
# once the shared test support (tests/support) is defined.
add_executable(qarvel_gui_tests
  ${CMAKE_CURRENT_LIST_DIR}/application_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmap_scale_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/box_layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/box_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/box_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/density_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_uri_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_image_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_policy_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/label_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_bar_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/queue_look_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_argument_test.cpp
)
target_link_libraries(qarvel_gui_tests PRIVATE qarvel_gui_fake qarvel_test_support
                                               GTest::gtest_main)
target_compile_definitions(qarvel_gui_tests PRIVATE QARVEL_RES_DIR="${PROJECT_SOURCE_DIR}/res")
gtest_discover_tests(qarvel_gui_tests DISCOVERY_TIMEOUT 60)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/win32/tests.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/fltk/tests.cmake)
endif()
