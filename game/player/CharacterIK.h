#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

// The hand and elbow targets of one cover side.
struct CharacterIKForm {
    std::string name;
    engine::Ref<engine::Transform> RightHandObj;
    engine::Ref<engine::Transform> RightElbowObj;
    engine::Ref<engine::Transform> LeftHandObj;
    engine::Ref<engine::Transform> LeftElbowObj;
};

// Pulls the hands and elbows onto the targets of the current cover side while aiming with the
// pistol. The weight eases in and out so the arms do not snap; a tuning switch can hold it at a
// fixed value instead.
class CharacterIK : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Animator> _Animator;
    bool ikActive = false;                             // the animator's "aim" at the last IK pass
    std::vector<CharacterIKForm> CharacterIKSideWise;  // by cover side
    float weapon_type = 1.0f;
    float cover_direction = 1.0f;
    float IkWeightForAll = 0.0f;
    float IkWeightLerpSpeed = 4.0f;
    bool TestWeightCheck = false;
    float IkWeightForAll_Test = 0.0f;

protected:
    void Awake() override;
    void Update() override;
    void OnAnimatorIK(int layerIndex) override;
};

// The simpler rig: hand and elbow targets indexed by the animator's "weapon_type", applied at
// full weight while aiming.
class IK : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Animator> _Animator;
    bool ikActive = false;
    std::vector<engine::Ref<engine::Transform>> RightHandObj;
    std::vector<engine::Ref<engine::Transform>> RightElbowObj;
    std::vector<engine::Ref<engine::Transform>> LeftHandObj;
    std::vector<engine::Ref<engine::Transform>> LeftElbowObj;
    float weapon_type = 0.0f;

protected:
    void Awake() override;
    void OnAnimatorIK(int layerIndex) override;
};
