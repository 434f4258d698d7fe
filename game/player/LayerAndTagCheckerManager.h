#pragma once

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PoolHandler;

// The six impact pools a shot draws from.
struct ImpactPoolSet {
    engine::Ref<PoolHandler> DirtImpactPool;
    engine::Ref<PoolHandler> BloodImapctPool;
    engine::Ref<PoolHandler> BloodPondPool;
    engine::Ref<PoolHandler> FireBulletImpact;
    engine::Ref<PoolHandler> IceBulletImpact;
    engine::Ref<PoolHandler> LightingBulletImpact;
};

// Places pooled impact effects where shots land: dirt on scenery, blood on bodies and a pool
// of blood under the fallen, and while a perk bullet is in use the perk's own impact instead.
class LayerAndTagCheckerManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<LayerAndTagCheckerManager> instance;

    ImpactPoolSet ImpactPools;
    PerkBulletType CurrentBulletPerkInUse = PerkBulletType::None;

    void SetBulletPerk(PerkBulletType perk) { CurrentBulletPerkInUse = perk; }
    void CheckEvnImpact(engine::GameObject* HitObject, const engine::Vector3& point,
                        const engine::Vector3& normal);
    void BloodImapctSpwan(engine::GameObject* HitObject, const engine::Vector3& point,
                          const engine::Vector3& normal, bool IsKilled, engine::Transform* body);
    void CreateAiMissFireParticals(const engine::Vector3& point, const engine::Vector3& normal);
    engine::GameObject* CreateImpactOnPointFromPool(PoolHandler* pool, const engine::Vector3& point,
                                                    const engine::Vector3& normal,
                                                    engine::Transform* parent);

protected:
    void Awake() override;

private:
    PoolHandler* PerkPool() const;
};
