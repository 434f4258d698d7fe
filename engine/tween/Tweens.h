#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Object;
class RectTransform;
class Transform;

// How a rotation tween reaches its Euler angles.
enum class RotateMode {
    Fast,           // the shortest way to the end rotation (never more than 180°)
    FastBeyond360,  // Euler angles blended, so 360 on z turns once around
    WorldAxisAdd,   // adds the angles about the world (parent, for local rotation) axes
    LocalAxisAdd,   // adds the angles about the object's own axes
};

// Makes tweens in the current world. Each returns a handle for chaining settings; a null
// target gives an inactive handle (and a logged error) instead of a crash. The default ease is
// OutQuad; start values are read when the tween starts (after its delay).
struct Tweens {
    static Tween Move(Transform* target, Vector3 endValue, float duration);  // world position
    static Tween LocalMove(Transform* target, Vector3 endValue, float duration);
    static Tween AnchorPos(RectTransform* target, Vector2 endValue, float duration);
    static Tween SizeDelta(RectTransform* target, Vector2 endValue, float duration);
    static Tween Scale(Transform* target, Vector3 endValue, float duration);  // local scale
    static Tween Scale(Transform* target, float endValue, float duration);
    static Tween Rotate(Transform* target, Vector3 endEuler, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* target, Vector3 endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween Fade(CanvasGroup* target, float endAlpha, float duration);
    static Tween Fade(Graphic* target, float endAlpha, float duration);  // the colour's alpha
    static Tween ColorTo(Graphic* target, Color endValue, float duration);
    static Tween FillAmount(Image* target, float endValue, float duration);
    // A value read and written through callbacks (counters, materials).
    static Tween To(TweenGetter getter, TweenSetter setter, float endValue, float duration);
    // Calls `fn` after `delay` seconds (game time unless SetUpdate(true)).
    static Tween DelayedCall(float delay, TweenCallback fn);

    static int KillTweensOf(const Object* target, bool complete = false);
    static int CompleteTweensOf(const Object* target);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
};

}  // namespace engine
