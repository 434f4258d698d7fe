/*
 * Owns the pool of tween slots and advances the active ones each frame. Create_ moves an index
 * from free_ to active_, and OnUpdate passes each slot to Step_, which waits out the delay, has
 * Start_ read the start values, then writes a value through ApplyAt_ or finishes through
 * Complete_. Kill_ only marks a slot; Reclaim_ later resets it and returns its index to free_,
 * once callbackDepth_ is back to zero. Chunks are never moved or freed while the system lives, so
 * a TweenSlot reference survives callbacks that create more tweens.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSlot.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Clock sums drift (ten 0.1 s steps make 0.9999999999999999 s); a tween due within this counts
// as done, so a 1 s tween at 0.1 s frames ends on the tenth frame.
constexpr double kTimeEpsilon = 1e-6;

Vector4 FromVector3(Vector3 v) {
    return Vector4(v.x, v.y, v.z, 0.0f);
}
Vector3 ToVector3(const Vector4& v) {
    return Vector3(v.x, v.y, v.z);
}
Vector4 FromColor(Color c) {
    return Vector4(c.r, c.g, c.b, c.a);
}
// Takes the difference, not the end value. Because e is not clamped, eases that overshoot work,
// and callers also use it as a plain sum (e = 1) or to shift by whole loops (e = loop).
Vector4 Lerp4(const Vector4& from, const Vector4& change, float e) {
    return Vector4(from.x + change.x * e, from.y + change.y * e, from.z + change.z * e,
                   from.w + change.w * e);
}

}  // namespace

TweenSystem* TweenSystem::Get() {
    World* w = World::current();
    return w ? w->GetOrAddSystem<TweenSystem>() : nullptr;
}

TweenSystem* TweenSystem::Find() {
    World* w = World::current();
    return w ? w->GetSystem<TweenSystem>() : nullptr;
}

// Defined here because the header only forward-declares TweenSlot, and destroying a
// unique_ptr<TweenSlot[]> needs the complete type.
TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// No range check: the index must lie below the pool's capacity. With 64 slots a chunk, index 130
// is slot 2 of chunk 2.
TweenSlot& TweenSystem::At_(uint32_t index) {
    return chunks_[index / kChunk][index % kChunk];
}
const TweenSlot& TweenSystem::At_(uint32_t index) const {
    return chunks_[index / kChunk][index % kChunk];
}

void TweenSystem::Grow_() {
    const uint32_t base = static_cast<uint32_t>(chunks_.size() * kChunk);
    chunks_.push_back(std::make_unique<TweenSlot[]>(kChunk));
    ++chunkAllocations_;
    const size_t capacity = chunks_.size() * kChunk;
    // Both lists can then hold every slot, so they never grow in play.
    free_.reserve(capacity);
    active_.reserve(capacity);
    // Pushed in descending order, so that free_.back() hands out the new chunk's lowest index
    // first.
    for (uint32_t i = kChunk; i-- > 0;)
        free_.push_back(base + i);
}

// Rounds up to whole chunks: 100 tweens take two chunks, or 128 slots.
void TweenSystem::Reserve(size_t count) {
    while (chunks_.size() * kChunk < count)
        Grow_();
}

TweenSystem::Stats TweenSystem::stats() const {
    Stats s;
    s.capacity = chunks_.size() * kChunk;
    s.active = active_.size();
    s.chunkAllocations = chunkAllocations_;
    s.created = created_;
    return s;
}

// The new tween is appended to active_, so tweens are stepped in the order they were created.
// Nothing is read from the target here; that waits for Start_, which leaves time for chained
// setters.
Tween TweenSystem::Create_(TweenKind kind, Object* target, float duration) {
    if (free_.empty()) Grow_();
    const uint32_t index = free_.back();
    free_.pop_back();
    TweenSlot& s = At_(index);
    s.Reset();
    s.inUse = true;
    // A fresh number for each use of a slot makes handles to its earlier tweens stop resolving.
    s.generation = nextGeneration_++;
    // On wrap-around 0 is skipped, because a handle with generation 0 means "no tween".
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    s.kind = kind;
    s.target = target;
    s.hasTarget = target != nullptr;
    // A negative duration becomes 0, which completes on the first step after the delay.
    s.duration = std::max(0.0f, duration);
    active_.push_back(index);
    ++created_;
    return Tween(index, s.generation);
}

TweenSlot* TweenSystem::Resolve_(uint32_t index, uint32_t generation) {
    // A handle may come from another world whose pool was larger, so its index is checked before
    // At_.
    if (generation == 0 || index >= chunks_.size() * kChunk) return nullptr;
    TweenSlot& s = At_(index);
    return s.inUse && s.generation == generation ? &s : nullptr;
}

// Reads the start values and derives the change that Apply_ scales by the eased time. It runs once
// per tween, after the delay, so the target may still move while the tween waits. The casts rely
// on the kind matching the target's type.
void TweenSystem::Start_(TweenSlot& s) {
    s.started = true;
    Object* obj = s.target.get();
    switch (s.kind) {
        case TweenKind::Move:
            s.from = FromVector3(static_cast<Transform*>(obj)->position());
            break;
        case TweenKind::LocalMove:
            s.from = FromVector3(static_cast<Transform*>(obj)->localPosition());
            break;
        case TweenKind::AnchorPos:
            s.from = FromVector3(static_cast<RectTransform*>(obj)->anchoredPosition());
            break;
        case TweenKind::SizeDelta:
            s.from = FromVector3(static_cast<RectTransform*>(obj)->sizeDelta());
            break;
        case TweenKind::Scale:
            s.from = FromVector3(static_cast<Transform*>(obj)->localScale());
            break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            auto* t = static_cast<Transform*>(obj);
            s.fromRotation = s.kind == TweenKind::Rotate ? t->rotation() : t->localRotation();
            s.from = FromVector3(s.fromRotation.eulerAngles());
            const Vector3 end = ToVector3(s.endValue);
            const auto mode = static_cast<RotateMode>(s.rotateMode);
            if (mode == RotateMode::Fast) {
                s.toRotation = Quaternion::Euler(s.relative ? ToVector3(s.from) + end : end);
            } else if (mode == RotateMode::FastBeyond360) {
                // Works on angles rather than quaternions so whole turns survive: from 10 to 370
                // is a change of 360, which a quaternion could not tell from no rotation.
                s.change = FromVector3(s.relative ? end : end - ToVector3(s.from));
            } else {
                s.change = FromVector3(end);  // added about axes: relative by nature
            }
            // Rotations have set toRotation or change by mode already, so the general formula
            // below must not overwrite them.
            return;
        }
        case TweenKind::FadeGroup:
            s.from = Vector4(static_cast<CanvasGroup*>(obj)->alpha, 0, 0, 0);
            break;
        case TweenKind::FadeGraphic:
            s.from = Vector4(static_cast<Graphic*>(obj)->color.a, 0, 0, 0);
            break;
        case TweenKind::Color:
            s.from = FromColor(static_cast<Graphic*>(obj)->color);
            break;
        case TweenKind::FillAmount:
            s.from = Vector4(static_cast<Image*>(obj)->fillAmount(), 0, 0, 0);
            break;
        case TweenKind::Float:
            s.from = Vector4(s.getter ? s.getter() : 0.0f, 0, 0, 0);
            break;
        case TweenKind::Delay:
            s.from = Vector4();
            break;
    }
    // With a start of 2 and an end value of 5, the change is 3, or 5 when relative.
    const Vector4 end = s.relative ? Lerp4(s.from, s.endValue, 1.0f) : s.endValue;
    s.change = Vector4(end.x - s.from.x, end.y - s.from.y, end.z - s.from.z, end.w - s.from.w);
}

// Maps total played time to a loop number and a 0 to 1 position in it. With a duration of 0.5 s,
// 1.25 s is loop 2 at 0.5. A zero duration keeps the position at 1, so the end value is written.
void TweenSystem::ApplyAt_(TweenSlot& s, double elapsed) {
    // Which loop and how far into it; the very end counts as the end of the last loop.
    int loop = 0;
    float local = 1.0f;
    if (s.duration > 0) {
        const double d = s.duration;
        loop = static_cast<int>(std::floor(elapsed / d + kTimeEpsilon));
        // The tolerance can round up to a loop that has not quite begun, making the difference
        // slightly negative; the clamp turns that into 0.
        local = std::clamp(static_cast<float>((elapsed - loop * d) / d), 0.0f, 1.0f);
        // The tolerance here is a fraction of the run, while Step_ uses seconds. In a single 100 s
        // run, 99.99995 s already yields loop 1, which is folded back to the end of loop 0.
        if (s.loops > 0 && loop >= s.loops) {
            loop = s.loops - 1;
            local = 1.0f;
        }
    } else if (s.loops > 0) {
        loop = s.loops - 1;
    }
    Apply_(s, loop, local);
}

void TweenSystem::Apply_(TweenSlot& s, int loop, float local) {
    // Odd Yoyo loops mirror the time before easing, so the way back retraces the same curve: 0.25
    // into loop 1 is evaluated at 0.75.
    const bool backwards = s.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float t = backwards ? 1.0f - local : local;
    const float e = Easing::Evaluate(s.ease, t, s.overshoot, s.period);
    Vector4 from = s.from;
    // Each Incremental loop starts where the last one ended: from 2 with a change of 3, loop 2
    // runs from 8 to 11.
    if (s.loopType == LoopType::Incremental && loop > 0)
        from = Lerp4(s.from, s.change, static_cast<float>(loop));
    const Vector4 v = Lerp4(from, s.change, e);

    Object* obj = s.target.get();
    switch (s.kind) {
        case TweenKind::Move:
            static_cast<Transform*>(obj)->SetPosition(ToVector3(v));
            break;
        case TweenKind::LocalMove:
            static_cast<Transform*>(obj)->SetLocalPosition(ToVector3(v));
            break;
        case TweenKind::AnchorPos:
            static_cast<RectTransform*>(obj)->SetAnchoredPosition(Vector2(v.x, v.y));
            break;
        case TweenKind::SizeDelta:
            static_cast<RectTransform*>(obj)->SetSizeDelta(Vector2(v.x, v.y));
            break;
        case TweenKind::Scale:
            static_cast<Transform*>(obj)->SetLocalScale(ToVector3(v));
            break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            auto* tr = static_cast<Transform*>(obj);
            Quaternion q;
            const auto mode = static_cast<RotateMode>(s.rotateMode);
            if (mode == RotateMode::Fast) {
                q = Quaternion::SlerpUnclamped(s.fromRotation, s.toRotation, e);
            } else {
                // Rotations don't use the shifted start above, so finished loops are added here: a
                // change of 90 in loop 2 at 0.5 gives 225. Fast mode ignores this and repeats the
                // same arc in each loop.
                const float turns =
                    s.loopType == LoopType::Incremental ? static_cast<float>(loop) + e : e;
                const Vector3 amount(s.change.x * turns, s.change.y * turns, s.change.z * turns);
                if (mode == RotateMode::FastBeyond360) {
                    q = Quaternion::Euler(ToVector3(s.from) + amount);
                } else if (mode == RotateMode::WorldAxisAdd) {
                    // Multiplying on the left turns about fixed axes, while the right-hand product
                    // below turns about the object's own axes.
                    q = Quaternion::Euler(amount) * s.fromRotation;
                } else {
                    q = s.fromRotation * Quaternion::Euler(amount);
                }
            }
            if (s.kind == TweenKind::Rotate) {
                tr->SetRotation(q);
            } else {
                tr->SetLocalRotation(q);
            }
            break;
        }
        case TweenKind::FadeGroup:
            static_cast<CanvasGroup*>(obj)->alpha = v.x;
            break;
        case TweenKind::FadeGraphic:
            static_cast<Graphic*>(obj)->color.a = v.x;
            break;
        case TweenKind::Color:
            static_cast<Graphic*>(obj)->color = Color(v.x, v.y, v.z, v.w);
            break;
        case TweenKind::FillAmount:
            static_cast<Image*>(obj)->SetFillAmount(v.x);
            break;
        case TweenKind::Float:
            if (s.setter) s.setter(v.x);
            break;
        case TweenKind::Delay:
            break;
    }
}

// Jumps to the end, runs onUpdate and onComplete, then applies auto-kill. A tween completed before
// its first step gets its start values here, but onStart is not run.
void TweenSystem::Complete_(TweenSlot& s) {
    if (s.complete || s.killed) return;
    if (!s.started) Start_(s);
    // The end of the last loop; for endless loops, the end of the loop under way.
    int loop = s.loops > 0 ? s.loops - 1 : 0;
    if (s.loops < 0 && s.duration > 0)
        loop = static_cast<int>(std::floor(s.elapsed / s.duration + kTimeEpsilon));
    // An endless tween of 2 s runs, 5 s in, is in loop 2 and ends at 6 s. A Yoyo tween with two
    // runs ends in loop 1, so it finishes at its start value.
    s.elapsed = static_cast<double>(s.duration) * (loop + 1);
    if (!(s.hasTarget && s.target.get() == nullptr)) Apply_(s, loop, 1.0f);
    // Set before the callbacks, so a Complete() call from inside one returns at once.
    s.complete = true;
    s.playing = false;
    const uint32_t generation = s.generation;
    ++callbackDepth_;
    if (s.onUpdate) s.onUpdate();
    // onUpdate may have killed the tween, in which case onComplete is skipped.
    if (s.generation == generation && !s.killed && s.onComplete) s.onComplete();
    --callbackDepth_;
    if (s.generation == generation && s.autoKill) Kill_(s, true);
}

// The slot keeps its place in active_ until Reclaim_, so loops over that list can go on using
// their indexes. The flag is set before onKill, so killing the tween again from that callback does
// nothing.
void TweenSystem::Kill_(TweenSlot& s, bool runOnKill) {
    if (s.killed || !s.inUse) return;
    s.killed = true;
    s.playing = false;
    needsReclaim_ = true;
    if (runOnKill && s.onKill) {
        ++callbackDepth_;
        s.onKill();
        --callbackDepth_;
    }
}

void TweenSystem::Step_(TweenSlot& s, double dt) {
    if (!s.playing || s.complete || s.killed) return;
    if (s.hasTarget && s.target.get() == nullptr) {
        Kill_(s, false);  // the target is gone: end without callbacks
        return;
    }
    const uint32_t generation = s.generation;
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay - kTimeEpsilon) return;
        // Time beyond the delay goes to the tween itself: with a 0.5 s delay and 0.2 s steps, the
        // third step reaches 0.6 and plays 0.1 s.
        dt = s.delayElapsed - s.delay;
        s.delayElapsed = s.delay;
    }
    if (!s.started) {
        Start_(s);
        if (s.onStart) {
            ++callbackDepth_;
            s.onStart();
            --callbackDepth_;
            // onStart may have killed or completed the tween, and then this step must not advance
            // it further.
            if (s.generation != generation || s.killed || s.complete) return;
        }
    }
    s.elapsed += dt;
    // A zero duration counts as finite even with endless loops, so such a tween completes instead
    // of running forever.
    const bool finite = s.loops > 0 || s.duration <= 0;
    const double total = static_cast<double>(s.duration) * std::max(1, s.loops);
    if (finite && s.elapsed >= total - kTimeEpsilon) {
        Complete_(s);
        return;
    }
    ApplyAt_(s, s.elapsed);
    if (s.onUpdate) {
        ++callbackDepth_;
        s.onUpdate();
        --callbackDepth_;
    }
}

// A depth above zero means onStart, onUpdate, onComplete or onKill is on the stack, perhaps
// beneath a loop over active_. Erasing then would shift that loop's indexes and reset a callback
// that is still executing. needsReclaim_ stays set, so a later call does the work.
void TweenSystem::Reclaim_() {
    if (!needsReclaim_ || callbackDepth_ > 0) return;
    needsReclaim_ = false;
    std::erase_if(active_, [this](uint32_t index) {
        TweenSlot& s = At_(index);
        if (!s.killed) return false;
        s.Reset();
        free_.push_back(index);
        return true;
    });
}

void TweenSystem::OnUpdate() {
    const double scaled = Time::deltaTime;
    const double unscaled = Time::unscaledDeltaTime;
    // Tweens made by callbacks during this pass start with the next frame.
    const size_t n = active_.size();
    // Goes by index rather than iterator, because a callback that creates a tween appends to
    // active_ and may reallocate it.
    for (size_t i = 0; i < n; ++i) {
        TweenSlot& s = At_(active_[i]);
        Step_(s, s.unscaled ? unscaled : scaled);
    }
    Reclaim_();
}

// A tween on a component matches either the component itself or its game object, so a search for
// the object also finds its Transform's tweens. Tweens without a target never match, and a null
// target matches nothing.
bool TweenSystem::Matches_(const TweenSlot& s, const Object* target, const GameObject* go) const {
    if (s.killed || !s.hasTarget || target == nullptr) return false;
    const Object* t = s.target.get();
    if (t == nullptr) return false;
    if (t == target) return true;
    if (go != nullptr)
        if (auto* c = dynamic_cast<const Component*>(t)) return c->gameObject() == go;
    return false;
}

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    int count = 0;
    // The size is read anew on each pass, so matching tweens that callbacks create during the walk
    // are killed too, unlike in OnUpdate.
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenSlot& s = At_(active_[i]);
        if (!Matches_(s, target, go)) continue;
        ++count;
        if (complete) Complete_(s);
        // Still needed after Complete_, which leaves a tween alive when auto-kill is off and does
        // nothing for one already complete.
        Kill_(s, true);
    }
    Reclaim_();
    return count;
}

int TweenSystem::CompleteTweensOf(const Object* target) {
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    int count = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenSlot& s = At_(active_[i]);
        // Tweens resting at their end are skipped, so the count covers only those completed by
        // this call. Paused ones are completed as well.
        if (!Matches_(s, target, go) || s.complete) continue;
        ++count;
        Complete_(s);
    }
    Reclaim_();
    return count;
}

// Also reaches tweens without a target, such as delayed calls, which KillTweensOf cannot find.
int TweenSystem::KillAll(bool complete) {
    int count = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenSlot& s = At_(active_[i]);
        if (s.killed) continue;
        ++count;
        if (complete) Complete_(s);
        Kill_(s, true);
    }
    Reclaim_();
    return count;
}

// A tween still waiting out its delay counts, since playing is set from creation; a paused one
// does not.
bool TweenSystem::IsTweening(const Object* target) const {
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    for (uint32_t index : active_) {
        const TweenSlot& s = At_(index);
        if (Matches_(s, target, go) && s.playing && !s.complete) return true;
    }
    return false;
}

// Scans the list, because active_ also holds paused, completed and killed tweens.
int TweenSystem::PlayingCount() const {
    int n = 0;
    for (uint32_t index : active_) {
        const TweenSlot& s = At_(index);
        if (!s.killed && s.playing && !s.complete) ++n;
    }
    return n;
}

}  // namespace engine
