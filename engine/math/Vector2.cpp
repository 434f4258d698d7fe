#include "engine/math/Vector2.h"

namespace engine {

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // A paused frame moves nothing; without this the overshoot guard below divides 0 by 0.
    if (!(deltaTime > 0.0f)) return current;

    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap fit of exp(-x), good for the x a frame step produces.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector2 originalTarget = target;
    // maxSpeed limits the length of the step, not each axis, so diagonals are not faster.
    const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;

    const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector2 output = target + (change + temp) * decay;

    // Never step past the real target.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero;
    }
    return output;
}

}  // namespace engine
