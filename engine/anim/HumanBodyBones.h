#pragma once

#include <string_view>

namespace engine {

// Bones of a humanoid rig, in the engine's order.
enum class HumanBodyBones {
    Hips = 0,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LeftEye,
    RightEye,
    Jaw,
    UpperChest,
    LastBone
};

// The enumerator's name ("RightHand"); empty for LastBone and out-of-range values.
std::string_view HumanBodyBoneName(HumanBodyBones bone);
// False when the name is not a bone; `out` is then untouched.
bool TryParseHumanBodyBone(std::string_view name, HumanBodyBones& out);

}  // namespace engine
