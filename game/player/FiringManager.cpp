/*
 * Resolves a shot from the camera's position and view and passes the result on to whatever was
 * struck. Fire stores the weapon, ResolveShot casts one ray and picks the reaction, and HitEnemy
 * applies damage to an agent with its blood, push and achievement. AlertMaker and SuspiciosMaker
 * rouse the agents around a point. Impact and alarm points pile up during play and are written out
 * as one event when the object is destroyed.
 */
#include "game/player/FiringManager.h"

#include "common/MissionDataManager.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EventLog.h"
#include "engine/render/Camera.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/GameManager.h"
#include "game/core/ItemHudDisplayManager.h"
#include "game/player/ChestScript.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ExplosiveScript.h"
#include "game/player/LayerAndTagCheckerManager.h"
#include "game/player/SlowMotionBulletScript.h"

namespace {
// A mission makes a few dozen shots; the editor lists never grow during play.
constexpr size_t kReservedPoints = 1024;
}  // namespace

void FiringManager::Awake() {
    // The first instance to wake keeps the slot; a later one does not replace it while it is set.
    if (instance == nullptr) instance = this;
    // Up to 1024 points in each list are stored without reallocating in the middle of a shot. More
    // still fit, at the cost of a reallocation.
    HitPoints.reserve(kReservedPoints);
    SuspectPoints.reserve(kReservedPoints);
}

void FiringManager::OnDestroy() {
    // A session without a single impact or alarm writes no event.
    if (HitPoints.empty() && SuspectPoints.empty()) return;
    auto points = [](const std::vector<engine::Vector3>& list) {
        nlohmann::json out = nlohmann::json::array();
        for (const engine::Vector3& p : list)
            out.push_back({p.x, p.y, p.z});
        return out;
    };
    nlohmann::json fields = {{"impacts", points(HitPoints)},
                             {"alarms", points(SuspectPoints)},
                             {"alarmRange", SuspiciosRange}};
    // Map and mission number are added only while a mission is set; the points are written either
    // way.
    const MissionDataManager* missions = MissionDataManager::instance.get();
    if (missions != nullptr && missions->CurrentMissionSet) {
        static const char* const kMaps[] = {"City", "Factory", "Town"};
        const MissionDataSets& d = missions->CurrentMissionSet->LevelData;
        // The remainder wraps a value past the table, so 3 would read as City again.
        fields["map"] = kMaps[static_cast<int>(d.LevelIs) % 3];
        fields["mission"] = d.LevelMissionNumberIs;
    }
    engine::EventLog::current().Write("game", "mission_shots", fields);
}

engine::Vector3 FiringManager::Fire(int DamgeGiven, int HeadShotDamage, WeaponType weapon) {
    // Must be stored before the shot is resolved, since the kill camera, the alarm and the
    // achievement all depend on it.
    ActiveWeapon = weapon;
    engine::Transform* cam = PlayerCamera ? PlayerCamera->transform() : transform();
    return ResolveShot(cam, DamgeGiven, HeadShotDamage);
}

