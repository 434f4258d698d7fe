# The store, content and platform tools (`sniper prefs`, `sniper content check`) and the
# libraries the play command opens a run with.
target_link_libraries(sniper PRIVATE engine_storage engine_platform engine_content)
