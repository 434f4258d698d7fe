#pragma once

#include <cstdint>

#include "engine/core/InlineFunction.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
struct TweenSlot;

// Callbacks live in place, so a warm tween pool allocates nothing.
using TweenCallback = InlineFunction<void(), 48>;
using TweenGetter = InlineFunction<float(), 32>;
using TweenSetter = InlineFunction<void(float), 32>;

// A handle to one tween of the world's TweenSystem. It is safe to keep after the tween ended:
// the slot's generation is checked, so an ended tween's handle reads inactive and its setters
// do nothing. Setters return the handle for chaining:
//   Tweens::Move(coin, target, 0.3f).SetEase(Ease::InOutFlash).SetUpdate(true).OnComplete(...);
// Settings that shape the run (delay, loops, ease, relative) are meant to be given right after
// creation, before the tween's first update.
class Tween {
public:
    Tween() = default;

    // Not yet killed (a completed tween without auto-kill stays active).
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds, without the delay; all loops when `includeLoops` (-1 for infinite loops).
    float Duration(bool includeLoops = true) const;
    // Seconds played, without the delay; all loops when `includeLoops`.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    Tween& SetEase(Ease ease);
    // overshoot: Back overshoot, Elastic amplitude or Flash swing count (see Easing).
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetEase(Ease ease, float overshoot, float period);
    // Seconds waited before the start values are read and the tween runs.
    Tween& SetDelay(float seconds);
    // Total number of runs; -1 repeats forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled time: runs on while Time::timeScale is 0.
    Tween& SetUpdate(bool unscaledTime);
    // Off: a completed tween stays (paused at its end) until killed, and can be restarted.
    Tween& SetAutoKill(bool autoKill);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Ties the tween to an object: KillTweensOf finds it, and it ends silently when the object
    // is destroyed. Tweens of transforms and widgets are tied to them already.
    Tween& SetTarget(Object* target);

    Tween& OnStart(TweenCallback fn);     // once, after the delay
    Tween& OnUpdate(TweenCallback fn);    // after every update that changed the value
    Tween& OnComplete(TweenCallback fn);  // once, at the end of the last loop or by Complete()
    Tween& OnKill(TweenCallback fn);      // once, when killed (also by auto-kill)

    Tween& Pause();
    Tween& Play();
    // From the start again (start values kept); also after completion without auto-kill.
    Tween& Restart();
    // Ends the tween; with `complete` it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value and runs OnComplete (once), then auto-kill applies.
    void Complete();

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenSystem;
    friend struct TweenHandleAccess;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    TweenSlot* Slot_() const;

    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0: no tween
};

}  // namespace engine
