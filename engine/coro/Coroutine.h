#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

#include "engine/coro/FramePool.h"

namespace engine {

class CoroutineScheduler;

// The routine type of game code: a function returning `Coroutine` that uses `co_await` on the
// waits below or on another Coroutine (which then runs to completion before the caller goes
// on). Started with MonoBehaviour::StartCoroutine; frames come from FramePool.
class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // Scheduler slot of the started routine this frame belongs to (nested frames share it).
        uint32_t routine = UINT32_MAX;
        Handle continuation;  // the frame awaiting this one, if nested
        bool failed = false;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();

        static void* operator new(size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* p, size_t size) { FramePool::Free(p, size); }
    };

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a nested routine runs it at once, inside the caller's started routine.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().routine = parent.promise().routine;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() const& noexcept { return NestedAwaiter{handle_}; }
    NestedAwaiter operator co_await() const&& noexcept { return NestedAwaiter{handle_}; }

private:
    explicit Coroutine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// What a suspended routine waits for; recorded by the awaitables in the scheduler.
struct WaitSpec {
    enum class Kind : uint8_t { NextFrame, Seconds, SecondsRealtime, Predicate, EndOfFrame };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    const void* predicateObject = nullptr;
    bool (*predicate)(const void*) = nullptr;
    bool resumeWhen = true;  // resume once the predicate returns this value
};

namespace coro_detail {
void Suspend(Coroutine::Handle at, const WaitSpec& wait);
// The waits that carry no predicate, recorded without building a whole WaitSpec: they are most
// of the suspensions of a frame.
void SuspendTimed(Coroutine::Handle at, WaitSpec::Kind kind, double seconds);
}  // namespace coro_detail

// Resumes on the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        coro_detail::SuspendTimed(h, WaitSpec::Kind::NextFrame, 0.0);
    }
    void await_resume() const noexcept {}
};
inline constexpr NextFrame nextFrame{};

// Resumes on the first frame at which the game time since the wait began is at least `seconds`
// (stretched by the time scale; standing still while it is 0). Never in the frame it began.
struct WaitForSeconds {
    float seconds = 0.0f;
    constexpr explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        coro_detail::SuspendTimed(h, WaitSpec::Kind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Like WaitForSeconds in unscaled time: runs on while the game is paused.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    constexpr explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        coro_detail::SuspendTimed(h, WaitSpec::Kind::SecondsRealtime, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        coro_detail::SuspendTimed(h, WaitSpec::Kind::EndOfFrame, 0.0);
    }
    void await_resume() const noexcept {}
};
inline constexpr WaitForEndOfFrame waitForEndOfFrame{};

// Checks the predicate once per frame, from the next frame on, and resumes when it holds
// (WaitUntil) or stops holding (WaitWhile). The predicate is stored in the routine's own frame,
// so waiting costs no allocation.
template <class F, bool ResumeWhen>
struct PredicateWait {
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        WaitSpec wait;
        wait.kind = WaitSpec::Kind::Predicate;
        wait.predicateObject = &predicate;
        wait.predicate = [](const void* p) -> bool {
            return static_cast<bool>((*static_cast<const F*>(p))());
        };
        wait.resumeWhen = ResumeWhen;
        coro_detail::Suspend(h, wait);
    }
    void await_resume() const noexcept {}
};

template <class F>
auto WaitUntil(F predicate) {
    return PredicateWait<F, true>{std::move(predicate)};
}
template <class F>
auto WaitWhile(F predicate) {
    return PredicateWait<F, false>{std::move(predicate)};
}

// Identifies a started routine for StopCoroutine; a stopped or finished one is simply unknown.
struct CoroutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    explicit operator bool() const { return index != UINT32_MAX; }
    friend bool operator==(const CoroutineHandle&, const CoroutineHandle&) = default;
};

}  // namespace engine
