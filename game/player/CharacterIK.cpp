/*
 * Places hands and elbows on target transforms during the animator's IK pass, in two variants
 * sharing the helpers below. CharacterIK reads the animator parameters in that pass, and its
 * Update uses the stored values to ease the weight that later passes apply. IK keeps no weight and
 * picks its targets by weapon type.
 */
#include "game/player/CharacterIK.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace {

using engine::Animator;
using engine::AvatarIKGoal;
using engine::AvatarIKHint;

void HandGoal(Animator* a, AvatarIKGoal goal, engine::Transform* target, float weight) {
    // A missing target forces the weight to zero, so a weight set for an earlier target does not
    // linger.
    const float w = target != nullptr ? weight : 0.0f;
    if (target != nullptr) {
        a->SetIKPosition(goal, target->position());
        a->SetIKRotation(goal, target->rotation());
    }
    a->SetIKPositionWeight(goal, w);
    a->SetIKRotationWeight(goal, w);
}

void ElbowHint(Animator* a, AvatarIKHint hint, engine::Transform* target, float weight) {
    if (target != nullptr) a->SetIKHintPosition(hint, target->position());
    a->SetIKHintPositionWeight(hint, target != nullptr ? weight : 0.0f);
}

template <class T>
engine::Transform* At(const std::vector<engine::Ref<engine::Transform>>& list, T index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && static_cast<size_t>(index) < list.size()
               ? list[static_cast<size_t>(index)].get()
               : nullptr;
}

}  // namespace

void CharacterIK::Awake() {
    if (!_Animator) _Animator = GetComponent<Animator>();
}

void CharacterIK::Update() {
    // Clamping makes a long frame land on the goal instead of overshooting: at speed 4, 0.05 s
    // gives 0.2 and anything from 0.25 s gives 1.
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime * IkWeightLerpSpeed);
    float goal = 0.0f;
    if (TestWeightCheck)
        goal = IkWeightForAll_Test;
    else if (_Animator && ikActive && weapon_type == 1.0f)
        goal = 1.0f;
    IkWeightForAll = engine::Mathf::Lerp(IkWeightForAll, goal, k);
}

void CharacterIK::OnAnimatorIK(int) {
    Animator* a = _Animator.get();
    if (a == nullptr) return;
    weapon_type = a->GetFloat("weapon_type");
    cover_direction = a->GetFloat("cover_direction");
    ikActive = a->GetBool("aim");
    // The exact comparison works for the pistol because CharacterInGameData sets this parameter to
    // exactly 1 or 0.
    if (!ikActive || weapon_type != 1.0f) return;
    // The cast drops the fraction, so 1.9 still selects side 1.
    const int side = static_cast<int>(cover_direction);
    if (side < 0 || static_cast<size_t>(side) >= CharacterIKSideWise.size()) return;
    const CharacterIKForm& form = CharacterIKSideWise[static_cast<size_t>(side)];
    HandGoal(a, AvatarIKGoal::RightHand, form.RightHandObj.get(), IkWeightForAll);
    ElbowHint(a, AvatarIKHint::RightElbow, form.RightElbowObj.get(), IkWeightForAll);
    HandGoal(a, AvatarIKGoal::LeftHand, form.LeftHandObj.get(), IkWeightForAll);
    // The supporting elbow always takes its hint in full: it only steers the bend.
    ElbowHint(a, AvatarIKHint::LeftElbow, form.LeftElbowObj.get(), 1.0f);
}

void IK::Awake() {
    if (!_Animator) _Animator = GetComponent<Animator>();
}

void IK::OnAnimatorIK(int) {
    Animator* a = _Animator.get();
    if (a == nullptr) return;
    weapon_type = a->GetFloat("weapon_type");
    ikActive = a->GetBool("aim");
    if (!ikActive) return;
    // An index beyond a list makes At return null, which gives that hand or elbow zero weight
    // while the others still follow their targets.
    const int index = static_cast<int>(weapon_type);
    HandGoal(a, AvatarIKGoal::RightHand, At(RightHandObj, index), 1.0f);
    ElbowHint(a, AvatarIKHint::RightElbow, At(RightElbowObj, index), 1.0f);
    HandGoal(a, AvatarIKGoal::LeftHand, At(LeftHandObj, index), 1.0f);
    ElbowHint(a, AvatarIKHint::LeftElbow, At(LeftElbowObj, index), 1.0f);
}
