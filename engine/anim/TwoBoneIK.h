#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Analytic two-bone inverse kinematics (upper arm and forearm, thigh and shin): the end of the
// chain is brought onto a goal while both bone lengths stay as they are, bending the middle
// joint toward a hint. Goals out of reach straighten the chain toward them; goals closer than
// the chain can fold stop at the fold. Zero-length bones and coincident points leave the chain
// untouched or pick a stable bend, never a NaN.
namespace TwoBoneIK {

struct Pose {
    Vector3 root, mid, end;
};

// Where the middle and end joints go so that `end` lies on `goal` (or as close as the bone
// lengths allow). `pose` is the current chain; `hint` steers the bend with `hintWeight` (0 keeps
// the current bend's side).
Pose Solve(const Pose& pose, Vector3 goal, Vector3 hint, float hintWeight);

// Turns the two bones so their joints follow Solve for the goal, blended by `positionWeight`,
// then turns the end bone toward `rotation` by `rotationWeight`. `mid` must be a descendant of
// `upper` and `end` of `mid`. Null bones leave the chain untouched.
void Apply(Transform* upper, Transform* mid, Transform* end, Vector3 goal, float positionWeight,
           Quaternion rotation, float rotationWeight, Vector3 hint, float hintWeight);

}  // namespace TwoBoneIK

}  // namespace engine
