/*
 * Pulls the left hand to a target's position and rotation at full weight during the animator's IK
 * pass.
 */
#include "game/ai/AiIK.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"

void AiIK::OnAnimatorIK(int) {
    engine::Animator* animator = _Animator.get();
    if (animator == nullptr || !IsActive) return;
    if (engine::Transform* hand = LeftHandObj.get()) {
        animator->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 1.0f);
        animator->SetIKRotationWeight(engine::AvatarIKGoal::LeftHand, 1.0f);
        animator->SetIKPosition(engine::AvatarIKGoal::LeftHand, hand->position());
        animator->SetIKRotation(engine::AvatarIKGoal::LeftHand, hand->rotation());
    } else {
        // With no target the weights go to zero, leaving the hand to the animation.
        animator->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 0.0f);
        animator->SetIKRotationWeight(engine::AvatarIKGoal::LeftHand, 0.0f);
    }
}
