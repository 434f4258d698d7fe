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
    if (p.continuation && !p.failed) return p.continuation;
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
    if (CoroutineScheduler* s = CoroutineScheduler::current(); s && routine != UINT32_MAX)
        s->Fail(routine);
}

void coro_detail::Suspend(Coroutine::Handle at, const WaitSpec& wait) {
    CoroutineScheduler* s = CoroutineScheduler::current();
    assert(s != nullptr && at.promise().routine != UINT32_MAX &&
           "a routine waited outside StartCoroutine");
    s->RecordWait(at.promise().routine, at, wait);
}

void coro_detail::SuspendTimed(Coroutine::Handle at, WaitSpec::Kind kind, double seconds) {
    CoroutineScheduler* s = CoroutineScheduler::current();
    assert(s != nullptr && at.promise().routine != UINT32_MAX &&
           "a routine waited outside StartCoroutine");
    s->RecordTimedWait(at.promise().routine, at, kind, seconds);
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
        freeHead_ = routines_[index].nextFree;
    } else {
        index = static_cast<uint32_t>(routines_.size());
        routines_.push_back(Routine{});
    }
    Routine& r = routines_[index];
    r.root = h;
    r.current = h;
    r.owner = owner;
    if (owner != nullptr) ++owner->routinesOwned_;
    r.inUse = true;
    r.running = false;
    r.stopRequested = false;
    r.waitKind = WaitSpec::Kind::NextFrame;
    r.predicate = nullptr;
    r.suspendFrame = Time::frameCount;
    h.promise().routine = index;
    ++active_;
    CoroutineHandle handle{index, r.generation};
    ResumeAt(index);
    return handle;
}

void CoroutineScheduler::RecordWait(uint32_t index, Coroutine::Handle at, const WaitSpec& wait) {
    if (wait.kind != WaitSpec::Kind::Predicate) {
        RecordTimedWait(index, at, wait.kind, wait.seconds);
        return;
    }
    Routine& r = routines_[index];
    r.current = at;
    r.suspendFrame = Time::frameCount;
    r.waitKind = WaitSpec::Kind::Predicate;
    r.predicateObject = wait.predicateObject;
    r.predicate = wait.predicate;
    r.resumeWhen = wait.resumeWhen;
}

void CoroutineScheduler::RecordTimedWait(uint32_t index, Coroutine::Handle at, WaitSpec::Kind kind,
                                         double seconds) {
    Routine& r = routines_[index];
    r.current = at;
    r.suspendFrame = Time::frameCount;
    r.waitKind = kind;
    if (kind == WaitSpec::Kind::Seconds) {
        r.deadline = Time::timeAsDouble + seconds;
    } else if (kind == WaitSpec::Kind::SecondsRealtime) {
        r.deadline = Time::unscaledTimeAsDouble + seconds;
    } else if (kind == WaitSpec::Kind::EndOfFrame) {
        ++endOfFrameWaiting_;
    }
}

void CoroutineScheduler::Fail(uint32_t index) {
    if (index < routines_.size() && routines_[index].inUse) routines_[index].stopRequested = true;
}

void CoroutineScheduler::ResumeAt(uint32_t index) {
    Routine& before = routines_[index];
    // Only the kind matters once the wait is over: the next suspension records a whole new one.
    if (before.waitKind == WaitSpec::Kind::EndOfFrame) --endOfFrameWaiting_;
    before.waitKind = WaitSpec::Kind::NextFrame;
    before.predicate = nullptr;
    before.running = true;
    const Coroutine::Handle h = before.current;
    h.resume();
    // The vector may have grown while the routine ran (it may start others).
    Routine& r = routines_[index];
    r.running = false;
    if (r.root.done() || r.stopRequested) Release(index);
}

void CoroutineScheduler::ClearWait(Routine& r) {
    if (r.waitKind == WaitSpec::Kind::EndOfFrame) --endOfFrameWaiting_;
    r.waitKind = WaitSpec::Kind::NextFrame;
    r.predicate = nullptr;
}

void CoroutineScheduler::DropOwner(Routine& r) {
    if (r.owner != nullptr) --r.owner->routinesOwned_;
    r.owner = nullptr;
}

