#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// An agent's gun: it only shows firing (flash, pooled sound, and for misses an impact at a
// miss-fire point plus a visible bullet). Whether a shot hurts is decided before it is asked.
class AiWeaponData : public engine::MonoBehaviour {
public:
    float WeaponFiringDelay_Min = 0.1f;
    float WeaponFiringDelay_Max = 0.2f;
    int WeaponRoundsFiredDelay_Min = 3;  // rounds per burst: min up to max - 1
    int WeaponRoundsFiredDelay_Max = 6;
    engine::Ref<engine::GameObject> MuzzleFlash;
    engine::Ref<engine::Transform> LeftHandIK;
    engine::Prefab BulletForShowCasing;
    std::vector<engine::Ref<engine::GameObject>> BulletForShowCasingList;
    int IndexOfPoolBullet = 0;
    engine::Prefab AudioSourcePrefab;
    float AudioSourceVolume = 1.0f;
    std::vector<engine::AudioClipPtr> WeaponFireSounds;
    std::vector<engine::Ref<engine::GameObject>> WeaponFireSoundsList;
    int IndexOfPoolSound = 0;
    bool IsGunActive = true;

    void MakeSoundPool();
    void MakeBulletPool();
    void ShowFireEffects(const std::vector<engine::Ref<engine::Transform>>& MissFirePoints,
                         bool MissedPlayerFire);
    void ShowFireEffects_Once(const std::vector<engine::Ref<engine::Transform>>& MissFirePoints,
                              bool MissedPlayerFire);
    void UseSoundFromPool();
    void UseBulletFromPool(engine::Transform* MissedPointX);
    void LoseGun();
    void HideGun();

protected:
    void Start() override;

private:
    engine::Coroutine BurstRoutine(bool missed);
    void OneRound(const std::vector<engine::Ref<engine::Transform>>& points, bool missed);
    // Each round kicks the holder's body back: its animator plays the Fire clip from the top.
    void PlayRecoil();
    bool poolsMade_ = false;
    // The burst's miss-fire points, kept by the gun: a dropped gun may outlive its agent.
    std::vector<engine::Ref<engine::Transform>> burstPoints_;
};