// Returns the point struck, or the point at full range when the ray meets nothing.
engine::Vector3 FiringManager::ResolveShot(engine::Transform* cam, int DamgeGiven,
                                           int HeadShotDamage) {
    const float r1 = engine::Random::Range(-inaccuracy, inaccuracy);
    const float r2 = engine::Random::Range(-inaccuracy, inaccuracy);
    // The spread is a sideways slope, so the miss distance grows with range: with r1 at 0.01, a
    // target 100 units away is passed about 1 unit high. The two offsets are drawn separately,
    // which makes the spread a square, not a circle.
    const engine::Vector3 v = cam->forward() + cam->up() * r1 + cam->right() * r2;
    // Unit length keeps the end point of a miss exactly at range; a vector too short to normalize
    // becomes zero.
    const engine::Vector3 d = v.magnitude() > 0.00001f ? v.normalized() : engine::Vector3::zero;
    const engine::Vector3 origin = cam->position();

    engine::RaycastHit hit;
    // A miss leaves here, so it records no impact and raises no alarm, even with a rifle.
    if (!engine::Physics::Raycast(origin, d, hit, range, mask)) return origin + d * range;

    engine::Collider* collider = hit.collider.get();
    engine::GameObject* struck = collider ? collider->gameObject() : nullptr;
    // At most one of the three pointers is set. An agent's box wins over a barrel, and a barrel
    // over a chest.
    AiHitBox* box = struck ? struck->GetComponent<AiHitBox>() : nullptr;
    ExplosiveScript* barrel = struck && !box ? struck->GetComponent<ExplosiveScript>() : nullptr;
    ChestScript* chest = struck && !box && !barrel ? struck->GetComponent<ChestScript>() : nullptr;
    GameManager* gm = GameManager::instance.get();

    if (box != nullptr) {
        AiScriptBase* ai = box->myAi.get();
        // Asked before any damage is dealt, because the camera has to be chosen while the agent
        // still lives. Without an agent or a game manager the shot is treated as an ordinary hit.
        const bool lastKill = ai != nullptr && gm != nullptr &&
                              box->CheckKillableDamge(DamgeGiven, HeadShotDamage) &&
                              gm->IsLastAi(ai->AiIs);
        SlowMotionBulletScript* bullet = SlowMotionBulletObject.get();
        if (lastKill && ActiveWeapon == WeaponType::Sniper && bullet != nullptr) {
            // The kill camera flies a bullet there; the hit lands when it arrives.
            engine::Transform* b = bullet->transform();
            b->SetParent(nullptr, true);
            if (engine::Transform* start = SlowMoBulletIniPoint.get())
                b->SetPositionAndRotation(start->position(), start->rotation());
            bullet->gameObject()->SetActive(true);
            // HitEnemy is not called in this branch: the bullet takes the hit, both damage values
            // and the direction with it. The alarm and the impact point below are still handled at
            // once.
            bullet->SetupBullet(true, hit.point, hit, DamgeGiven, HeadShotDamage, d);
        } else if (lastKill) {
            // Seen from the far camera at normal speed (also a rifle without its bullet).
            gm->SlowMotionBulletActive(true, false);
            // The camera gets the midpoint of the shot and looks at the hit: fired from z = 0 at z
            // = 40, the midpoint is z = 20. It is placed before the damage lands, so the death is
            // seen from there.
            if (CiniCameraController* cini = CiniCameraController::instance.get())
                cini->CameraToFarPos((origin + hit.point) * 0.5f, hit.point);
            HitEnemy(hit, DamgeGiven, HeadShotDamage, d, false);
            gm->SlowMotionKillCompleted();
        } else {
            HitEnemy(hit, DamgeGiven, HeadShotDamage, d, true);
        }
    } else if (barrel != nullptr) {
        // Raised for either weapon, so a pistol shot at a barrel is heard although other pistol
        // shots are not. It runs before the explosion, while the agents nearby have not yet been
        // hit by the blast.
        AlertMaker(hit.point);
        if (ItemHudDisplayManager* hud = ItemHudDisplayManager::instance.get())
            hud->MakeNewExplosiveShot(hit.point);
        if (gm != nullptr) gm->ExplosiveBarrelTimeChange();
        barrel->ExplodeObject();
    } else if (chest != nullptr) {
        chest->ShootChest();
    } else if (LayerAndTagCheckerManager* impacts = LayerAndTagCheckerManager::instance.get()) {
        impacts->CheckEvnImpact(struck, hit.point, hit.normal);
    }
    // A rifle shot is heard where it lands; a pistol's is not.
    if (ActiveWeapon == WeaponType::Sniper) AlertMaker(hit.point);
    HitPoints.push_back(hit.point);
    return hit.point;
}

