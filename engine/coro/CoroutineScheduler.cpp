#include "engine/coro/CoroutineScheduler.h"

#include <cassert>
#include <exception>

#include "engine/core/Debug.h"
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
    r.inUse = true;
    r.running = false;
    r.stopRequested = false;
    r.wait = WaitSpec{};
    r.suspendFrame = Time::frameCount;
    h.promise().routine = index;
    ++active_;
    CoroutineHandle handle{index, r.generation};
    ResumeAt(index);
    return handle;
}

void CoroutineScheduler::RecordWait(uint32_t index, Coroutine::Handle at, const WaitSpec& wait) {
    Routine& r = routines_[index];
    r.current = at;
    if (wait.kind == WaitSpec::Kind::EndOfFrame) ++endOfFrameWaiting_;
    r.wait = wait;
    r.suspendFrame = Time::frameCount;
    if (wait.kind == WaitSpec::Kind::Seconds) {
        r.deadline = Time::timeAsDouble + wait.seconds;
    } else if (wait.kind == WaitSpec::Kind::SecondsRealtime) {
        r.deadline = Time::unscaledTimeAsDouble + wait.seconds;
    }
}

void CoroutineScheduler::Fail(uint32_t index) {
    if (index < routines_.size() && routines_[index].inUse) routines_[index].stopRequested = true;
}

void CoroutineScheduler::ResumeAt(uint32_t index) {
    ClearWait(routines_[index]);
    routines_[index].running = true;
    Coroutine::Handle h = routines_[index].current;
    h.resume();
    // The vector may have grown while the routine ran (it may start others).
    Routine& r = routines_[index];
    r.running = false;
    if (r.root.done() || r.stopRequested) Release(index);
}

void CoroutineScheduler::ClearWait(Routine& r) {
    if (r.wait.kind == WaitSpec::Kind::EndOfFrame) --endOfFrameWaiting_;
    r.wait = WaitSpec{};
}

void CoroutineScheduler::Release(uint32_t index) {
    Routine& r = routines_[index];
    ClearWait(r);
    Coroutine::Handle root = r.root;
    r.root = {};
    r.current = {};
    r.owner = nullptr;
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
    for (uint32_t i = 0; i < routines_.size(); ++i) {
        Routine& r = routines_[i];
        if (!r.inUse || r.owner != owner) continue;
        if (r.running) {
            r.stopRequested = true;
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

bool CoroutineScheduler::IsReady(uint32_t index, int frame) {
    const Routine& r = routines_[index];
    if (!r.inUse || r.running || r.stopRequested || r.suspendFrame >= frame) return false;
    switch (r.wait.kind) {
        case WaitSpec::Kind::NextFrame:
            return true;
        case WaitSpec::Kind::Seconds:
            return Time::timeAsDouble >= r.deadline - kTimeEpsilon;
        case WaitSpec::Kind::SecondsRealtime:
            return Time::unscaledTimeAsDouble >= r.deadline - kTimeEpsilon;
        case WaitSpec::Kind::Predicate:
            return EvaluatePredicate(index);
        case WaitSpec::Kind::EndOfFrame:
            return false;
    }
    return false;
}

bool CoroutineScheduler::EvaluatePredicate(uint32_t index) {
    // The predicate is user code: it may start routines (the vector grows and moves) or stop
    // this one. Copy what it needs, and count the routine as running meanwhile so that a stop
    // from inside waits until the predicate returned instead of freeing the frame the
    // predicate's captures live in.
    const WaitSpec wait = routines_[index].wait;
    routines_[index].running = true;
    const bool result = wait.predicate(wait.predicateObject) == wait.resumeWhen;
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
    for (uint32_t i = 0; i < n; ++i)
        if (IsReady(i, frame)) ResumeAt(i);
}

void CoroutineScheduler::ResumeEndOfFrame() {
    // Most frames nobody waits for the end of the frame; skip the scan then.
    if (endOfFrameWaiting_ == 0) return;
    scratch_.clear();
    for (uint32_t i = 0; i < routines_.size(); ++i) {
        const Routine& r = routines_[i];
        if (r.inUse && !r.running && !r.stopRequested && r.wait.kind == WaitSpec::Kind::EndOfFrame)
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
        if (!r.running && r.wait.kind == WaitSpec::Kind::EndOfFrame) ResumeAt(h.index);
    }
}

}  // namespace engine
