# Runs make_art into a scratch folder and fails unless it makes the bytes of
# the art committed in res/.
#   cmake -DMAKE_ART=path -DRES=res-folder -DOUT=scratch -P check_art.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${MAKE_ART}" "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make_art failed: ${result}")
endif()
set(names qarvel_logo.jpg qarvel.ico)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND names icons/${size}x${size}/qarvel.png)
endforeach()
foreach(name IN LISTS names)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}" "${RES}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "res/${name} is not what make_art makes")
  endif()
endforeach()
