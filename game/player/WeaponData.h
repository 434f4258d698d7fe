#pragma once

#include <memory>
#include <vector>

#include "common/WeaponDataScriptable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include "engine/audio/AudioClip.h"

namespace engine {
class GameObject;
}  // namespace engine

// A weapon model in the character's hands: its catalogue record (which also holds the live
// round count, so each weapon keeps its clip across switches), muzzle flash and sound pool.
class WeaponData : public engine::MonoBehaviour {
public:
    std::shared_ptr<WeaponDataScriptable> myInfo;
    engine::Ref<engine::GameObject> MuzzleFlashObject;
    engine::Prefab BulletForShowCasing;
    std::vector<engine::Ref<engine::GameObject>> BulletForShowCasingList;
    int IndexOfPoolBullet = 0;
    engine::Prefab AudioSourcePrefab;
    std::vector<engine::AudioClipPtr> WeaponOpenSounds;
    std::vector<engine::AudioClipPtr> WeaponFireSounds;
    std::vector<engine::AudioClipPtr> WeaponReloadSounds;
    std::vector<engine::Ref<engine::GameObject>> WeaponSoundsList;
    int IndexOfPoolSound = 0;

    // Full clip in the record and fresh pools.
    void ActivateGun();
    int WeaponClipSize() const { return myInfo ? myInfo->WeaponClipSize : 0; }
    int numberOfAmmoInClip() const { return myInfo ? myInfo->numberOfAmmoInClip : 0; }
    void numberOfAmmoInClip(int value) {
        if (myInfo) myInfo->numberOfAmmoInClip = value;
    }
    int WeaponDamage() const { return myInfo ? myInfo->GetWeaponDamage() : 0; }
    int HeadShotDamage() const { return myInfo ? myInfo->GetHeadShotDamage() : 0; }
    engine::Vector3 CameraPositionShakeValue() const {
        return myInfo ? myInfo->CameraPositionShakeValue : engine::Vector3::zero;
    }
    engine::Vector3 CameraRotationShakeValue() const {
        return myInfo ? myInfo->CameraRotationShakeValue : engine::Vector3::zero;
    }

    // Muzzle flash (pistol only) and a shot sound, from the replacement clips when given.
    void FireBulletEffects(bool IsPistol, const engine::Vector3& EndPoint, bool ChangeShotSound,
                           const std::vector<engine::AudioClipPtr>& ShotSounds);
    void ReloadWeaponEffects() { UseSoundFromPool(WeaponReloadSounds); }
    void ChangeWeaponEffects() { UseSoundFromPool(WeaponOpenSounds); }
    void UseSoundFromPool(const std::vector<engine::AudioClipPtr>& clips);

    // How many shots this weapon made in the mission (for tests and the bot).
    int shotsFired = 0;
    // Where the last pooled pistol bullet was sent.
    engine::Vector3 lastBulletTarget;

protected:
    void OnDisable() override;
};
