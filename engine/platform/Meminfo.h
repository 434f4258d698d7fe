#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/DeviceInfo.h"

namespace engine {

// Total and available memory from the text of /proc/meminfo ("MemTotal", "MemAvailable"; on
// kernels without the latter, free + buffers + page cache). Nothing when the text has no total.
std::optional<SystemMemoryInfo> ParseMeminfo(std::string_view text);
// This machine's figures now; zeros when they cannot be read.
SystemMemoryInfo ReadSystemMemory();

}  // namespace engine
