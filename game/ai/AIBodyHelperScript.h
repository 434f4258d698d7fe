#pragma once

#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
class Animator;
class GameObject;
class Image;
class Rigidbody;
class Transform;
}  // namespace engine

class AiHitBox;
class AiIK;
class AiScriptBase;
class LookAtObject;

// One look of a body: alternative parts per slot, one of each shown at random, and the guns
// this look may carry.
struct BodyVariants {
    std::vector<engine::Ref<engine::GameObject>> Hair;
    std::vector<engine::Ref<engine::GameObject>> Face;
    std::vector<engine::Ref<engine::GameObject>> Glasses;
    std::vector<engine::Ref<engine::GameObject>> Body;
    std::vector<engine::Ref<engine::GameObject>> Hands;
    std::vector<engine::Ref<engine::GameObject>> Shoes;
    std::vector<AIWeaponTypes> WeaponTypes;
};

struct BodyShowPresets {
    BodyVariants BodyVariantData;
};

// The visible body of an agent, built from a template under the agent's root: its looks, hand
// sockets, health bar, suspicion icon, ragdoll parts and hit boxes.
class AIBodyHelperScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<engine::Transform> RightHandPos;
    engine::Ref<engine::Transform> LeftHandPos_For2HandedEnemyOnly;
    engine::Ref<LookAtObject> myHealthBaseLookAt;
    engine::Ref<engine::Transform> HudFollowPoint;
    engine::Ref<engine::Animation> HealthFillBaseAnim;
    engine::Ref<engine::GameObject> HealthFillBase;
    engine::Ref<engine::Image> HealthFill;
    engine::Ref<engine::GameObject> SupsiciousIcon;
    std::vector<engine::Ref<engine::Rigidbody>> myBodyParts;
    std::vector<engine::Ref<AiHitBox>> myBodyPartsHitBoxs;
    engine::Ref<engine::Transform> SpineForPerkEffect;
    std::vector<BodyShowPresets> AllBodyShowPresets;
    engine::Ref<AiIK> IkScript;
    BodyShowPresets BodyPresetInUse;
    int BodyPresetInUseIndex = -1;
    engine::Ref<engine::GameObject> WeaponInHand;
    engine::Ref<engine::GameObject> WeaponInHand_Left_For2HandedEnemyOnly;
    bool Is2HandedEnemy = false;

    void SetBodyPreset(int PresetIndex, AiScriptBase* AiScript,
                       engine::Transform* LookAtPlayerPosForHealth, bool CanSetWeapon,
                       bool Is2HandedEnemyX);
    void SetWeapon();
    void SetHealth(float CurrentHealth, float MaxHealth);
    void DisableBody(bool IsHead, bool IsExplosiveShot, AiType AiTypeIs, bool CanHideBody);
    void OnAiDestroy(bool IsHeadShot, bool IsExplosiveShot, AiType AiTypeIs, bool CanHideBody);
    void HideBody();
    // Called by the run animation's event; agents make no footsteps.
    void CreateRunnerSound() {}

    // Whether the template has what an agent cannot do without (for the spawner's check).
    const char* MissingPart(bool armed, bool twoHanded) const;
    // The kill report of a kind, also used by an agent that has no body to disable.
    static void ReportKill(bool IsHeadShot, bool IsExplosiveShot, AiType AiTypeIs);

private:
    static void SwitchVariant(const BodyVariants& v, bool on);
};
