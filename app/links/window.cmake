# The window front end (`sniper play --window`, `sniper screenshot`).
target_link_libraries(sniper PRIVATE sniper_window)
