#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The device identifier of a data folder: 32 lowercase hex digits, made once and kept in
// `folder`/device-id. Without a folder (empty path) a new one is made for this run only. A file
// that cannot be read or holds something else is replaced, with a warning in the log.
std::string LoadOrCreateDeviceId(const std::filesystem::path& folder);

}  // namespace engine