void CoroutineScheduler::Release(uint32_t index) {
    Routine& r = routines_[index];
    ClearWait(r);
    Coroutine::Handle root = r.root;
    r.root = {};
    r.current = {};
    DropOwner(r);
    r.inUse = false;
    r.stopRequested = false;
    r.generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
    r.nextFree = freeHead_;
    freeHead_ = index;
    --active_;
    // Destroying the root destroys the nested frames it owns through their Coroutine objects.
    if (root) root.destroy();
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    if (!IsRunning(handle)) return;
    Routine& r = routines_[handle.index];
    if (r.running) {
        r.stopRequested = true;  // ends when it next suspends
    } else {
        Release(handle.index);
    }
}

void CoroutineScheduler::StopAll(const MonoBehaviour* owner) {
    if (owner == nullptr || owner->routinesOwned_ == 0) return;
    for (uint32_t i = 0; i < routines_.size() && owner->routinesOwned_ > 0; ++i) {
        Routine& r = routines_[i];
        if (!r.inUse || r.owner != owner) continue;
        if (r.running) {
            // It ends when it next suspends, which may be after its owner is gone (a routine
            // that destroys its own object): it no longer counts as the owner's.
            r.stopRequested = true;
            DropOwner(r);
        } else {
            Release(i);
        }
    }
}

void CoroutineScheduler::StopEverything() {
    for (uint32_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].inUse && !routines_[i].running) Release(i);
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
    if (handle.index >= routines_.size()) return false;
    const Routine& r = routines_[handle.index];
    return r.inUse && r.generation == handle.generation && !r.stopRequested;
}

bool CoroutineScheduler::EvaluatePredicate(uint32_t index) {
    // The predicate is user code: it may start routines (the vector grows and moves) or stop
    // this one. Copy what it needs, and count the routine as running meanwhile so that a stop
    // from inside waits until the predicate returned instead of freeing the frame the
    // predicate's captures live in.
    const Routine& waiting = routines_[index];
    bool (*const predicate)(const void*) = waiting.predicate;
    const void* const object = waiting.predicateObject;
    const bool resumeWhen = waiting.resumeWhen;
    routines_[index].running = true;
    const bool result = predicate(object) == resumeWhen;
    Routine& r = routines_[index];
    r.running = false;
    if (r.stopRequested) {
        Release(index);
        return false;
    }
    return result;
}

void CoroutineScheduler::ResumeReady() {
    const int frame = Time::frameCount;
    // Routines started during this phase ran already and carry this frame as their suspend
    // frame, so bounding by the current size is only an optimisation.
    const uint32_t n = static_cast<uint32_t>(routines_.size());
    const double now = Time::timeAsDouble;
    const double realNow = Time::unscaledTimeAsDouble;
    for (uint32_t i = 0; i < n; ++i) {
        // `r` is not used past a call that runs user code (predicate or resume).
        const Routine& r = routines_[i];
        if (!r.inUse || r.running || r.stopRequested || r.suspendFrame >= frame) continue;
        // Most frequent first.
        const WaitSpec::Kind kind = r.waitKind;
        bool ready;
        if (kind == WaitSpec::Kind::Seconds) {
            ready = now >= r.deadline - kTimeEpsilon;
        } else if (kind == WaitSpec::Kind::NextFrame) {
            ready = true;
        } else if (kind == WaitSpec::Kind::Predicate) {
            ready = EvaluatePredicate(i);
        } else if (kind == WaitSpec::Kind::SecondsRealtime) {
            ready = realNow >= r.deadline - kTimeEpsilon;
        } else {
            ready = false;  // the end of the frame has its own phase
        }
        if (ready) ResumeAt(i);
    }
}

void CoroutineScheduler::ResumeEndOfFrame() {
    // Most frames nobody waits for the end of the frame; skip the scan then.
    if (endOfFrameWaiting_ == 0) return;
    scratch_.clear();
    for (uint32_t i = 0; i < routines_.size(); ++i) {
        const Routine& r = routines_[i];
        if (r.inUse && !r.running && !r.stopRequested && r.waitKind == WaitSpec::Kind::EndOfFrame)
            scratch_.push_back(CoroutineHandle{i, r.generation});
    }
    // Only those waiting when the phase began: a routine that waits for the end of the frame
    // again from here waits for the next frame's end. By index and by value: a routine body may
    // reach back into the scheduler.
    const size_t n = scratch_.size();
    for (size_t k = 0; k < n; ++k) {
        const CoroutineHandle h = scratch_[k];
        if (!IsRunning(h)) continue;
        const Routine& r = routines_[h.index];
        if (!r.running && r.waitKind == WaitSpec::Kind::EndOfFrame) ResumeAt(h.index);
    }
}

}  // namespace engine
