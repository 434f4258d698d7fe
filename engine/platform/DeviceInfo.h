#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The device's memory as the system reports it (total and currently available RAM).
struct SystemMemoryInfo {
    int64_t totalBytes = 0;
    int64_t availableBytes = 0;
};

// The managed runtime's heap: the most it may grow to, what it has reserved, and how much of
// that is unused. Used = total - free.
struct RuntimeHeapInfo {
    int64_t maxBytes = 0;
    int64_t totalBytes = 0;
    int64_t freeBytes = 0;
    int64_t usedBytes() const { return totalBytes - freeBytes; }
};

// What the device is: memory figures, platform API level, identifier, model. Main thread only.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual SystemMemoryInfo systemMemory() = 0;
    virtual RuntimeHeapInfo runtimeHeap() = 0;
    // Asks the runtime to collect unused memory (the answer to a low-memory warning).
    virtual void CollectUnusedMemory() = 0;
    virtual int apiLevel() const = 0;
    // Stable for one installation (here: one data folder).
    virtual const std::string& deviceUniqueIdentifier() const = 0;
    virtual std::string deviceModel() const = 0;
};

}  // namespace engine
