#pragma once

namespace engine {

// End effectors an IK pass can pull onto a target, in the engine's order.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Joints whose bend direction an IK pass can steer.
enum class AvatarIKHint { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };

}  // namespace engine
