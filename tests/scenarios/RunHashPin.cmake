# The determinism pin: a seeded bot run of the shipped missions (what `sniper auto` plays, the
# city map's three missions) must print the same run hash, a hash of its mission lines, its
# frame count and the store's final entries, in every preset (debug, release, asan). The test
# runs the game program itself, so it is registered whether or not the unit tests are built.
#
# To update the pin after a deliberate change of gameplay: run the test (`ctest -R run_hash_pin
# --output-on-failure` in any build folder), which prints the new value, or run
#   build/debug/app/sniper --seed 1 --data-dir "$(mktemp -d)" auto --hash
# and copy the printed hash below. Give the reason in the commit message. Never update it to make
# two presets agree: a difference between builds is a fault to find.
set(SNIPER_RUN_HASH_PIN "c3290b27c1d0c68f")
set(SNIPER_RUN_HASH_SEED 1)

add_test(NAME run_hash_pin
         COMMAND ${CMAKE_COMMAND} -DSNIPER=$<TARGET_FILE:sniper> -DPIN=${SNIPER_RUN_HASH_PIN}
                 -DSEED=${SNIPER_RUN_HASH_SEED} -DDATA_DIR=${CMAKE_BINARY_DIR}/run_hash_pin_data
                 -DPIN_FILE=${CMAKE_CURRENT_LIST_FILE} -P
                 ${CMAKE_CURRENT_LIST_DIR}/CheckRunHash.cmake)
set_tests_properties(run_hash_pin PROPERTIES LABELS determinism TIMEOUT 600)
