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
    // A nested frame failed: the whole routine ends at its next suspension.
    void Fail(uint32_t routine);

    static CoroutineScheduler* current() { return current_; }
    static void SetCurrent_(CoroutineScheduler* s) { current_ = s; }

private:
    struct Routine {
        Coroutine::Handle root;
        Coroutine::Handle current;  // the innermost frame, the one to resume
        const MonoBehaviour* owner = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = UINT32_MAX;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
        WaitSpec wait;
        double deadline = 0.0;
        int suspendFrame = 0;
    };

    // Both may run user code (wait predicates); they index the vector afresh after each call.
    bool IsReady(uint32_t index, int frame);
    bool EvaluatePredicate(uint32_t index);
    void ResumeAt(uint32_t index);
    void Release(uint32_t index);
    // A routine's wait ends (it resumes or is released).
    void ClearWait(Routine& r);

    std::vector<Routine> routines_;
    std::vector<CoroutineHandle> scratch_;
    uint32_t freeHead_ = UINT32_MAX;
    size_t active_ = 0;
    size_t endOfFrameWaiting_ = 0;  // routines whose current wait is the end of the frame
    static inline CoroutineScheduler* current_ = nullptr;
};

}  // namespace engine
