# Runs `sniper auto --hash` on a fresh data folder and compares the printed run hash with the
# pin (see RunHashPin.cmake). Arguments: SNIPER, PIN, SEED, DATA_DIR, PIN_FILE.
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(COMMAND ${SNIPER} --seed ${SEED} --data-dir ${DATA_DIR} auto --hash
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sniper auto exited with ${rc}:\n${out}\n${err}")
endif()
string(REGEX MATCH "run hash ([0-9a-f]+) \\(([0-9]+) frames\\)" found "${out}")
if(NOT found)
  message(FATAL_ERROR "sniper auto --hash printed no run hash:\n${out}\n${err}")
endif()
set(hash ${CMAKE_MATCH_1})
set(frames ${CMAKE_MATCH_2})
if(NOT hash STREQUAL PIN)
  message("The run:\n${out}${err}")
  message(FATAL_ERROR
          "The seeded run changed: pinned ${PIN}, this build gives ${hash} (${frames} frames).\n"
          "If gameplay changed on purpose, set SNIPER_RUN_HASH_PIN to ${hash} in ${PIN_FILE} and "
          "say why in the commit message. If only this preset differs, a build depends on "
          "something it must not (uninitialised values, unordered iteration, addresses).")
endif()
message(STATUS "run hash ${hash} (${frames} frames) matches the pin")
