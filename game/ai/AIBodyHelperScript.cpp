/*
 * Dresses an agent's body, arms it, shows its health and turns it into a ragdoll at death.
 * SetBodyPreset does the set-up: it picks a look, has SetWeapon fill the hands, and ties the hit
 * boxes back to the agent. SetHealth then follows each change of health it is given. DisableBody
 * ends the body's active life by cutting it loose from the agent, and passes through OnAiDestroy
 * to ReportKill, which the agent calls directly when it has no body.
 */
#include "game/ai/AIBodyHelperScript.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/AiIK.h"
#include "game/ai/AiScriptBase.h"
#include "game/ai/AiWeaponData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelObjectsSpawner.h"
#include "game/core/LookAtObject.h"
#include "game/player/ControllerManager.h"

namespace {
// Returns a pointer into the caller's list, so it is valid only while that list is unchanged.
// Range leaves out its upper bound: a list of 3 gives index 0, 1 or 2.
template <class T>
const T* PickFrom(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Clears the slot before showing one part, so at most one entry stays visible. If the drawn entry
// is an empty reference, the slot shows nothing.
void SwitchParts(const std::vector<engine::Ref<engine::GameObject>>& parts, bool on) {
    for (const auto& p : parts)
        if (engine::GameObject* go = p.get()) go->SetActive(false);
    if (on)
        if (const auto* chosen = PickFrom(parts))
            if (engine::GameObject* go = chosen->get()) go->SetActive(true);
}
}  // namespace

void AIBodyHelperScript::SwitchVariant(const BodyVariants& v, bool on) {
    // Each slot is drawn on its own, so looks mix freely.
    SwitchParts(v.Hair, on);
    SwitchParts(v.Face, on);
    SwitchParts(v.Glasses, on);
    SwitchParts(v.Body, on);
    SwitchParts(v.Hands, on);
    SwitchParts(v.Shoes, on);
}

// Hides the parts of every preset before choosing, because the template may arrive with some
// switched on. An index outside the list means a random look: with 3 presets, 2 is kept, while -1
// or 7 draws from 0 to 2. With no presets the index becomes -1 and no part is shown.
void AIBodyHelperScript::SetBodyPreset(int PresetIndex, AiScriptBase* AiScript,
                                       engine::Transform* LookAtPlayerPosForHealth,
                                       bool CanSetWeapon, bool Is2HandedEnemyX) {
    Is2HandedEnemy = Is2HandedEnemyX;
    for (const BodyShowPresets& p : AllBodyShowPresets)
        SwitchVariant(p.BodyVariantData, false);
    const int count = static_cast<int>(AllBodyShowPresets.size());
    int index = PresetIndex;
    if (count > 0 && (index < 0 || index >= count)) index = engine::Random::Range(0, count);
    BodyPresetInUseIndex = count > 0 ? index : -1;
    if (BodyPresetInUseIndex >= 0)
        BodyPresetInUse = AllBodyShowPresets[static_cast<size_t>(BodyPresetInUseIndex)];
    // Must follow the copy into BodyPresetInUse, since SetWeapon reads the gun types from there.
    if (CanSetWeapon) SetWeapon();
    // This link is how damage finds the agent; a box without it reports no hit.
    for (const auto& box : myBodyPartsHitBoxs)
        if (AiHitBox* b = box.get()) b->myAi = AiScript;
    if (LookAtObject* look = myHealthBaseLookAt.get())
        look->ToLookAtObject =
            LookAtPlayerPosForHealth != nullptr ? LookAtPlayerPosForHealth->gameObject() : nullptr;
    if (BodyPresetInUseIndex >= 0) SwitchVariant(BodyPresetInUse.BodyVariantData, true);
}

void AIBodyHelperScript::SetWeapon() {
    const LevelObjectsSpawner* spawner = LevelObjectsSpawner::instance.get();
    const std::vector<AIWeaponTypes>& types = BodyPresetInUse.BodyVariantData.WeaponTypes;
    // Gives null when the look lists no gun types, the spawner has no prefab for the drawn one, or
    // the hand is unset. Each call draws its own type, so the two hands may hold different guns.
    auto make = [&](engine::Transform* hand) -> engine::GameObject* {
        const AIWeaponTypes* type = PickFrom(types);
        const engine::Prefab* prefab =
            spawner != nullptr && type != nullptr ? spawner->GetAiWeapon(*type) : nullptr;
        if (prefab == nullptr || !*prefab || hand == nullptr) return nullptr;
        engine::GameObject* gun = Instantiate(*prefab, hand);
        if (gun != nullptr)
            gun->transform()->SetLocalPositionAndRotation(engine::Vector3::zero,
                                                          engine::Quaternion::identity);
        return gun;
    };
    WeaponInHand = make(RightHandPos.get());
    if (Is2HandedEnemy) {
        WeaponInHand_Left_For2HandedEnemyOnly = make(LeftHandPos_For2HandedEnemyOnly.get());
    } else if (AiIK* ik = IkScript.get()) {
        // A one-handed agent's left hand is steered to the grip of the new gun. Without a gun the
        // target is cleared, and AiIK then releases the hand.
        AiWeaponData* gun = WeaponInHand ? WeaponInHand->GetComponent<AiWeaponData>() : nullptr;
        ik->LeftHandObj = gun != nullptr ? gun->LeftHandIK.get() : nullptr;
    }
}

void AIBodyHelperScript::SetHealth(float CurrentHealth, float MaxHealth) {
    // 30 of 120 health fills 0.25 of the bar; a maximum of zero gives an empty bar instead of a
    // division by zero.
    if (engine::Image* fill = HealthFill.get())
        fill->SetFillAmount(MaxHealth > 0.0f ? CurrentHealth / MaxHealth : 0.0f);
    // Full health plays nothing, so the call made during set-up does not trigger the animation.
    if (CurrentHealth < MaxHealth)
        if (engine::Animation* anim = HealthFillBaseAnim.get()) anim->Play();
}

void AIBodyHelperScript::DisableBody(bool IsHead, bool IsExplosiveShot, AiType AiTypeIs,
                                     bool CanHideBody) {
    transform()->SetParent(nullptr, true);
    if (SupsiciousIcon) SupsiciousIcon->SetActive(false);
    // The animator has to stop before the body parts turn dynamic, or it would go on posing the
    // bones that physics should now move.
    if (engine::Animator* animator = myAnimator.get()) animator->SetEnabled(false);
    if (HealthFillBase) HealthFillBase->SetActive(false);
    for (const auto& part : myBodyParts)
        if (engine::Rigidbody* body = part.get()) body->SetIsKinematic(false);
    for (const auto& gun : {WeaponInHand, WeaponInHand_Left_For2HandedEnemyOnly})
        if (engine::GameObject* go = gun.get())
            if (auto* data = go->GetComponent<AiWeaponData>()) data->LoseGun();
    OnAiDestroy(IsHead, IsExplosiveShot, AiTypeIs, CanHideBody);
}

void AIBodyHelperScript::OnAiDestroy(bool IsHeadShot, bool IsExplosiveShot, AiType AiTypeIs,
                                     bool CanHideBody) {
    ReportKill(IsHeadShot, IsExplosiveShot, AiTypeIs);
    if (CanHideBody) Invoke("HideBody", 5.0f, &AIBodyHelperScript::HideBody);
}

// A civilian's death counts as no kill; the other kinds are counted, with bosses flagged. It is
// static so that it needs no body.
void AIBodyHelperScript::ReportKill(bool IsHeadShot, bool IsExplosiveShot, AiType AiTypeIs) {
    if (AiTypeIs != AiType::Civilian) {
        if (GameManager* gm = GameManager::instance.get())
            gm->AddKillToCounter(IsHeadShot, IsExplosiveShot, AiTypeIs == AiType::Boss);
        if (ControllerManager* c = ControllerManager::instance.get()) c->EnemyKilled();
    }
}

void AIBodyHelperScript::HideBody() {
    gameObject()->SetActive(false);
}

// Names the first part found missing, or returns null when the template is complete. Mounts matter
// only for an armed agent, and the left one only if it is also two-handed.
const char* AIBodyHelperScript::MissingPart(bool armed, bool twoHanded) const {
    if (!myAnimator) return "an animator";
    if (myBodyPartsHitBoxs.empty()) return "a hit box";
    if (armed && !RightHandPos) return "a weapon mount";
    if (armed && twoHanded && !LeftHandPos_For2HandedEnemyOnly) return "a left weapon mount";
    return nullptr;
}
