#pragma once

#include <vector>

namespace engine {

// A value that changes at given moments of unscaled time (seconds since the run started): each
// entry holds from its `at` until the next entry's. Entries are in time order.
template <class T>
class TimeScript {
public:
    struct Entry {
        double at;
        T value;
    };
    std::vector<Entry> entries;

    bool empty() const { return entries.empty(); }
    // The value at time `t`; `initial` before the first entry. Frame clocks sum to a hair under
    // the whole second, so an entry counts from a microsecond before its time.
    const T& At(double t, const T& initial) const {
        const T* v = &initial;
        for (const Entry& e : entries) {
            if (e.at > t + 1e-6) break;
            v = &e.value;
        }
        return *v;
    }
};

}  // namespace engine