// Returns true if the agent is dead after the hit, which includes a hit on a body that was already
// down. False means it survived or the collider carries no hit box.
bool FiringManager::HitEnemy(const engine::RaycastHit& hit, int DamgeGiven, int HeadShotDamage,
                             const engine::Vector3& direction, bool CanHideBody) {
    engine::Collider* collider = hit.collider.get();
    AiHitBox* box = collider ? collider->GetComponent<AiHitBox>() : nullptr;
    if (box == nullptr) return false;
    AiScriptBase* ai = box->myAi.get();
    ItemHudDisplayManager* hud = ItemHudDisplayManager::instance.get();
    // The number shown is the body damage, also on the head.
    if (ai != nullptr && !ai->IsDead && ai->AiIs != AiType::Civilian && hud != nullptr)
        hud->MakeNewHitDamageText(hit.point, DamgeGiven);
    // The result tells the state before this hit. A killing shot gives wasAlive true and deadNow
    // true; a later shot into the same body gives false and true, so it draws no blood and counts
    // for no achievement.
    const bool wasAlive =
        box->GetDamage(DamgeGiven, HeadShotDamage, false, CurrentBulletPerkInUse, CanHideBody);
    // The agent may have been destroyed by what its death set off.
    ai = box->myAi.get();
    // An agent that no longer exists counts as dead.
    const bool deadNow = ai == nullptr || ai->IsDead;
    if (wasAlive)
        if (LayerAndTagCheckerManager* impacts = LayerAndTagCheckerManager::instance.get()) {
            // The pool belongs to the body, so it goes when the body is hidden or removed.
            engine::Transform* body = nullptr;
            // The blood follows the deployed body if there is one, else the agent itself. With the
            // agent gone it gets no owner.
            if (ai != nullptr)
                body = ai->DeployedBody ? ai->DeployedBody->transform() : ai->transform();
            impacts->BloodImapctSpwan(collider->gameObject(), hit.point, hit.normal, deadNow, body);
        }
    if (!deadNow) return false;
    if (box->IsHead && hud != nullptr) hud->MakeNewHeadShot(hit.point);
    // Pushing at the point struck, not at the centre of mass, also makes the body turn.
    if (engine::Rigidbody* body = hit.rigidbody.get())
        body->AddForceAtPosition(direction * BulletPushForce, hit.point,
                                 engine::ForceMode::Impulse);
    // Only the shot that killed counts: a hit on a body already down is no weapon kill, and a
    // civilian is no enemy.
    if (wasAlive && (ai == nullptr || ai->AiIs != AiType::Civilian))
        UserEngagementContent::UserEngagementHandshake_AchievementsManager::Report(
            ActiveWeapon == WeaponType::Pistol
                ? UserEngagementContent::AchievementType::KillEnemyWithPistol
                : UserEngagementContent::AchievementType::KillEnemyWithSniper);
    return true;
}

// Alerts the agents within SuspiciosRange. The query is a plain sphere, so walls do not muffle it,
// and an agent with several boxes inside is told once for each.
void FiringManager::AlertMaker(const engine::Vector3& point) {
    // Kept even if nobody is near enough to hear.
    SuspectPoints.push_back(point);
    const int n = engine::Physics::OverlapSphereNonAlloc(point, SuspiciosRange, nearby_.data(),
                                                         static_cast<int>(nearby_.size()), mask,
                                                         engine::QueryTriggerInteraction::Collide);
    for (int i = 0; i < n; ++i)
        if (AiHitBox* box = nearby_[static_cast<size_t>(i)]->GetComponent<AiHitBox>())
            if (AiScriptBase* ai = box->myAi.get()) ai->SetAlert(true);
}

// Works like AlertMaker but makes agents suspicious and tells them where to look. Its points join
// the same list, so the final event reports both kinds as alarms.
void FiringManager::SuspiciosMaker(const engine::Vector3& point) {
    SuspectPoints.push_back(point);
    const int n = engine::Physics::OverlapSphereNonAlloc(point, SuspiciosRange, nearby_.data(),
                                                         static_cast<int>(nearby_.size()), mask,
                                                         engine::QueryTriggerInteraction::Collide);
    // Both methods fill the same nearby_ buffer, so nothing called from this loop may start
    // another such query before the loop ends.
    for (int i = 0; i < n; ++i)
        if (AiHitBox* box = nearby_[static_cast<size_t>(i)]->GetComponent<AiHitBox>())
            if (AiScriptBase* ai = box->myAi.get()) ai->SetSuspicious(true, point);
}
