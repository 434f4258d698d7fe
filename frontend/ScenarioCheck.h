#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace frontend {

// A scenario that cannot be run: which step (-1: the scenario itself), which field, why.
struct BadScenario {
    int step = -1;
    std::string field;
    std::string reason;
    std::string Message(const std::string& source) const {
        std::string where = source;
        if (step >= 0) where += ": step " + std::to_string(step);
        if (!field.empty()) where += ": field '" + field + "'";
        return where + ": " + reason;
    }
};

// Checks a scenario before anything of it runs: its fields, each step's kind and fields, how
// deep it nests. Throws BadScenario naming the first problem.
void CheckScenario(const nlohmann::json& scenario);

}  // namespace frontend
