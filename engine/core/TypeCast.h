#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

// dynamic_cast for the engine's hot lookups (GetComponent, GetSystem, FindObjectOfType): the
// same question is asked every frame of a handful of types, and the runtime's answer walks the
// class graph comparing type names as strings. Whether an object of dynamic type D converts to
// T, and by which pointer adjustment, depends on D alone, so each T remembers the answers for
// the dynamic types it met (keyed by their type_info's address, which is unique per type).
// A type met for the first time, or one pushed out of the small table, asks the runtime.
template <class To, class From>
To* TypeCast(From* p) {
    static_assert(std::is_polymorphic_v<From>, "TypeCast needs a polymorphic source type");
    using Target = std::remove_cv_t<To>;
    using Source = std::remove_cv_t<From>;
    if constexpr (std::is_base_of_v<Target, Source>) {
        return p;
    } else {
        if (p == nullptr) return nullptr;
        constexpr std::ptrdiff_t kNo = PTRDIFF_MIN;
        struct Entry {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;
        };
        constexpr size_t kSlots = 64;  // a power of two
        constexpr size_t kProbe = 8;
        // Per thread: worlds live on one thread each, and the table is written on a miss. It
        // lives on the heap: a kilobyte of static thread storage per target type added up to
        // more than the 64 KiB stack a sound driver's thread gets, which then cannot start.
        thread_local std::unique_ptr<Entry[]> owned;
        if (!owned) owned = std::make_unique<Entry[]>(kSlots);
        Entry* const table = owned.get();
        const std::type_info* type = &typeid(*p);
        const size_t home = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (kSlots - 1);
        for (size_t i = 0; i < kProbe; ++i) {
            const Entry& e = table[(home + i) & (kSlots - 1)];
            if (e.type == type) {
                if (e.offset == kNo) return nullptr;
                using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
                return reinterpret_cast<To*>(reinterpret_cast<Byte*>(p) + e.offset);
            }
            if (e.type == nullptr) break;
        }
        To* result = dynamic_cast<To*>(p);
        std::ptrdiff_t offset = kNo;
        if (result != nullptr)
            offset = reinterpret_cast<const char*>(result) - reinterpret_cast<const char*>(p);
        size_t slot = home;
        for (size_t i = 0; i < kProbe; ++i) {
            const size_t s = (home + i) & (kSlots - 1);
            if (table[s].type == nullptr) {
                slot = s;
                break;
            }
        }
        table[slot] = Entry{type, offset};
        return result;
    }
}

}  // namespace engine
