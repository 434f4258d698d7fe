#pragma once

#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}
class WeaponsCameraRotation;

// The aim pose: while aiming, bends the spine (and optionally the weapon hand) so that the aim
// axis points at the target of the cover side in use.
class AimControllerManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<AimControllerManager> instance;

    std::vector<engine::Ref<engine::Transform>> targetTransform;      // one per cover side
    std::vector<engine::Ref<engine::Transform>> handTargetTransform;  // same indexing
    bool UseHandTransfrom = false;
    int Sideindex = 0;
    bool InAimMode = false;
    engine::Ref<engine::Transform> aimTransform;  // its forward axis is the current aim
    engine::Ref<engine::Transform> Spinebone;
    engine::Ref<engine::Transform> RightHandbone;
    engine::Ref<engine::Transform> LeftHandbone;
    bool IsRightHand = true;
    engine::Ref<WeaponsCameraRotation> WeaponsCameraRotationScript;

    void Setup(engine::Transform* spine, engine::Transform* rightHand, engine::Transform* leftHand);
    void SetInAimMode(WeaponType weapon, bool IsInAim);
    void ChangeSideIndex(int cover_direction) { Sideindex = cover_direction; }

protected:
    void Awake() override;
    void LateUpdate() override;
};
