#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/MonoBehaviour.h"

namespace NorvaneMediation {

// Classifies the device's memory from the app's heap and the free RAM, on demand: before every
// rewarded or interstitial request and once after the remote values.
class MemoryAdvisor : public engine::MonoBehaviour {
public:
    enum class MemoryState { OK = 0, ApproachingLimit = 1, Critical = 2 };
    static const char* MemoryStateName(MemoryState state);

    double criticalHeap = 0.2;  // free share of the heap
    int64_t criticalRamMB = 400;
    double nearCriticalHeap = 0.3;
    int64_t nearCriticalRamMB = 2500;
    int64_t avlRamMb = 1500;  // last measured free RAM
    MemoryState memoryState = MemoryState::OK;
    int sdkVer = -1;  // platform API level, read on first use

    using Listener = std::function<void(MemoryState state, int64_t availableRamBytes)>;
    static inline Listener onMemoryStateChanged;
    static void AddOnMemoryStateChanged(Listener listener) {
        onMemoryStateChanged = std::move(listener);
    }
    static void RemoveOnMemoryStateChanged() { onMemoryStateChanged = nullptr; }

    // Thresholds from the facade's MEMORY_ADVISOR_VALUES; a field that does not parse keeps its
    // value and is logged, the others are still read.
    void assignValues();
    void calculateForAndroid();
    void CalculateMemoryState() { calculateForAndroid(); }
    MemoryState GetMemoryState(bool recalculate);
    int64_t AvailableRamMb();
    void OnFirebaseValuesFetched();
    void GC() {}
};

}  // namespace NorvaneMediation
