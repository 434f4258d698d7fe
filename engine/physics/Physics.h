#pragma once

#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query reports trigger colliders: as Physics::queriesHitTriggers says, never, or
// always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Scene queries over the current world's colliders and the global physics settings. Queries
// see every transform change made before them (moved colliders are synced first) and cost no
// heap allocation except where they return a vector.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Settings, process-wide as the engine's project settings. Gravity is read at every step.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    static inline bool queriesHitTriggers = true;
    // Passes of the joint and contact solver per step, for worlds made after it is set.
    static inline int defaultSolverIterations = 6;
    // Mesh colliders are one-sided for queries unless this is set: a triangle's front is the
    // side its clockwise winding faces, i.e. Cross(b - a, c - a).
    static inline bool queriesHitBackfaces = false;
    // Whether anyone can see how a ragdoll falls. A front end that neither shows frames nor
    // takes pictures (the headless bot, a benchmark) clears it: a body joined to others (a
    // ragdoll's part) is then held where it is, once no longer kinematic and slower than 1 m/s,
    // instead of settling, which no play reads and which cost a headless campaign an eighth
    // of its time.
    // Queries and contacts still find it there.
    static inline bool ragdollsSeen = true;

    // The closest hit along the ray within maxDistance on the layers of layerMask. A ray that
    // starts inside a collider does not hit that collider; a zero direction hits nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray enters, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // As RaycastAll into a caller's buffer, nearest first; returns how many were written.
    static int RaycastNonAlloc(
        Vector3 origin, Vector3 direction, RaycastHit* results, int capacity,
        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the sphere, in no particular order.
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills at most `capacity` entries of `results` and returns how many it wrote.
    static int OverlapSphereNonAlloc(
        Vector3 position, float radius, Collider** results, int capacity, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes transform changes to the physics world now (queries and steps do it themselves).
    static void SyncTransforms();

    // Back to the engine defaults (tests).
    static void ResetSettings_();
};

// Physics::ragdollsSeen set while it lives, then put back: cleared for a run nobody watches, or
// set as a recording says its run had it, since a replay must settle bodies as the run did.
class RagdollSight {
public:
    explicit RagdollSight(bool seen) : was_(Physics::ragdollsSeen) { Physics::ragdollsSeen = seen; }
    ~RagdollSight() { Physics::ragdollsSeen = was_; }
    RagdollSight(const RagdollSight&) = delete;
    RagdollSight& operator=(const RagdollSight&) = delete;

private:
    bool was_;
};

class RagdollsUnseen : public RagdollSight {
public:
    RagdollsUnseen() : RagdollSight(false) {}
};

}  // namespace engine
