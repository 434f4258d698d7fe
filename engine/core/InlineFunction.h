/*
 * Erases the type of a callable by building it inside a fixed buffer and keeping a pointer to a
 * static table of functions that know its real type. Calls, moves and destruction all go through
 * that table. A null table pointer means empty, and the buffer holds a live object exactly when
 * the pointer is set.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A move-only callable stored in place (no heap), for work the frame loop schedules often:
// delayed calls and the like. Captures must fit in Capacity bytes; that is checked at compile
// time so a too-large lambda is a build error, not a hidden allocation.
template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // Excluding InlineFunction itself keeps this template from competing with the move
    // constructor; the invocable test removes it from overload resolution for callables with the
    // wrong signature.
    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>)
        InlineFunction(F&& f) {  // NOLINT(google-explicit-constructor)
        // With the default 48 bytes, a lambda capturing six 8-byte pointers just fits and a
        // seventh fails to build.
        static_assert(sizeof(D) <= Capacity, "callable too large for InlineFunction");
        static_assert(alignof(D) <= alignof(std::max_align_t));
        // The move operations below are noexcept, so a throwing move would end the program.
        static_assert(std::is_nothrow_move_constructible_v<D>);
        ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
        ops_ = &OpsFor<D>::table;
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Must not be called while empty, as ops_ is null then; test the bool conversion first.
    R operator()(Args... args) { return ops_->invoke(buffer_, std::forward<Args>(args)...); }

    void Reset() {
        if (ops_ != nullptr) {
            ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* dst, void* src);
        void (*destroy)(void*);
    };
    // One constant table exists per callable type, so an InlineFunction stores a single pointer
    // beside its buffer.
    template <class D>
    struct OpsFor {
        static R Invoke(void* p, Args&&... args) {
            return (*static_cast<D*>(p))(std::forward<Args>(args)...);
        }
        // Moving also destroys the source, leaving raw storage behind.
        static void Move(void* dst, void* src) {
            ::new (dst) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        }
        static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
        static constexpr Ops table{&Invoke, &Move, &Destroy};
    };

    // Expects this object to be empty, which is why assignment resets first. The source's table
    // pointer is cleared without Reset, because its callable is already destroyed and would
    // otherwise be destroyed twice.
    void MoveFrom(InlineFunction& other) {
        if (other.ops_ != nullptr) {
            other.ops_->move(buffer_, other.buffer_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
