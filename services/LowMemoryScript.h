#pragma once

#include "engine/core/MonoBehaviour.h"
#include "services/MemoryAdvisor.h"

namespace NorvaneMediation {

// Keeps the memory state the ad routing reads, and answers the engine's low-memory warning.
class LowMemoryScript : public engine::MonoBehaviour {
public:
    MemoryAdvisor::MemoryState memorystate = MemoryAdvisor::MemoryState::OK;
    void CheckMemory();

protected:
    void Start() override;
};

}  // namespace NorvaneMediation
