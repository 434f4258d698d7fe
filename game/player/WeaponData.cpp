/*
 * Keeps two pools per weapon, sound objects and pistol bullets, and uses them in turn for each
 * shot, reload or weapon change. ActivateGun must run first, because it builds both pools; until
 * then sounds are skipped and no bullet is placed. Each pool has its own index that wraps round at
 * the end of the list, so the oldest entry is reused next.
 */
#include "game/player/WeaponData.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "game/core/AutoDisablerOrDestroyer.h"

void WeaponData::ActivateGun() {
    if (myInfo) myInfo->ActivateGun();
    // The old pool is destroyed before the new one is built, so activating the same weapon again
    // does not pile up objects.
    for (auto& s : WeaponSoundsList)
        if (s) Destroy(s.get());
    WeaponSoundsList.clear();
    IndexOfPoolSound = 0;
    if (AudioSourcePrefab) {
        // Three more than the clip, so a shot, a reload and a weapon change can overlap: a clip of
        // 7 gives 10 sound objects. Without a record the clip counts as 0 and 3 are made.
        for (int i = 0; i < WeaponClipSize() + 3; ++i) {
            engine::GameObject* go = Instantiate(AudioSourcePrefab, transform());
            if (go == nullptr) continue;
            go->name = "Weapon Sound (" + std::to_string(i) + ")";
            // A pooled object has to outlive its timer to be played again.
            if (auto* d = go->GetComponent<AutoDisablerOrDestroyer>()) d->IsToDestroy = false;
            go->SetActive(false);
            WeaponSoundsList.emplace_back(go);
        }
    }
    // The visible pistol bullets wait switched off at the top of the scene; the shot itself is
    // a ray, so a pooled bullet is only placed and aimed (a tracer may fly it later).
    for (auto& b : BulletForShowCasingList)
        if (b) Destroy(b.get());
    BulletForShowCasingList.clear();
    IndexOfPoolBullet = 0;
    if (BulletForShowCasing) {
        engine::Transform* muzzle =
            MuzzleFlashObject ? MuzzleFlashObject->transform() : transform();
        BulletForShowCasingList.reserve(static_cast<size_t>(WeaponClipSize()));
        for (int i = 0; i < WeaponClipSize(); ++i) {
            engine::GameObject* go =
                Instantiate(BulletForShowCasing, muzzle->position(), muzzle->rotation());
            // Failed copies are skipped, so the list can be shorter than the clip; the index
            // therefore wraps on the list's size, not the clip's.
            if (go == nullptr) continue;
            go->name = "Bullet (" + std::to_string(i) + ")";
            go->SetActive(false);
            BulletForShowCasingList.emplace_back(go);
        }
    }
}

void WeaponData::UseSoundFromPool(const std::vector<engine::AudioClipPtr>& clips) {
    if (clips.empty() || WeaponSoundsList.empty()) return;
    engine::AudioClipPtr clip =
        clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    // The index is a public field, so it is brought back into range before use.
    if (IndexOfPoolSound >= static_cast<int>(WeaponSoundsList.size())) IndexOfPoolSound = 0;
    engine::GameObject* go = WeaponSoundsList[static_cast<size_t>(IndexOfPoolSound)].get();
    // Advances before the null check, so a destroyed entry costs one silent call and the next call
    // moves on to another object.
    IndexOfPoolSound = (IndexOfPoolSound + 1) % static_cast<int>(WeaponSoundsList.size());
    if (go == nullptr) return;
    if (auto* source = go->GetComponent<engine::AudioSource>()) source->clip = clip;
    // The timer follows the clip's length so that the sound is not cut short; a null clip gets 1
    // second.
    if (auto* d = go->GetComponent<AutoDisablerOrDestroyer>())
        d->DelayToCheck = clip ? clip->length : 1.0f;
    // Re-showing an object that is still playing restarts its sound and its timer.
    if (go->activeSelf()) go->SetActive(false);
    go->SetActive(true);
}

void WeaponData::FireBulletEffects(bool IsPistol, const engine::Vector3& EndPoint,
                                   bool ChangeShotSound,
                                   const std::vector<engine::AudioClipPtr>& ShotSounds) {
    ++shotsFired;
    // Switched off first so that switching it on again restarts the flash during rapid fire.
    if (MuzzleFlashObject && MuzzleFlashObject->activeSelf()) MuzzleFlashObject->SetActive(false);
    if (IsPistol && MuzzleFlashObject) MuzzleFlashObject->SetActive(true);
    if (IsPistol && !BulletForShowCasingList.empty()) {
        if (IndexOfPoolBullet >= static_cast<int>(BulletForShowCasingList.size()))
            IndexOfPoolBullet = 0;
        engine::GameObject* bullet =
            BulletForShowCasingList[static_cast<size_t>(IndexOfPoolBullet)].get();
        IndexOfPoolBullet =
            (IndexOfPoolBullet + 1) % static_cast<int>(BulletForShowCasingList.size());
        if (bullet != nullptr) {
            engine::Transform* muzzle =
                MuzzleFlashObject ? MuzzleFlashObject->transform() : transform();
            // The bullet is aimed from the muzzle at the end point; if the two coincide it takes
            // the muzzle's rotation instead.
            const engine::Vector3 to = EndPoint - muzzle->position();
            bullet->transform()->SetPositionAndRotation(
                muzzle->position(), to.sqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(to)
                                                             : muzzle->rotation());
            lastBulletTarget = EndPoint;
        }
    }
    // With ChangeShotSound set and an empty ShotSounds the shot is silent; there is no fall back
    // to WeaponFireSounds.
    UseSoundFromPool(ChangeShotSound ? ShotSounds : WeaponFireSounds);
}

void WeaponData::OnDisable() {
    // Otherwise a flash lit as the weapon is put away could still be lit when it comes back.
    if (MuzzleFlashObject) MuzzleFlashObject->SetActive(false);
}
