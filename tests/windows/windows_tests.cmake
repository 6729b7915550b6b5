# The Windows-only tests, run under Wine like every test of this build.
# Included by cmake/qarvel-windows.cmake at the end of the top-level
# CMakeLists.txt.
add_executable(windows_tests
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_code_page_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texts_test.cpp
)
target_link_libraries(windows_tests PRIVATE qarvel_split qarvel_test_support JPEG::JPEG
                                            GTest::gtest_main)
gtest_discover_tests(windows_tests DISCOVERY_TIMEOUT 60
                     PROPERTIES ENVIRONMENT "QARVEL_PROGRAM=$<TARGET_FILE:qarvel-split>")
add_dependencies(windows_tests qarvel-split)

# Every program runs on its own: it imports no DLL of the compiler's runtime.
add_test(NAME windows_programs_import_only_system_dlls
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-imports.sh $<TARGET_FILE:qarvel-split>
                 $<TARGET_FILE:windows_tests>)

# qarvel-split.exe on the Linux build's end-to-end cases, through Wine with
# Z:\ paths; the part files must be the very bytes that the Linux build writes.
set(qarvel_e2e_cases ${PROJECT_SOURCE_DIR}/tests/e2e/cases)
file(GLOB qarvel_e2e_case_dirs LIST_DIRECTORIES true ${qarvel_e2e_cases}/*)
foreach(case_dir ${qarvel_e2e_case_dirs})
  get_filename_component(case_name ${case_dir} NAME)
  add_test(NAME qarvel_split_wine.${case_name}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_case_wine.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                   $<TARGET_FILE:qarvel-split> ${case_dir})
endforeach()
add_test(NAME qarvel_split_wine.system-code-page
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_case_wine.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:qarvel-split> --system-code-page ${qarvel_e2e_cases})
set_tests_properties(qarvel_split_wine.system-code-page PROPERTIES SKIP_RETURN_CODE 77)

# Against the Linux build's own qarvel-split, when build-windows.sh gives it.
if(QARVEL_LINUX_TOOLS)
  add_test(NAME qarvel_split_wine.same_as_linux
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/same_as_linux.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                   $<TARGET_FILE:qarvel-split> ${QARVEL_LINUX_TOOLS})
endif()
