/*
 * Turns calls on a small index-and-generation handle into reads and writes of the pooled slot
 * behind it. Each method resolves the slot afresh through Slot_ and falls back to zero, false or
 * no change when none is found. Plain settings are just stored for TweenSystem to read on a later
 * step, while completing, killing and rewinding go through TweenSystem and may run user code
 * before they return.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSlot.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// Uses Find rather than Get, so asking about a tween never creates the system. The pointer is
// meant for the current call only, since a reclaimed slot is reused for another tween.
TweenSlot* Tween::Slot_() const {
    if (generation_ == 0) return nullptr;
    TweenSystem* sys = TweenSystem::Find();
    return sys ? sys->Resolve_(index_, generation_) : nullptr;
}

// A killed slot still resolves until Reclaim_ recycles it, so the flag has to be tested as well.
bool Tween::IsActive() const {
    const TweenSlot* s = Slot_();
    return s != nullptr && !s->killed;
}

bool Tween::IsPlaying() const {
    const TweenSlot* s = Slot_();
    return s != nullptr && !s->killed && s->playing && !s->complete;
}

bool Tween::IsComplete() const {
    const TweenSlot* s = Slot_();
    return s != nullptr && !s->killed && s->complete;
}

float Tween::Duration(bool includeLoops) const {
    const TweenSlot* s = Slot_();
    if (s == nullptr) return 0.0f;
    if (!includeLoops) return s->duration;
    // Three runs of 0.5 s give 1.5; endless loops have no total and give -1.
    return s->loops < 0 ? -1.0f : s->duration * static_cast<float>(s->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenSlot* s = Slot_();
    if (s == nullptr) return 0.0f;
    if (includeLoops || s->duration <= 0) return static_cast<float>(s->elapsed);
    const double d = s->duration;
    // Drops the whole runs already played: 2.5 s into runs of 1 s leaves 0.5.
    return static_cast<float>(s->elapsed - d * static_cast<int>(s->elapsed / d));
}

int Tween::CompletedLoops() const {
    const TweenSlot* s = Slot_();
    if (s == nullptr || s->duration <= 0) return s && s->complete ? 1 : 0;
    // The small addend absorbs clock drift: 0.9999999999999999 s of a 1 s run counts as one run,
    // not zero.
    return static_cast<int>(s->elapsed / s->duration + 1e-6);
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSlot* s = Slot_()) {
        s->ease = ease;
        // Back to the slot's initial NAN, so parameters of an earlier SetEase don't carry over to
        // the new ease.
        s->overshoot = s->period = NAN;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenSlot* s = Slot_()) {
        s->ease = ease;
        s->overshoot = overshoot;
        s->period = NAN;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (TweenSlot* s = Slot_()) {
        s->ease = ease;
        s->overshoot = overshoot;
        s->period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenSlot* s = Slot_()) s->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenSlot* s = Slot_()) {
        // Keeps loops at -1 or at least 1: -5 becomes -1 and 0 becomes 1.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenSlot* s = Slot_()) s->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenSlot* s = Slot_()) {
        s->autoKill = autoKill;
        // Completed while auto-kill was off, then switched on: end it now.
        if (autoKill && s->complete)
            if (TweenSystem* sys = TweenSystem::Find()) sys->Kill_(*s, true);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenSlot* s = Slot_()) s->relative = relative;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (TweenSlot* s = Slot_()) {
        s->target = target;
        // Lets a null target later on be read as "destroyed" rather than "never had one".
        s->hasTarget = target != nullptr;
    }
    return *this;
}

Tween& Tween::OnStart(TweenCallback fn) {
    if (TweenSlot* s = Slot_()) s->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback fn) {
    if (TweenSlot* s = Slot_()) s->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(TweenCallback fn) {
    if (TweenSlot* s = Slot_()) s->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(TweenCallback fn) {
    if (TweenSlot* s = Slot_()) s->onKill = std::move(fn);
    return *this;
}

Tween& Tween::Pause() {
    if (TweenSlot* s = Slot_()) s->playing = false;
    return *this;
}

Tween& Tween::Play() {
    if (TweenSlot* s = Slot_(); s && !s->complete && !s->killed) s->playing = true;
    return *this;
}

Tween& Tween::Restart() {
    if (TweenSlot* s = Slot_(); s && !s->killed) {
        s->elapsed = 0.0;
        s->delayElapsed = 0.0;
        s->complete = false;
        s->playing = true;
        // started stays set, so the start values are not read again and onStart does not run a
        // second time. The first value is written at once, even if a delay is now waited out
        // again.
        if (s->started) {
            TweenSystem* sys = TweenSystem::Find();
            if (sys && !(s->hasTarget && s->target.get() == nullptr)) sys->ApplyAt_(*s, 0.0);
        }
    }
    return *this;
}

void Tween::Kill(bool complete) {
    TweenSlot* s = Slot_();
    TweenSystem* sys = TweenSystem::Find();
    if (s == nullptr || sys == nullptr || s->killed) return;
    if (complete) sys->Complete_(*s);
    // Complete_ may have run callbacks, so the handle is resolved again. If auto-kill already
    // ended the tween, Kill_ returns early and onKill runs just once.
    if (Slot_() == s) sys->Kill_(*s, true);
}

void Tween::Complete() {
    TweenSlot* s = Slot_();
    TweenSystem* sys = TweenSystem::Find();
    if (s == nullptr || sys == nullptr || s->killed) return;
    sys->Complete_(*s);
}

}  // namespace engine
