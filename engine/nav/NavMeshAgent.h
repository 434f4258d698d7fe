#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

namespace nav_internal {
struct AgentState;
}

// Walks its object over the installed navigation mesh. A path is found at once when a
// destination is set (pathPending is always false); every frame, after the behaviours' Update,
// the agent steers at the path's next corner: its velocity approaches `speed` at
// `acceleration` (m/s²), and with autoBraking it slows so as to stop on the destination, or
// `stoppingDistance` short of it. It turns towards its direction of travel at `angularSpeed`
// (degrees per second) when updateRotation is set. Agents do not avoid one another.
class NavMeshAgent final : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool isStopped = false;      // brakes to a stop and keeps the path
    bool updatePosition = true;  // write the agent's position to the transform
    bool updateRotation = true;  // turn the transform towards the direction of travel
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // transform height above the mesh surface
    int areaMask = -1;

    // Plans a path from the agent's place; an unreachable target gives a path to the nearest
    // reachable point. False when the agent is not on a mesh or the target is nowhere near it.
    bool SetDestination(Vector3 target);
    // The end of the current path (the target as placed on the mesh).
    Vector3 destination() const;
    // Places the agent on the mesh at the nearest point to position and drops its path.
    bool Warp(Vector3 position);
    void ResetPath();

    bool hasPath() const;
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const;
    bool isOnNavMesh() const;
    // Distance along the path to its end; 0 without a path.
    float remainingDistance() const;
    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 desiredVelocity() const;
    // The agent's own position on the mesh (equal to the transform's unless updatePosition is
    // off, less baseOffset).
    Vector3 nextPosition() const;
    // The corner the agent is heading for.
    Vector3 steeringTarget() const;
    // The remaining corners of the current path, from the agent's position.
    void GetPathCorners(NavMeshPath& path) const;
    bool CalculatePath(Vector3 target, NavMeshPath& path) const;

    nav_internal::AgentState& state_() const { return *state_ptr_; }
    // Engine entry points of the navigation system.
    void Step_(float dt);
    void Place_();

protected:
    void InternalEnable() override;
    void InternalDisable() override;

private:
    std::unique_ptr<nav_internal::AgentState> state_ptr_;
};

}  // namespace engine
