#pragma once

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class AiScriptBase;

// Sits on every collider of an agent's body; a shot or a blast reaches the agent through it.
class AiHitBox : public engine::MonoBehaviour {
public:
    bool IsHead = false;
    engine::Ref<AiScriptBase> myAi;  // filled in at set-up

    // Whether a shot of these damages on this box would kill the agent.
    bool CheckKillableDamge(int Damage, int HeadShotDamage) const;
    // Applies a hit through this box; true when the agent was alive and took it.
    bool GetDamage(int Damage, int HeadShotDamage, bool IsExplosiveShot,
                   PerkBulletType BulletPerkInUse, bool CanHideBody);
};
