// What a test reads back from the event log a run wrote: the lines of one source.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/platform/EventLog.h"

namespace testing_support {

// The lines of the log `file` from `source` (and `event`, when given), in the order written.
inline std::vector<nlohmann::json> EventLines(const std::filesystem::path& file,
                                              const std::string& source,
                                              const std::string& event = {}) {
    engine::content::ContentErrors errors;
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& line : engine::EventLog::ReadFile(file, errors))
        if (line.value("source", "") == source &&
            (event.empty() || line.value("event", "") == event))
            out.push_back(line);
    return out;
}

}  // namespace testing_support
