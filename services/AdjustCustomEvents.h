#pragma once

#include <string>
#include <vector>

namespace NorvaneMediation {

// Attribution event names and their tokens (settings of the attribution account).
struct AdjustCustomEvents {
    struct Events {
        std::string EventName;
        std::string TokkenID;
    };
    std::vector<Events> EventsNameAndTokkens;

    std::string GetValue(const std::string& Name) const;  // "N/A" when unknown
    void SetValue(const std::string& Name, const std::string& Value);
};

}  // namespace NorvaneMediation
