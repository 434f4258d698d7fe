/*
 * Converts between bone enumerators and their text names through one table indexed by the
 * enumerator's value, so the two directions cannot disagree.
 */
#include "engine/anim/HumanBodyBones.h"

namespace engine {

namespace {
constexpr std::string_view kNames[] = {
    "Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
    "LeftFoot",     "RightFoot",     "Spine",         "Chest",        "Neck",
    "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm", "RightUpperArm",
    "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand",    "LeftToes",
    "RightToes",    "LeftEye",       "RightEye",      "Jaw",          "UpperChest"};
// Compares counts only: a bone added to the enum without a name stops the build, but two names in
// swapped places would not.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(HumanBodyBones::LastBone));
}  // namespace

std::string_view HumanBodyBoneName(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= static_cast<int>(HumanBodyBones::LastBone)) return {};
    return kNames[i];
}

bool TryParseHumanBodyBone(std::string_view name, HumanBodyBones& out) {
    // An exact, case-sensitive scan: "Head" gives 10, while "head" runs through the table and
    // gives false.
    for (int i = 0; i < static_cast<int>(HumanBodyBones::LastBone); ++i)
        if (kNames[i] == name) {
            out = static_cast<HumanBodyBones>(i);
            return true;
        }
    return false;
}

}  // namespace engine
