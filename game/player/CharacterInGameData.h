#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class WeaponData;

// One character model of the player: its bones, animator and weapon holders. It switches
// between pistol and sniper and keeps the pistol in the hand matching the cover side.
class CharacterInGameData : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> mySpineBone;
    engine::Ref<engine::Transform> myRightHandBone;
    engine::Ref<engine::Transform> myLeftHandBone;
    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<engine::Transform> PistolInRightHandPos;
    engine::Ref<engine::Transform> PistolInLeftHandPos;
    engine::Ref<engine::Transform> RifleInHandPos;
    engine::Ref<engine::Transform> PistolOnLegPos;
    engine::Ref<engine::Transform> RifleOnBackPos;
    bool PistolShow = true;
    bool IsPistolInRightHand = true;
    engine::Ref<WeaponData> PistolInUseData;
    engine::Ref<WeaponData> SniperInUseData;

    void SetupWeaponsToShow(const engine::Prefab& pistol, const engine::Prefab& rifle);
    void ChangeWeapon(bool IsFirst);
    void TestChangeWeapon();
    // Gives the aim pose the bones and the player controller the animator and weapons.
    void HandOver();

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> pistolInHand_;
};
