# The Windows programs' resources: MAINICON, the version record and the
# application manifest, linked into qarvel-split and, when it is built, qarvel.
#
# qarvel.rc is UTF-8 like every other source; windres gets it converted to
# code page 936, the code page its strings are in.
set(qarvel_rc_936 ${CMAKE_BINARY_DIR}/res/windows/qarvel-936.rc)
add_custom_command(
  OUTPUT ${qarvel_rc_936}
  COMMAND iconv -f UTF-8 -t CP936 ${CMAKE_CURRENT_LIST_DIR}/qarvel.rc -o ${qarvel_rc_936}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/qarvel.rc
  COMMENT "Converting qarvel.rc to code page 936"
  VERBATIM)
set_source_files_properties(${qarvel_rc_936} PROPERTIES OBJECT_DEPENDS
                              "${PROJECT_SOURCE_DIR}/res/qarvel.ico;${CMAKE_CURRENT_LIST_DIR}/qarvel.manifest")

add_library(qarvel_resources OBJECT ${qarvel_rc_936})
target_include_directories(qarvel_resources PRIVATE ${PROJECT_SOURCE_DIR}/res)
# windres takes none of the compilers' warning options.
set_property(TARGET qarvel_resources PROPERTY COMPILE_OPTIONS --codepage=936)

foreach(program qarvel-split qarvel qarvel_slow_files)
  if(TARGET ${program})
    target_link_libraries(${program} PRIVATE qarvel_resources)
  endif()
endforeach()
