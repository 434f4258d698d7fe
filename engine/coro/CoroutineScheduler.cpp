#include "engine/coro/CoroutineScheduler.h"

#include <cassert>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame clocks are sums of doubles; a wait of 1 s over ten 0.1 s frames must end on the tenth.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A nested frame goes back to its caller; the root, or a frame that failed, ends the
    // routine's run here (the scheduler sees the root done or the stop request).
    if (p.nested && !p.failed) return p.link;
    return std::noop_coroutine();
}

void Coroutine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError("[Coroutine] routine ended by an exception: ", e.what());
    } catch (...) {
        Debug::LogError("[Coroutine] routine ended by an unknown exception");
    }
    // The whole routine ends at its next suspension, which is this frame's final one.
    Root().stopRequested = true;
}

void coro_detail::WaitForEndOfFrame(Coroutine::Handle at) {
    Wait(at, Coroutine::WaitKind::EndOfFrame);
    CoroutineScheduler* s = CoroutineScheduler::current();
    assert(s != nullptr && "a routine waited outside a world");
    s->CountEndOfFrameWait();
}

CoroutineScheduler::~CoroutineScheduler() {
    StopEverything();
}

CoroutineHandle CoroutineScheduler::Start(MonoBehaviour* owner, Coroutine routine) {
    Coroutine::Handle h = routine.release();
    if (!h) return {};
    uint32_t index;
    if (freeHead_ != UINT32_MAX) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        index = static_cast<uint32_t>(roots_.size());
        roots_.emplace_back();
        slots_.emplace_back();
    }
    roots_[index] = h;
    Slot& slot = slots_[index];
    slot.owner = owner;
    slot.nextFree = UINT32_MAX;
    if (owner != nullptr) ++owner->routinesOwned_;
    Promise& p = h.promise();
    p.link = h;
    p.waitKind = Coroutine::WaitKind::NextFrame;
    p.running = false;
    p.stopRequested = false;
    p.suspendFrame = Time::frameCount;
    ++active_;
    const CoroutineHandle handle{index, slot.generation};
    ResumeAt(index, p);
    return handle;
}

void CoroutineScheduler::ResumeAt(uint32_t index, Promise& routine) {
    // The root frame stays where it is while it runs (a stop meanwhile only asks), so `routine`
    // holds across the resume even though the vectors may grow under it.
    routine.running = true;
    routine.link.resume();
    routine.running = false;
    if (Coroutine::Handle::from_promise(routine).done() || routine.stopRequested) Release(index);
}

void CoroutineScheduler::DropOwner(Slot& s) {
    if (s.owner != nullptr) --s.owner->routinesOwned_;
    s.owner = nullptr;
}

void CoroutineScheduler::Release(uint32_t index) {
    const Coroutine::Handle root = roots_[index];
    if (root.promise().waitKind == Coroutine::WaitKind::EndOfFrame) --endOfFrameWaiting_;
    roots_[index] = {};
    Slot& s = slots_[index];
    DropOwner(s);
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.nextFree = freeHead_;
    freeHead_ = index;
    --active_;
    // Destroying the root destroys the nested frames it owns through their Coroutine objects.
    // Their destructors are user code and may start routines, into this slot too.
    root.destroy();
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    if (!IsRunning(handle)) return;
    Promise& r = roots_[handle.index].promise();
    if (r.running) {
        r.stopRequested = true;  // ends when it next suspends
    } else {
        Release(handle.index);
    }
}

void CoroutineScheduler::StopAll(const MonoBehaviour* owner) {
    if (owner == nullptr || owner->routinesOwned_ == 0) return;
    for (uint32_t i = 0; i < slots_.size() && owner->routinesOwned_ > 0; ++i) {
        if (slots_[i].owner != owner) continue;
        Promise& r = roots_[i].promise();
        if (r.running) {
            // It ends when it next suspends, which may be after its owner is gone (a routine
            // that destroys its own object): it no longer counts as the owner's.
            r.stopRequested = true;
            DropOwner(slots_[i]);
        } else {
            Release(i);
        }
    }
}

void CoroutineScheduler::StopEverything() {
    for (uint32_t i = 0; i < roots_.size(); ++i)
        if (roots_[i] && !roots_[i].promise().running) Release(i);
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
    if (handle.index >= roots_.size() || !roots_[handle.index]) return false;
    return slots_[handle.index].generation == handle.generation &&
           !roots_[handle.index].promise().stopRequested;
}

bool CoroutineScheduler::EvaluatePredicate(uint32_t index, Promise& routine) {
    // The predicate is user code: it may start routines (the vectors grow and move) or stop
    // this one. The root frame stays put; count the routine as running meanwhile so that a
    // stop from inside waits until the predicate returned instead of freeing the frame the
    // predicate's captures live in.
    routine.running = true;
    const bool result = routine.predicate->holds(routine.predicate);
    routine.running = false;
    if (routine.stopRequested) {
        Release(index);
        return false;
    }
    return result;
}

void CoroutineScheduler::ResumeReady() {
    const int frame = Time::frameCount;
    // Routines started during this phase ran already and carry this frame as their suspend
    // frame, so bounding by the current size is only an optimisation.
    const uint32_t n = static_cast<uint32_t>(roots_.size());
    const double now = Time::timeAsDouble;
    const double realNow = Time::unscaledTimeAsDouble;
    for (uint32_t i = 0; i < n; ++i) {
        // Read afresh each time: user code run below may have grown the vector.
        const Coroutine::Handle root = roots_[i];
        if (!root) continue;
        Promise& r = root.promise();
        if (r.suspendFrame >= frame || r.running || r.stopRequested) continue;
        // Most frequent first.
        const Coroutine::WaitKind kind = r.waitKind;
        bool ready;
        if (kind == Coroutine::WaitKind::Seconds) {
            ready = now >= r.deadline - kTimeEpsilon;
        } else if (kind == Coroutine::WaitKind::NextFrame) {
            ready = true;
        } else if (kind == Coroutine::WaitKind::Predicate) {
            ready = EvaluatePredicate(i, r);
        } else if (kind == Coroutine::WaitKind::SecondsRealtime) {
            ready = realNow >= r.deadline - kTimeEpsilon;
        } else {
            ready = false;  // the end of the frame has its own phase
        }
        if (ready) ResumeAt(i, r);
    }
}

void CoroutineScheduler::ResumeEndOfFrame() {
    // Most frames nobody waits for the end of the frame; skip the scan then.
    if (endOfFrameWaiting_ == 0) return;
    scratch_.clear();
    for (uint32_t i = 0; i < roots_.size(); ++i) {
        if (!roots_[i]) continue;
        const Promise& r = roots_[i].promise();
        if (!r.running && !r.stopRequested && r.waitKind == Coroutine::WaitKind::EndOfFrame)
            scratch_.push_back(CoroutineHandle{i, slots_[i].generation});
    }
    // Only those waiting when the phase began: a routine that waits for the end of the frame
    // again from here waits for the next frame's end. By index and by value: a routine body may
    // reach back into the scheduler.
    const size_t n = scratch_.size();
    for (size_t k = 0; k < n; ++k) {
        const CoroutineHandle h = scratch_[k];
        if (!IsRunning(h)) continue;
        Promise& r = roots_[h.index].promise();
        if (r.running || r.waitKind != Coroutine::WaitKind::EndOfFrame) continue;
        // Its wait is over: a stop before it suspends again must not count it twice.
        --endOfFrameWaiting_;
        r.waitKind = Coroutine::WaitKind::NextFrame;
        ResumeAt(h.index, r);
    }
}

}  // namespace engine
