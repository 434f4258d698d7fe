#pragma once

// Private to engine/tween: the pooled state of one tween.

#include <cmath>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class RotateMode;

enum class TweenKind : uint8_t {
    Move,
    LocalMove,
    AnchorPos,
    SizeDelta,
    Scale,
    Rotate,
    LocalRotate,
    FadeGroup,
    FadeGraphic,
    Color,
    FillAmount,
    Float,
    Delay,
};

struct TweenSlot {
    uint32_t generation = 0;
    bool inUse = false;
    bool killed = false;

    TweenKind kind = TweenKind::Delay;
    Ref<Object> target;
    bool hasTarget = false;

    // Values as up to four floats (positions, scales, colours, a float).
    Vector4 endValue;  // as given
    Vector4 from;      // read at the start
    Vector4 change;    // end − from
    Quaternion fromRotation;
    Quaternion toRotation;
    int rotateMode = 0;

    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;  // seconds played over all loops
    double delayElapsed = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = NAN;
    float period = NAN;

    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool playing = true;
    bool started = false;
    bool complete = false;

    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    TweenCallback onKill;
    TweenGetter getter;
    TweenSetter setter;

    void Reset() {
        inUse = false;
        killed = false;
        target = nullptr;
        hasTarget = false;
        elapsed = delayElapsed = 0.0;
        delay = duration = 0.0f;
        loops = 1;
        loopType = LoopType::Restart;
        ease = Ease::OutQuad;
        overshoot = period = NAN;
        unscaled = relative = started = complete = false;
        autoKill = playing = true;
        rotateMode = 0;
        onStart.Reset();
        onUpdate.Reset();
        onComplete.Reset();
        onKill.Reset();
        getter.Reset();
        setter.Reset();
    }
};

// Lets the tween factories reach a new handle's slot.
struct TweenHandleAccess {
    static TweenSlot* Slot(const Tween& t) { return t.Slot_(); }
};

}  // namespace engine
