/*
 * Shows an agent's gun firing and then being dropped. Start fills two pools of inactive objects,
 * one of sounds and one of bullets, and the rounds use each pool in rotation through its own
 * index. ShowFireEffects runs a timed burst as a coroutine, while ShowFireEffects_Once shows a
 * single round for callers that keep their own timing; both end in OneRound. IsGunActive gates
 * both, and LoseGun clears it, so a burst in progress ends at its next loop check.
 */
#include "game/ai/AiWeaponData.h"

#include <string>

#include "common/YieldWaitSecondsScript.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/BulletMoveTowardsPoint.h"
#include "game/core/AutoDisablerOrDestroyer.h"
#include "game/player/LayerAndTagCheckerManager.h"

void AiWeaponData::Start() {
    MakeSoundPool();
    MakeBulletPool();
}

void AiWeaponData::MakeSoundPool() {
    WeaponFireSoundsList.clear();
    IndexOfPoolSound = 0;
    if (!AudioSourcePrefab) return;
    WeaponFireSoundsList.reserve(10);
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* go = Instantiate(AudioSourcePrefab, transform());
        // A failed instantiation is skipped, so a pool may hold fewer than ten entries. That is
        // why the indexes wrap on the list's real size.
        if (go == nullptr) continue;
        go->name = "Enemy Weapon Sound (" + std::to_string(i) + ")";
        engine::AudioClipPtr clip;
        // The clip is drawn once per entry, not per shot, so a gun's mix of sounds is settled
        // here. The upper bound is exclusive: four clips give indexes 0 to 3.
        if (!WeaponFireSounds.empty())
            clip = WeaponFireSounds[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(WeaponFireSounds.size())))];
        if (auto* source = go->GetComponent<engine::AudioSource>()) {
            source->clip = clip;
            source->volume = AudioSourceVolume;
        }
        if (auto* off = go->GetComponent<AutoDisablerOrDestroyer>()) {
            off->IsToDestroy = false;
            // The delay follows the clip, so the object stays on long enough to be heard.
            off->DelayToCheck = clip ? clip->length : 0.1f;
        }
        go->SetActive(false);
        WeaponFireSoundsList.emplace_back(go);
    }
}

void AiWeaponData::MakeBulletPool() {
    BulletForShowCasingList.clear();
    IndexOfPoolBullet = 0;
    poolsMade_ = true;
    if (!BulletForShowCasing) return;
    // The bullets get no parent and so do not follow the gun; UseBulletFromPool moves them to the
    // muzzle again for each shot.
    engine::Transform* muzzle = MuzzleFlash ? MuzzleFlash->transform() : transform();
    BulletForShowCasingList.reserve(10);
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* go =
            Instantiate(BulletForShowCasing, muzzle->position(), muzzle->rotation());
        if (go == nullptr) continue;
        go->name = "Bullet (" + std::to_string(i) + ")";
        go->SetActive(false);
        BulletForShowCasingList.emplace_back(go);
    }
}

void AiWeaponData::UseSoundFromPool() {
    if (WeaponFireSoundsList.empty()) return;
    if (IndexOfPoolSound >= static_cast<int>(WeaponFireSoundsList.size())) IndexOfPoolSound = 0;
    if (engine::GameObject* go =
            WeaponFireSoundsList[static_cast<size_t>(IndexOfPoolSound)].get()) {
        // Restart a sound still playing from the previous lap.
        go->SetActive(false);
        go->SetActive(true);
    }
    IndexOfPoolSound = (IndexOfPoolSound + 1) % static_cast<int>(WeaponFireSoundsList.size());
}

void AiWeaponData::UseBulletFromPool(engine::Transform* MissedPointX) {
    if (BulletForShowCasingList.empty() || MissedPointX == nullptr) return;
    if (IndexOfPoolBullet >= static_cast<int>(BulletForShowCasingList.size()))
        IndexOfPoolBullet = 0;
    engine::GameObject* go = BulletForShowCasingList[static_cast<size_t>(IndexOfPoolBullet)].get();
    // The index moves on before the null check, so a destroyed entry costs one visible bullet and
    // does not block those behind it. With ten entries, 9 is followed by 0.
    IndexOfPoolBullet = (IndexOfPoolBullet + 1) % static_cast<int>(BulletForShowCasingList.size());
    if (go == nullptr) return;
    engine::Transform* muzzle = MuzzleFlash ? MuzzleFlash->transform() : transform();
    // Must come before SetActive, or a reused bullet would be switched on where its last flight
    // ended.
    go->transform()->SetPositionAndRotation(muzzle->position(), muzzle->rotation());
    // Seen in flight: switched on here, and off again by the bullet when it arrives.
    go->SetActive(true);
    if (auto* bullet = go->GetComponent<BulletMoveTowardsPoint>())
        bullet->SetupBullet(MissedPointX->position());
}

