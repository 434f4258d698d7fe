/*
 * Creates tweens by taking a slot from the current world's TweenSystem, packing the end value into
 * up to four floats and returning a handle. The target's present value is not read here but when
 * the tween starts, so settings chained onto the handle still take effect. The calls that kill,
 * complete or query tweens forward to the system only if it already exists.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSlot.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// On a null target or without a world it returns an empty handle, whose setters do nothing, so
// callers can chain without checking. The name is used only for the log message.
Tween Make(TweenKind kind, Object* target, float duration, Vector4 end, const char* what) {
    if (target == nullptr) {
        Debug::LogError("[Tween] ", what, " of a null target");
        return Tween();
    }
    TweenSystem* sys = TweenSystem::Get();
    if (sys == nullptr) return Tween();
    Tween t = sys->Create_(kind, target, duration);
    if (TweenSlot* s = TweenHandleAccess::Slot(t)) s->endValue = end;
    return t;
}

Vector4 V(Vector3 v) {
    return Vector4(v.x, v.y, v.z, 0);
}

}  // namespace

Tween Tweens::Move(Transform* t, Vector3 end, float d) {
    return Make(TweenKind::Move, t, d, V(end), "Move");
}
Tween Tweens::LocalMove(Transform* t, Vector3 end, float d) {
    return Make(TweenKind::LocalMove, t, d, V(end), "LocalMove");
}
Tween Tweens::AnchorPos(RectTransform* t, Vector2 end, float d) {
    return Make(TweenKind::AnchorPos, t, d, Vector4(end.x, end.y, 0, 0), "AnchorPos");
}
Tween Tweens::SizeDelta(RectTransform* t, Vector2 end, float d) {
    return Make(TweenKind::SizeDelta, t, d, Vector4(end.x, end.y, 0, 0), "SizeDelta");
}
Tween Tweens::Scale(Transform* t, Vector3 end, float d) {
    return Make(TweenKind::Scale, t, d, V(end), "Scale");
}
Tween Tweens::Scale(Transform* t, float end, float d) {
    return Make(TweenKind::Scale, t, d, Vector4(end, end, end, 0), "Scale");
}
Tween Tweens::Rotate(Transform* t, Vector3 end, float d, RotateMode mode) {
    Tween tw = Make(TweenKind::Rotate, t, d, V(end), "Rotate");
    // Set after creation because Make knows nothing of modes; an empty handle has no slot and is
    // skipped. Start_ and Apply_ cast the number back.
    if (TweenSlot* s = TweenHandleAccess::Slot(tw)) s->rotateMode = static_cast<int>(mode);
    return tw;
}
Tween Tweens::LocalRotate(Transform* t, Vector3 end, float d, RotateMode mode) {
    Tween tw = Make(TweenKind::LocalRotate, t, d, V(end), "LocalRotate");
    if (TweenSlot* s = TweenHandleAccess::Slot(tw)) s->rotateMode = static_cast<int>(mode);
    return tw;
}
Tween Tweens::Fade(CanvasGroup* g, float end, float d) {
    return Make(TweenKind::FadeGroup, g, d, Vector4(end, 0, 0, 0), "Fade");
}
// Changes only the colour's alpha, leaving red, green and blue free for other code to set
// meanwhile.
Tween Tweens::Fade(Graphic* g, float end, float d) {
    return Make(TweenKind::FadeGraphic, g, d, Vector4(end, 0, 0, 0), "Fade");
}
// Writes all four channels, so a Fade on the same graphic competes for alpha; the tween created
// later is applied last in each frame.
Tween Tweens::ColorTo(Graphic* g, Color end, float d) {
    return Make(TweenKind::Color, g, d, Vector4(end.r, end.g, end.b, end.a), "ColorTo");
}
Tween Tweens::FillAmount(Image* i, float end, float d) {
    return Make(TweenKind::FillAmount, i, d, Vector4(end, 0, 0, 0), "FillAmount");
}

// The getter is called once, at the start, and the setter receives each eased value. No target is
// set, so whatever the two capture must outlive the tween, or SetTarget must tie it to an object.
// An empty getter starts the tween from 0.
Tween Tweens::To(TweenGetter getter, TweenSetter setter, float end, float d) {
    TweenSystem* sys = TweenSystem::Get();
    if (sys == nullptr) return Tween();
    Tween t = sys->Create_(TweenKind::Float, nullptr, d);
    if (TweenSlot* s = TweenHandleAccess::Slot(t)) {
        s->endValue = Vector4(end, 0, 0, 0);
        s->getter = std::move(getter);
        s->setter = std::move(setter);
    }
    return t;
}

// The wait is the tween's duration, not its delay, so SetDelay adds to it. The function sits in
// onComplete: a later OnComplete replaces it, a plain Kill drops it, and three loops of 2 s run it
// once, after 6 s. A wait of 0 fires on a later step, not inside this call.
Tween Tweens::DelayedCall(float delay, TweenCallback fn) {
    TweenSystem* sys = TweenSystem::Get();
    if (sys == nullptr) return Tween();
    Tween t = sys->Create_(TweenKind::Delay, nullptr, delay);
    if (TweenSlot* s = TweenHandleAccess::Slot(t)) {
        s->onComplete = std::move(fn);
        s->ease = Ease::Linear;
    }
    return t;
}

// Without a system there can be no tweens, so 0 is returned and none is created.
int Tweens::KillTweensOf(const Object* target, bool complete) {
    TweenSystem* sys = TweenSystem::Find();
    return sys ? sys->KillTweensOf(target, complete) : 0;
}
int Tweens::CompleteTweensOf(const Object* target) {
    TweenSystem* sys = TweenSystem::Find();
    return sys ? sys->CompleteTweensOf(target) : 0;
}
int Tweens::KillAll(bool complete) {
    TweenSystem* sys = TweenSystem::Find();
    return sys ? sys->KillAll(complete) : 0;
}
bool Tweens::IsTweening(const Object* target) {
    TweenSystem* sys = TweenSystem::Find();
    return sys && sys->IsTweening(target);
}

}  // namespace engine
