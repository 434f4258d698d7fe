#include "engine/coro/FramePool.h"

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
// Pooled blocks start on a cache line, so that a frame's header and the routine's bookkeeping
// after it share one.
constexpr std::align_val_t kBlockAlign{64};

struct Block {
    Block* next;
};

int ClassOf(size_t size) {
    for (int c = 0; c < kClasses; ++c)
        if (size <= (size_t{1} << (kMinShift + c))) return c;
    return -1;
}
size_t ClassSize(int c) {
    return size_t{1} << (kMinShift + c);
}

struct Pool {
    Block* free[kClasses] = {};
    FramePool::Stats stats;
    ~Pool() {
        for (int c = 0; c < kClasses; ++c) {
            Block* b = free[c];
            while (b != nullptr) {
                SNIPER_UNPOISON(b, ClassSize(c));
                Block* next = b->next;
                ::operator delete(b, kBlockAlign);
                b = next;
            }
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
    if (Block* b = pool.free[c]) {
        SNIPER_UNPOISON(b, ClassSize(c));
        pool.free[c] = b->next;
        return b;
    }
    ++pool.stats.heapAllocations;
    return ::operator new(ClassSize(c), kBlockAlign);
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
