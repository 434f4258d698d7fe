#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to an engine object: the only way a field points at another object or
// component. It compares equal to null once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT(google-explicit-constructor): mirrors assigning an object to a field
        if (p != nullptr) {
            slot_ = static_cast<const Object*>(p)->registrySlot_();
            generation_ = static_cast<const Object*>(p)->registryGeneration_();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve_(slot_, generation_));
    }
    T* operator->() const {
        T* p = get();
        assert(p != nullptr && "dereferenced a null or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
