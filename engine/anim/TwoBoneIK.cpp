#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine::TwoBoneIK {

namespace {

constexpr float kTiny = 1e-5f;

// `v` without its part along the unit vector `axis`, made unit; zero when nothing is left.
Vector3 Across(Vector3 v, Vector3 axis) {
    const Vector3 p = v - axis * Vector3::Dot(v, axis);
    const float m = p.magnitude();
    return m > kTiny ? p / m : Vector3::zero;
}

// Any unit vector square to the unit vector `axis`, the same one every time for a given axis.
Vector3 AnySquare(Vector3 axis) {
    Vector3 p = Across(Vector3::down, axis);
    if (p == Vector3::zero) p = Across(Vector3::forward, axis);
    return p;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Pose Solve(const Pose& pose, Vector3 goal, Vector3 hint, float hintWeight) {
    const float upper = (pose.mid - pose.root).magnitude();
    const float lower = (pose.end - pose.mid).magnitude();
    if (upper <= kTiny || lower <= kTiny || !Finite(goal)) return pose;

    // The line from the root toward the goal; a goal on the root keeps the chain's own line.
    Vector3 toGoal = goal - pose.root;
    float distance = toGoal.magnitude();
    Vector3 dir;
    if (distance > kTiny) {
        dir = toGoal / distance;
    } else {
        const Vector3 reach = pose.end - pose.root;
        const Vector3 line = reach.magnitude() > kTiny ? reach : pose.mid - pose.root;
        dir = line.normalized();
    }
    // Nearer than the chain folds, or farther than it stretches: the nearest reachable point
    // on the same line. A little short of full stretch keeps the bend plane defined.
    const float shortest = std::fabs(upper - lower);
    const float longest = upper + lower;
    distance = std::clamp(distance, shortest, longest);

    // The side the middle joint bends to: the hint's, blended with the current bend's.
    const Vector3 current = Across(pose.mid - pose.root, dir);
    const float w = std::clamp(hintWeight, 0.0f, 1.0f);
    const Vector3 hinted = Finite(hint) ? Across(hint - pose.root, dir) : Vector3::zero;
    Vector3 side;
    if (hinted == Vector3::zero || w <= 0.0f)
        side = current;
    else if (current == Vector3::zero || w >= 1.0f)
        side = hinted;
    else
        side = Across(Vector3::Lerp(current, hinted, w), dir);
    if (side == Vector3::zero) side = current != Vector3::zero ? current : AnySquare(dir);

    // Law of cosines at the root.
    float cosRoot = distance > kTiny ? (upper * upper + distance * distance - lower * lower) /
                                           (2.0f * upper * distance)
                                     : 1.0f;
    cosRoot = std::clamp(cosRoot, -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
    Pose out;
    out.root = pose.root;
    out.mid = pose.root + dir * (upper * cosRoot) + side * (upper * sinRoot);
    // The end at its bone's length from the new middle, on the line toward the goal.
    const Vector3 midToEnd = pose.root + dir * distance - out.mid;
    const float m = midToEnd.magnitude();
    out.end = m > kTiny ? out.mid + midToEnd * (lower / m) : out.mid + dir * lower;
    return out;
}

void Apply(Transform* upper, Transform* mid, Transform* end, Vector3 goal, float positionWeight,
           Quaternion rotation, float rotationWeight, Vector3 hint, float hintWeight) {
    if (upper == nullptr || mid == nullptr || end == nullptr) return;
    const float pw = std::clamp(positionWeight, 0.0f, 1.0f);
    if (pw > 0.0f) {
        const Pose now{upper->position(), mid->position(), end->position()};
        const Vector3 blended = Vector3::Lerp(now.end, goal, pw);
        const Pose want = Solve(now, blended, hint, hintWeight);
        const Vector3 fromUpper = now.mid - now.root, toUpper = want.mid - want.root;
        if (fromUpper.magnitude() > kTiny && toUpper.magnitude() > kTiny)
            upper->SetRotation(Quaternion::FromToRotation(fromUpper, toUpper) * upper->rotation());
        // The upper bone's turn carried the lower one along; only what is left is turned now.
        const Vector3 midAt = mid->position();
        const Vector3 fromLower = end->position() - midAt, toLower = want.end - midAt;
        if (fromLower.magnitude() > kTiny && toLower.magnitude() > kTiny)
            mid->SetRotation(Quaternion::FromToRotation(fromLower, toLower) * mid->rotation());
    }
    const float rw = std::clamp(rotationWeight, 0.0f, 1.0f);
    if (rw > 0.0f) end->SetRotation(Quaternion::Slerp(end->rotation(), rotation, rw));
}

}  // namespace engine::TwoBoneIK
