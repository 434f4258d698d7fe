# `sniper balance` runs one program per seed, each read on a thread of its own.
find_package(Threads REQUIRED)
target_link_libraries(sniper PRIVATE Threads::Threads)
