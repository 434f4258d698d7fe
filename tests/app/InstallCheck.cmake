# `cmake --install` into a fresh prefix, then the installed program must find its content there
# (not the source tree's) and play a mission from it, as a user who installed it would.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code}): ${err}")
endif()
foreach(f bin/sniper share/sniper/content/missions.json)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install left out ${f}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SNIPER_CONTENT_DIR --unset=SNIPER_DATA_DIR
                        ${PREFIX}/bin/sniper content check
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out MATCHES "${PREFIX}/share/sniper/content: 0 errors")
  message(FATAL_ERROR "the installed program did not check its own content (${code}):\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SNIPER_CONTENT_DIR --unset=SNIPER_DATA_DIR
                        ${PREFIX}/bin/sniper --data-dir ${PREFIX}/data auto --missions 1
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out MATCHES "mission won")
  message(FATAL_ERROR "the installed program could not play (${code}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
