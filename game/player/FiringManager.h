#pragma once

#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Transform;
struct RaycastHit;
}  // namespace engine

// Turns one trigger pull into a single hit-scan ray from the player camera and resolves what it
// struck.
class FiringManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<FiringManager> instance;

    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Transform> SlowMoBulletIniPoint;
    float inaccuracy = 0.0f;  // maximum spread factor
    float range = 500.0f;
    int mask = ~0;
    float BulletPushForce = 0.0f;
    float SuspiciosRange = 20.0f;
    PerkBulletType CurrentBulletPerkInUse = PerkBulletType::None;
    std::vector<engine::Vector3> HitPoints;
    std::vector<engine::Vector3> SuspectPoints;
    WeaponType ActiveWeapon = WeaponType::Pistol;

    // Resolves the shot; returns the end point for the shot's effects.
    engine::Vector3 Fire(int DamgeGiven, int HeadShotDamage, WeaponType weapon);
    bool HitEnemy(const engine::RaycastHit& hit, int DamgeGiven, int HeadShotDamage,
                  const engine::Vector3& direction, bool CanHideBody);
    void SetBulletPerk(PerkBulletType perk) { CurrentBulletPerkInUse = perk; }

protected:
    void Awake() override;
};
