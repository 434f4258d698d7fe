#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The run's data folder (saved progress, device identifier, event log): `option` (--data-dir)
// when given, else $SNIPER_DATA_DIR, else $XDG_DATA_HOME/sniper, else ~/.local/share/sniper.
// Only resolves; nothing is created.
std::filesystem::path ResolveDataFolder(std::string_view option);

// Where the program keeps what it can always make again (what a check already found sound):
// $XDG_CACHE_HOME/sniper, else ~/.cache/sniper; empty when there is no home to put it in. Only
// resolves; nothing is created.
std::filesystem::path ResolveCacheFolder();

// Creates the folder and its parents when missing; false with the reason in `error` otherwise.
bool EnsureDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace engine
