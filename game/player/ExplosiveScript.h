#pragma once

#include <array>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
}  // namespace engine

// An explosive barrel. Shot (or reached by another barrel's blast) it blows up once: its parts
// fly apart, its effect plays, and everything within the radius is hit as by an explosion:
// agents other than a boss die, other barrels follow, chests open.
class ExplosiveScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Animator> BarrelAnimator;
    engine::Ref<engine::Collider> Barrelcollider;
    float ExplotionRadius = 5.0f;
    float ExplosionForce = 5.0f;
    float ExplosionForceUpwards = 0.25f;
    int layer = ~0;  // layers the blast reaches
    engine::Ref<engine::GameObject> ExplosionFX;
    std::vector<engine::Ref<engine::GameObject>> BrokenParts;
    bool BrokenPartsShouldDestroy = true;
    float TimeDelayBrokenPartsShouldDestroy = 3.0f;
    bool IsUsed = false;

    void ExplodeObject();

private:
    // Each barrel has its own: a blast that reaches another barrel runs that barrel's blast
    // while this one's list is still being walked.
    std::array<engine::Collider*, 64> inBlast_{};
};
