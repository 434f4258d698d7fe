/*
 * Bends the player's aim pose in LateUpdate: the rotation that takes the aim transform's forward
 * axis onto the target picked by Sideindex is applied to the spine, and a second one optionally to
 * a hand. The pose needs bones from Setup and stays off until SetInAimMode enables it, which also
 * passes the weapon to the camera rotation.
 */
#include "game/player/AimControllerManager.h"

#include "engine/core/GameObject.h"
#include "game/player/WeaponsCameraRotation.h"

void AimControllerManager::Awake() {
    if (instance == nullptr) instance = this;
}

void AimControllerManager::Setup(engine::Transform* spine, engine::Transform* rightHand,
                                 engine::Transform* leftHand) {
    Spinebone = spine;
    RightHandbone = rightHand;
    LeftHandbone = leftHand;
}

void AimControllerManager::SetInAimMode(WeaponType weapon, bool IsInAim) {
    InAimMode = IsInAim;
    WeaponsCameraRotation* cam = WeaponsCameraRotationScript.get();
    if (cam == nullptr) cam = WeaponsCameraRotation::instance.get();
    if (cam != nullptr) {
        cam->ActiveWeaponSensitvity = weapon;
        cam->SetRotationSensities(weapon, IsInAim);
    }
}

void AimControllerManager::LateUpdate() {
    // Markers are switched off every frame and only the side in use comes back on.
    for (auto& t : targetTransform)
        if (t && t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
    // An index outside the list ends the frame here, with the markers just switched off still
    // hidden.
    if (!InAimMode || Sideindex < 0 || Sideindex >= static_cast<int>(targetTransform.size()))
        return;
    engine::Transform* target = targetTransform[static_cast<size_t>(Sideindex)].get();
    engine::Transform* aim = aimTransform.get();
    if (target == nullptr || aim == nullptr) return;
    if (target->childCount() > 0) target->GetChild(0)->gameObject()->SetActive(true);

    // Both turns are measured before any bone moves.
    const engine::Quaternion s =
        engine::Quaternion::FromToRotation(aim->forward(), target->position() - aim->position());
    // Identity is the fallback: a side without a hand target, or a hand list shorter than
    // targetTransform, leaves the hand's rotation unchanged.
    engine::Quaternion h = engine::Quaternion::identity;
    engine::Transform* handTarget = Sideindex < static_cast<int>(handTargetTransform.size())
                                        ? handTargetTransform[static_cast<size_t>(Sideindex)].get()
                                        : nullptr;
    if (handTarget != nullptr)
        h = engine::Quaternion::FromToRotation(aim->forward(),
                                               handTarget->position() - aim->position());
    // Multiplying from the left applies the turn in world space, matching the world directions it
    // was measured from.
    if (Spinebone) Spinebone->SetRotation(s * Spinebone->rotation());
    if (UseHandTransfrom) {
        engine::Transform* hand = IsRightHand ? RightHandbone.get() : LeftHandbone.get();
        if (hand != nullptr) hand->SetRotation(h * hand->rotation());
    }
}
