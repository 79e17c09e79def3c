# cmake -DBUILD=DIR -DPREFIX=DIR -P Stage.cmake: `cmake --install` of the build into PREFIX, quietly
# (the file list only on failure). The tests run what this stages.
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "staging the installation in ${PREFIX} failed:\n${out}${err}")
endif()
