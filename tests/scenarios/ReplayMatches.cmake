# A recorded bot mission (menu, Play, the walk, aiming, firing, the win screen, Next) replays to
# the game hash its run printed. Like the pin it plays the program itself, so every preset
# (debug, release, asan) checks it: a build whose replay drifts from its own recording is a fault.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME replay_matches_recording
           COMMAND ${CMAKE_COMMAND} -DSNIPER=$<TARGET_FILE:sniper>
                   -DDATA_DIR=${CMAKE_BINARY_DIR}/replay_matches_data -P
                   ${CMAKE_CURRENT_LIST_DIR}/ReplayMatches.cmake)
  set_tests_properties(replay_matches_recording PROPERTIES LABELS determinism TIMEOUT 600)
  return()
endif()

file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(COMMAND ${SNIPER} --seed 4 --data-dir ${DATA_DIR}/data auto --missions 1 --hash
                        --record ${DATA_DIR}/mission.rec
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sniper auto --record exited with ${rc}:\n${out}\n${err}")
endif()
string(REGEX MATCH "game hash ([0-9a-f]+)" found "${out}")
set(recorded ${CMAKE_MATCH_1})
execute_process(COMMAND ${SNIPER} replay ${DATA_DIR}/mission.rec
                OUTPUT_VARIABLE replay ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCH "game hash ([0-9a-f]+)" found "${replay}")
if(NOT rc EQUAL 0 OR NOT CMAKE_MATCH_1 STREQUAL recorded)
  message(FATAL_ERROR "the recording (game hash ${recorded}) replays otherwise (exit ${rc}):\n"
                      "${replay}\n${err}")
endif()
message(STATUS "the recorded mission replays to game hash ${recorded}")
