#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The run's data folder (saved progress, device identifier, event log): `option` (--data-dir)
// when given, else $SNIPER_DATA_DIR, else $XDG_DATA_HOME/sniper, else ~/.local/share/sniper.
// Only resolves; nothing is created.
std::filesystem::path ResolveDataFolder(std::string_view option);

// Creates the folder and its parents when missing; false with the reason in `error` otherwise.
bool EnsureDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace engine
