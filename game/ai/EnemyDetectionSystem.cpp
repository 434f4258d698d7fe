/*
 * Casts a ray from the camera on each Update while the game is ongoing and sorts what it strikes
 * into Hitting or Idle. The result goes into NewDetectionState, which ChangeAimDotColor then
 * compares with CurrentDetectionState, repainting the images only on a change. The cast must
 * therefore come first, and outside ongoing play the dot keeps its last colour.
 */
#include "game/ai/EnemyDetectionSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/GameManager.h"
#include "game/player/ChestScript.h"
#include "game/player/ExplosiveScript.h"

void EnemyDetectionSystem::Update() {
    GameManager* gm = GameManager::instance.get();
    if (gm == nullptr || gm->gameplayState != GameplayState::OnGoing) return;
    CheckObjectInfrontOfCamera();
    ChangeAimDotColor();
}

void EnemyDetectionSystem::CheckObjectInfrontOfCamera() {
    engine::Transform* cam = PlayerCamera.get();
    if (cam == nullptr) return;
    const float u1 = engine::Random::Range(-inaccuracy, inaccuracy);
    const float u2 = engine::Random::Range(-inaccuracy, inaccuracy);
    // The offsets tilt the ray before it is normalised: at an inaccuracy of 0.1 each axis strays
    // by up to about 5.7 degrees, at 0 the ray goes straight ahead.
    const engine::Vector3 v = cam->forward() + cam->up() * u1 + cam->right() * u2;
    const engine::Vector3 d = v.magnitude() > 0.00001f ? v.normalized() : engine::Vector3::zero;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->position(), d, hit, range, mask)) {
        NewDetectionState = EnemyDetectionEnums::Idle;
        return;
    }
    engine::GameObject* struck = hit.collider ? hit.collider->gameObject() : nullptr;
    if (struck == nullptr) {
        NewDetectionState = EnemyDetectionEnums::Idle;
        return;
    }
    if (auto* box = struck->GetComponent<AiHitBox>()) {
        // Aiming at a body already down leaves the dot as it was.
        const AiScriptBase* ai = box->myAi.get();
        if (ai != nullptr && !ai->IsDead) NewDetectionState = EnemyDetectionEnums::Hitting;
        return;
    }
    if (auto* chest = struck->GetComponent<ChestScript>()) {
        // A used chest leaves the state untouched, just as a dead body does.
        if (!chest->IsUsed) NewDetectionState = EnemyDetectionEnums::Hitting;
        return;
    }
    NewDetectionState = struck->GetComponent<ExplosiveScript>() != nullptr
                            ? EnemyDetectionEnums::Hitting
                            : EnemyDetectionEnums::Idle;
}

void EnemyDetectionSystem::ChangeAimDotColor() {
    // Both states start as Idle, so the images keep their own colour until something is first hit.
    if (NewDetectionState == CurrentDetectionState) return;
    CurrentDetectionState = NewDetectionState;
    CurrentColor = CurrentDetectionState == EnemyDetectionEnums::Idle ? NormalColor : HitColor;
    for (const auto& item : AimCenterItems)
        if (engine::Image* image = item.get()) image->color = CurrentColor;
}
