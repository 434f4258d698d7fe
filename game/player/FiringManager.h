#pragma once

#include <array>
#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Collider;
class Transform;
struct RaycastHit;
}  // namespace engine
class SlowMotionBulletScript;

// Turns one trigger pull into a single hit-scan ray from the player camera and resolves what it
// struck: an agent's hit box, a barrel, a chest or scenery. It hands the mission's last kill to
// the kill camera and spreads alarm and suspicion among agents around impacts and bodies.
class FiringManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<FiringManager> instance;

    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Transform> SlowMoBulletIniPoint;
    float inaccuracy = 0.0f;  // maximum spread factor
    float range = 500.0f;
    int mask = ~0;
    float BulletPushForce = 0.0f;
    engine::Ref<SlowMotionBulletScript> SlowMotionBulletObject;
    float SuspiciosRange = 20.0f;
    PerkBulletType CurrentBulletPerkInUse = PerkBulletType::None;
    // Every impact and alarm centre of the mission, kept for the level editor's view.
    std::vector<engine::Vector3> HitPoints;
    std::vector<engine::Vector3> SuspectPoints;
    float ShowSize = 0.25f;
    engine::Color ShowColorIn{1, 0, 0, 1};
    engine::Color ShowColorOut{1, 1, 0, 1};
    engine::Color ShowColorSuspiciosArea{1, 0.5f, 0, 0.25f};
    WeaponType ActiveWeapon = WeaponType::Pistol;

    // Resolves the shot; returns the end point for the shot's effects.
    engine::Vector3 Fire(int DamgeGiven, int HeadShotDamage, WeaponType weapon);
    // Applies a hit to an agent; true when the agent is dead afterwards.
    bool HitEnemy(const engine::RaycastHit& hit, int DamgeGiven, int HeadShotDamage,
                  const engine::Vector3& direction, bool CanHideBody);
    void AlertMaker(const engine::Vector3& point);
    void SuspiciosMaker(const engine::Vector3& point);
    void SetBulletPerk(PerkBulletType perk) { CurrentBulletPerkInUse = perk; }

protected:
    void Awake() override;
    // Leaves the mission's impacts and alarms in the run's event log for the level viewer.
    void OnDestroy() override;

private:
    engine::Vector3 ResolveShot(engine::Transform* cam, int DamgeGiven, int HeadShotDamage);
    // Enough for every hit box of a crowded square; overflow only drops the farthest few.
    // The alarm spheres call nothing that queries again, so one buffer serves both.
    std::array<engine::Collider*, 256> nearby_{};
};
