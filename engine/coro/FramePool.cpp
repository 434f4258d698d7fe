#include "engine/coro/FramePool.h"

#include <bit>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SNIPER_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SNIPER_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SNIPER_POISON(p, n) ((void)(p), (void)(n))
#define SNIPER_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr int kMinShift = 6;   // 64-byte blocks
constexpr int kMaxShift = 14;  // 16 KiB; larger frames go straight to the heap
constexpr int kClasses = kMaxShift - kMinShift + 1;
// Blocks are cut from slabs of about this many bytes, one cache line apart and in address order,
// so that the frame loop walking a run of routines started together walks memory forward (one
// heap block each sits three lines apart once aligned).
constexpr size_t kSlabBytes = 4096;
constexpr size_t kLine = 64;
constexpr std::align_val_t kSlabAlign{kLine};

struct Block {
    Block* next;
};

// The first line of a slab, before its blocks.
struct SlabHeader {
    SlabHeader* next;
    size_t bytes;
};
static_assert(sizeof(SlabHeader) <= kLine);

int ClassOf(size_t size) {
    if (size <= (size_t{1} << kMinShift)) return 0;
    const int c = static_cast<int>(std::bit_width(size - 1)) - kMinShift;
    return c < kClasses ? c : -1;
}
size_t ClassSize(int c) {
    return size_t{1} << (kMinShift + c);
}

struct Pool {
    Block* free[kClasses] = {};
    SlabHeader* slabs = nullptr;
    FramePool::Stats stats;

    // Fills the class's empty free list from a new slab.
    void Refill(int c) {
        const size_t size = ClassSize(c);
        const size_t count = size >= kSlabBytes ? 1 : kSlabBytes / size;
        const size_t bytes = kLine + count * size;
        auto* slab = static_cast<SlabHeader*>(::operator new(bytes, kSlabAlign));
        slab->next = slabs;
        slab->bytes = bytes;
        slabs = slab;
        ++stats.heapAllocations;
        char* first = reinterpret_cast<char*>(slab) + kLine;
        // Last block first, so that the lowest address is handed out first.
        for (size_t i = count; i-- > 0;) {
            auto* block = reinterpret_cast<Block*>(first + i * size);
            block->next = free[c];
            free[c] = block;
            SNIPER_POISON(block, size);
        }
    }

    ~Pool() {
        // Frames still alive (a routine held past the thread's end) keep their slab.
        if (stats.inUse != 0) return;
        while (slabs != nullptr) {
            SlabHeader* next = slabs->next;
            SNIPER_UNPOISON(slabs, slabs->bytes);
            ::operator delete(slabs, kSlabAlign);
            slabs = next;
        }
    }
};

Pool& ThreadPool() {
    thread_local Pool pool;
    return pool;
}

}  // namespace

void* FramePool::Allocate(size_t size) {
    Pool& pool = ThreadPool();
    ++pool.stats.inUse;
    int c = ClassOf(size);
    if (c < 0) {
        ++pool.stats.heapAllocations;
        return ::operator new(size);
    }
    if (pool.free[c] == nullptr) pool.Refill(c);
    Block* b = pool.free[c];
    SNIPER_UNPOISON(b, ClassSize(c));
    pool.free[c] = b->next;
    return b;
}

void FramePool::Free(void* p, size_t size) {
    if (p == nullptr) return;
    Pool& pool = ThreadPool();
    --pool.stats.inUse;
    int c = ClassOf(size);
    if (c < 0) {
        ::operator delete(p);
        return;
    }
    Block* b = static_cast<Block*>(p);
    // Overwrites the dead frame's first bytes; must precede the poisoning.
    b->next = pool.free[c];
    pool.free[c] = b;
    // A stale handle resumed after its routine ended now trips the sanitizer instead of running
    // on a recycled frame.
    SNIPER_POISON(b, ClassSize(c));
}

FramePool::Stats FramePool::stats() {
    return ThreadPool().stats;
}

}  // namespace engine
