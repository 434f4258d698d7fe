/*
 * Equips a character model and keeps its visible weapons, animator and the shared managers in
 * step. SetupWeaponsToShow creates the weapons and ends in ChangeWeapon, which shows the right
 * holders, hands the references over and updates the ammo data. From then on Update moves the one
 * hand-held pistol between the two hands as the cover side changes.
 */
#include "game/player/CharacterInGameData.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/player/AimControllerManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/WeaponData.h"

namespace {
void ShowHolder(const engine::Ref<engine::Transform>& t, bool on) {
    // Skipping holders already in the wanted state avoids needless activation calls.
    if (t && t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
}
}  // namespace

void CharacterInGameData::OnEnable() {
    HandOver();
}

void CharacterInGameData::HandOver() {
    if (AimControllerManager* aim = AimControllerManager::instance.get())
        aim->Setup(mySpineBone.get(), myRightHandBone.get(), myLeftHandBone.get());
    if (ControllerManager* c = ControllerManager::instance.get())
        c->SetupRefrenceingData(myAnimator.get(), PistolInUseData.get(), SniperInUseData.get());
}

void CharacterInGameData::SetupWeaponsToShow(const engine::Prefab& pistol,
                                             const engine::Prefab& rifle) {
    // A missing holder yields null, and the weapon data below then stays null too.
    engine::GameObject* p =
        PistolInRightHandPos ? Instantiate(pistol, PistolInRightHandPos.get()) : nullptr;
    engine::GameObject* r = RifleInHandPos ? Instantiate(rifle, RifleInHandPos.get()) : nullptr;
    // The leg and back copies are for show: no reference to them is kept, and ActivateGun is not
    // called on them.
    if (PistolOnLegPos) Instantiate(pistol, PistolOnLegPos.get());
    if (RifleOnBackPos) Instantiate(rifle, RifleOnBackPos.get());
    pistolInHand_ = p;
    PistolInUseData = p ? p->GetComponent<WeaponData>() : nullptr;
    SniperInUseData = r ? r->GetComponent<WeaponData>() : nullptr;
    if (PistolInUseData) PistolInUseData->ActivateGun();
    if (SniperInUseData) SniperInUseData->ActivateGun();
    PistolShow = true;
    ChangeWeapon(true);
}

void CharacterInGameData::ChangeWeapon(bool IsFirst) {
    ShowHolder(PistolInRightHandPos, PistolShow);
    // Both hand holders are switched together because the single pistol may sit under either one.
    ShowHolder(PistolInLeftHandPos, PistolShow);
    ShowHolder(RifleInHandPos, !PistolShow);
    ShowHolder(PistolOnLegPos, !PistolShow);
    ShowHolder(RifleOnBackPos, PistolShow);
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // The hand-over also happens when the model first shows, but the model may sit under a
    // character root that is switched on only when play begins, and the clip counters below
    // need the weapons now.
    HandOver();
    // CharacterIK reads this value and applies its targets at 1, the pistol; the sniper's 0 leaves
    // them unused.
    if (myAnimator) myAnimator->SetFloat("weapon_type", PistolShow ? 1.0f : 0.0f);
    if (GameManager* gm = GameManager::instance.get()) gm->SetAmmoData(PistolShow, IsFirst);
}

void CharacterInGameData::TestChangeWeapon() {
    PistolShow = !PistolShow;
    ChangeWeapon(false);
}

void CharacterInGameData::Update() {
    // Before SetupWeaponsToShow has created the pistol there is nothing to move.
    if (!myAnimator || !pistolInHand_) return;
    // Cover direction 0 means the left hand; other values mean the right.
    IsPistolInRightHand = myAnimator->GetFloat("cover_direction") != 0.0f;
    engine::Transform* holder =
        IsPistolInRightHand ? PistolInRightHandPos.get() : PistolInLeftHandPos.get();
    engine::Transform* gun = pistolInHand_->transform();
    // Acts just on a change of hand, so the aim pose learns the new side in the same step as the
    // pistol moves.
    if (holder != nullptr && gun->parent() != holder) {
        gun->SetParent(holder, false);
        // Resetting the local pose and scale makes the pistol sit exactly as the new holder is
        // placed.
        gun->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
        gun->SetLocalScale(engine::Vector3::one);
        if (AimControllerManager* aim = AimControllerManager::instance.get())
            aim->IsRightHand = IsPistolInRightHand;
    }
}
