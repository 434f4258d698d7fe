#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

// Puts a one-handed agent's left hand on its gun's grip.
class AiIK : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Animator> _Animator;
    bool IsActive = true;
    engine::Ref<engine::Transform> LeftHandObj;

protected:
    void OnAnimatorIK(int layerIndex) override;
};