void AiWeaponData::PlayRecoil() {
    static constexpr int kAim = engine::Animator::StringToHash("Aim");
    static constexpr int kFire = engine::Animator::StringToHash("Fire");
    // Once LoseGun has detached the gun there is no parent, and the kick is left out.
    engine::Transform* hand = transform()->parent();
    engine::Animator* holder =
        hand != nullptr ? hand->gameObject()->GetComponentInParent<engine::Animator>() : nullptr;
    // Only from the aim pose, and never cutting a move into another pose short.
    if (holder == nullptr || !holder->enabled() || holder->IsInTransition(0)) return;
    const int state = holder->GetCurrentAnimatorStateInfo(0).shortNameHash;
    // Fire is accepted besides Aim so that a round arriving while the clip still plays restarts it
    // from time 0.
    if (state == kAim || state == kFire) holder->Play(kFire, 0, 0.0f);
}

void AiWeaponData::OneRound(const std::vector<engine::Ref<engine::Transform>>& points,
                            bool missed) {
    PlayRecoil();
    if (engine::GameObject* flash = MuzzleFlash.get()) {
        flash->SetActive(false);
        flash->SetActive(true);
    }
    UseSoundFromPool();
    if (!missed || points.empty()) return;
    // Drawn anew for each round, so the misses of one burst spread over the points.
    engine::Transform* point =
        points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))]
            .get();
    if (point == nullptr) return;
    if (LayerAndTagCheckerManager* impacts = LayerAndTagCheckerManager::instance.get())
        impacts->CreateAiMissFireParticals(point->position(), point->forward());
    UseBulletFromPool(point);
}

void AiWeaponData::ShowFireEffects(
    const std::vector<engine::Ref<engine::Transform>>& MissFirePoints, bool MissedPlayerFire) {
    if (!IsGunActive) return;
    burstPoints_.assign(MissFirePoints.begin(), MissFirePoints.end());
    // Returns without waiting for the burst; a caller that needs a pause after the shots has to
    // allow for their length itself.
    StartCoroutine(BurstRoutine(MissedPlayerFire));
}

void AiWeaponData::ShowFireEffects_Once(
    const std::vector<engine::Ref<engine::Transform>>& MissFirePoints, bool MissedPlayerFire) {
    if (!IsGunActive) return;
    OneRound(MissFirePoints, MissedPlayerFire);
}

engine::Coroutine AiWeaponData::BurstRoutine(bool missed) {
    const int rounds =
        engine::Random::Range(WeaponRoundsFiredDelay_Min, WeaponRoundsFiredDelay_Max);
    for (int i = 0; i < rounds && IsGunActive; ++i) {
        OneRound(burstPoints_, missed);
        // The wait follows the last round too, so its flash stays visible for one more delay
        // before it is switched off below.
        co_await YieldWaitSecondsScript::GetRandomWaitForSeconds(WeaponFiringDelay_Min,
                                                                 WeaponFiringDelay_Max);
    }
    if (engine::GameObject* flash = MuzzleFlash.get()) flash->SetActive(false);
}

void AiWeaponData::LoseGun() {
    IsGunActive = false;
    engine::GameObject* go = gameObject();
    auto* body = go->GetComponent<engine::Rigidbody>();
    if (body == nullptr) body = go->AddComponent<engine::Rigidbody>();
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    body->SetIsKinematic(false);
    if (auto* collider = go->GetComponent<engine::Collider>()) collider->SetEnabled(true);
    // Detaches the gun but keeps its world pose, so it falls from where the hand held it.
    transform()->SetParent(nullptr, true);
    Invoke("HideGun", 5.0f, &AiWeaponData::HideGun);
}

void AiWeaponData::HideGun() {
    gameObject()->SetActive(false);
}
