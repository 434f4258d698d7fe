#pragma once

#include "engine/math/Mathf.h"

namespace engine::math_detail {

// The critically damped spring behind Vector2::SmoothDamp and Vector3::SmoothDamp, written once
// for any vector with ClampMagnitude, Dot and zero.
template <class V>
V SmoothDamp(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
             float deltaTime) {
    // A paused frame moves nothing; without this the overshoot guard below divides 0 by 0.
    if (!(deltaTime > 0.0f)) return current;

    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap fit of exp(-x), good for the x a frame step produces.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const V originalTarget = target;
    // maxSpeed limits the length of the step, not each axis, so diagonals are not faster.
    const V change = V::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;

    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;

    // Never step past the real target.
    if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = V::zero;
    }
    return output;
}

}  // namespace engine::math_detail
