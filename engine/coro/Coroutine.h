#pragma once

#include <cassert>
#include <coroutine>
#include <cstdint>
#include <utility>

#include "engine/core/Time.h"
#include "engine/coro/FramePool.h"

namespace engine {

class CoroutineScheduler;

namespace coro_detail {
// What a predicate wait leaves in its routine while it waits: the awaitable itself, which lives
// in the waiting frame, and the test that reads it.
struct PredicateTest {
    bool (*holds)(const PredicateTest*);
};
}  // namespace coro_detail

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

    enum class WaitKind : uint8_t { NextFrame, Seconds, SecondsRealtime, Predicate, EndOfFrame };

    // A started routine keeps its bookkeeping in the promise of its outermost frame, the root,
    // so that the frame loop finds the wait and the frame to resume in the line it resumes
    // anyway; the scheduler holds only the roots. A nested frame keeps only the way to its root
    // and back to its caller. 24 bytes, so that a small routine's frame fits one 64-byte block.
    struct promise_type {
        union {
            promise_type* root;                           // a nested frame's
            double deadline = 0.0;                        // the root's, of a timed wait
            const coro_detail::PredicateTest* predicate;  // the root's, of a predicate wait
        };
        // The root's: the innermost frame, the one to resume. A nested frame's: the frame
        // awaiting it.
        Handle link;
        int suspendFrame = 0;  // the root's
        WaitKind waitKind = WaitKind::NextFrame;
        bool nested : 1 = false;
        bool running : 1 = false;        // the root's: resumed and not yet suspended again
        bool stopRequested : 1 = false;  // the root's: ends at its next suspension
        bool failed : 1 = false;         // this frame ended by an exception

        promise_type& Root() { return nested ? *root : *this; }

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();

        static void* operator new(size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* p, size_t size) { FramePool::Free(p, size); }
    };
    static_assert(sizeof(promise_type) <= 24, "a routine's bookkeeping stays small");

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
            Coroutine::promise_type& c = child.promise();
            c.root = &parent.promise().Root();
            c.link = parent;
            c.nested = true;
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

namespace coro_detail {
// Notes the wait in the routine's root, inline: most suspensions of a frame are one of these,
// and they need nothing of the scheduler.
inline Coroutine::promise_type& Wait(Coroutine::Handle at, Coroutine::WaitKind kind) {
    Coroutine::promise_type& root = at.promise().Root();
    assert(root.link && "a routine waited outside StartCoroutine");
    root.link = at;
    root.suspendFrame = Time::frameCount;
    root.waitKind = kind;
    return root;
}
// The end of the frame has a phase of its own, which the scheduler skips while nobody waits.
void WaitForEndOfFrame(Coroutine::Handle at);
}  // namespace coro_detail

// Resumes on the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        coro_detail::Wait(h, Coroutine::WaitKind::NextFrame);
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
    void await_suspend(Coroutine::Handle h) const noexcept {
        coro_detail::Wait(h, Coroutine::WaitKind::Seconds).deadline =
            Time::timeAsDouble + static_cast<double>(seconds);
    }
    void await_resume() const noexcept {}
};

// Like WaitForSeconds in unscaled time: runs on while the game is paused.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    constexpr explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        coro_detail::Wait(h, Coroutine::WaitKind::SecondsRealtime).deadline =
            Time::unscaledTimeAsDouble + static_cast<double>(seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const { coro_detail::WaitForEndOfFrame(h); }
    void await_resume() const noexcept {}
};
inline constexpr WaitForEndOfFrame waitForEndOfFrame{};

// Checks the predicate once per frame, from the next frame on, and resumes when it holds
// (WaitUntil) or stops holding (WaitWhile). The predicate is stored in the routine's own frame,
// so waiting costs no allocation.
template <class F, bool ResumeWhen>
struct PredicateWait : coro_detail::PredicateTest {
    F predicate;
    explicit PredicateWait(F p) : coro_detail::PredicateTest{&Holds}, predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        coro_detail::Wait(h, Coroutine::WaitKind::Predicate).predicate = this;
    }
    void await_resume() const noexcept {}

private:
    static bool Holds(const coro_detail::PredicateTest* self) {
        return static_cast<bool>(static_cast<const PredicateWait*>(self)->predicate()) ==
               ResumeWhen;
    }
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
