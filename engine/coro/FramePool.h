#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Recycles coroutine frames by size class so that starting a routine in play does not touch the
// heap once the pool has seen that frame size. One pool per thread; frames are freed on the
// thread that made them (routines only run on the main thread).
class FramePool {
public:
    static void* Allocate(size_t size);
    static void Free(void* p, size_t size);

    struct Stats {
        uint64_t heapAllocations = 0;  // slabs and large frames taken from the heap so far
        uint64_t inUse = 0;            // frames currently alive
    };
    static Stats stats();
};

}  // namespace engine
