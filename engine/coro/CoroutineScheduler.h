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

    // Called by the end-of-frame wait.
    void CountEndOfFrameWait() { ++endOfFrameWaiting_; }

    static CoroutineScheduler* current() { return current_; }
    static void SetCurrent_(CoroutineScheduler* s) { current_ = s; }

private:
    using Promise = Coroutine::promise_type;

    // What the frame loop does not read: a slot's owner and the generation that tells a stale
    // CoroutineHandle from the slot's present routine.
    struct Slot {
        MonoBehaviour* owner = nullptr;  // counted in its routinesOwned_ while set
        uint32_t generation = 1;
        uint32_t nextFree = UINT32_MAX;  // while free
    };

    // May run user code (wait predicates); callers index the vectors afresh after each call.
    bool EvaluatePredicate(uint32_t index, Promise& routine);
    void ResumeAt(uint32_t index, Promise& routine);
    void Release(uint32_t index);
    void DropOwner(Slot& s);

    // The root frame of the routine in each slot, null while the slot is free. The frame loop
    // walks it in slot order, which is the order routines resume in.
    std::vector<Coroutine::Handle> roots_;
    std::vector<Slot> slots_;
    std::vector<CoroutineHandle> scratch_;
    uint32_t freeHead_ = UINT32_MAX;
    size_t active_ = 0;
    size_t endOfFrameWaiting_ = 0;  // routines whose current wait is the end of the frame
    static inline CoroutineScheduler* current_ = nullptr;
};

}  // namespace engine
