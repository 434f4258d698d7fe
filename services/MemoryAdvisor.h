#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"

namespace NorvaneMediation {

// Takes its thresholds from the remote values once they are applied. The memory states it
// computes from them arrive with the connectivity and memory watch; until then it keeps the
// thresholds and does nothing else.
class MemoryAdvisor : public engine::MonoBehaviour {
public:
    std::string Thresholds;  // "0.1,256,0.12,512" as remote configuration sends it
    virtual void SetThresholds(const std::string& values) { Thresholds = values; }
    virtual void RecomputeMemoryState() {}
};

}  // namespace NorvaneMediation
