#pragma once

#include <cstdint>
#include <vector>

#include "engine/coro/Coroutine.h"

namespace engine {

class MonoBehaviour;

// Owns started routines and resumes them in the frame loop: ready ones after Update, those
// waiting for the end of the frame after rendering. A routine is resumed at most once per
// phase and never in the phase in which it suspended.
class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. An owner, when given, is the behaviour
    // whose lifetime and activity bound the routine.
    CoroutineHandle Start(MonoBehaviour* owner, Coroutine routine);
    void Stop(CoroutineHandle handle);
    void StopAll(const MonoBehaviour* owner);
    void StopEverything();
    bool IsRunning(CoroutineHandle handle) const;
    size_t activeCount() const { return active_; }

    // Frame phases.
    void ResumeReady();
    void ResumeEndOfFrame();

    // Called by the awaitables through coro_detail::Suspend.
    void RecordWait(uint32_t routine, Coroutine::Handle at, const WaitSpec& wait);
    void RecordTimedWait(uint32_t routine, Coroutine::Handle at, WaitSpec::Kind kind,
                         double seconds);
    // A nested frame failed: the whole routine ends at its next suspension.
    void Fail(uint32_t routine);

    static CoroutineScheduler* current() { return current_; }
    static void SetCurrent_(CoroutineScheduler* s) { current_ = s; }

private:
    // One cache line: the frame loop visits every routine each frame.
    struct Routine {
        Coroutine::Handle root;
        Coroutine::Handle current;       // the innermost frame, the one to resume
        MonoBehaviour* owner = nullptr;  // counted in its routinesOwned_ while set
        double deadline = 0.0;           // of a Seconds or SecondsRealtime wait
        const void* predicateObject = nullptr;
        bool (*predicate)(const void*) = nullptr;
        uint32_t generation = 1;
        union {
            int suspendFrame = 0;  // while in use
            uint32_t nextFree;     // while free
        };
        WaitSpec::Kind waitKind = WaitSpec::Kind::NextFrame;
        bool resumeWhen = true;  // of a predicate wait
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
    };
    static_assert(sizeof(Routine) <= 64, "a routine's bookkeeping fits one cache line");

    // May run user code (wait predicates); callers index the vector afresh after each call.
    bool EvaluatePredicate(uint32_t index);
    void ResumeAt(uint32_t index);
    void Release(uint32_t index);
    // A routine's wait ends (it resumes or is released).
    void ClearWait(Routine& r);
    void DropOwner(Routine& r);

    std::vector<Routine> routines_;
    std::vector<CoroutineHandle> scratch_;
    uint32_t freeHead_ = UINT32_MAX;
    size_t active_ = 0;
    size_t endOfFrameWaiting_ = 0;  // routines whose current wait is the end of the frame
    static inline CoroutineScheduler* current_ = nullptr;
};

}  // namespace engine
