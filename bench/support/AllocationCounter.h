#pragma once

#include <cstdint>

namespace bench_support {

// Counts every global operator new of the calling thread (the program links a replacement).
uint64_t AllocationCount();

// Allocations made between construction and `count()`.
class AllocationWindow {
public:
    AllocationWindow() : start_(AllocationCount()) {}
    uint64_t count() const { return AllocationCount() - start_; }

private:
    uint64_t start_;
};

}  // namespace bench_support
