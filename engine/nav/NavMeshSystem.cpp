/*
 * Holds the world's installed navigation mesh and the list of registered agents, and steps those
 * agents with the frame's delta time. A new mesh arrives through SetNavMesh, directly or from
 * BuildFromColliders, and the agents are then placed on it. Agents point back to the system
 * through their state, so registration, removal and destruction keep both sides in step.
 */
#include "engine/nav/NavMeshSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/internal/NavMeshImpl.h"

namespace engine {

namespace {
NavMeshSystem* g_instance = nullptr;
World* g_instanceWorld = nullptr;
}  // namespace

NavMeshSystem::NavMeshSystem() {
    g_instance = this;
    g_instanceWorld = World::current();
}

NavMeshSystem::~NavMeshSystem() {
    for (NavMeshAgent* agent : agents_)
        agent->state_().system = nullptr;
    // A later system may have taken over g_instance, which must then stay.
    if (g_instance == this) {
        g_instance = nullptr;
        g_instanceWorld = nullptr;
    }
}

NavMeshSystem* NavMeshSystem::Get() {
    if (NavMeshSystem* found = Find()) return found;
    World* w = World::current();
    return w != nullptr ? w->GetOrAddSystem<NavMeshSystem>() : nullptr;
}

NavMeshSystem* NavMeshSystem::Find() {
    World* w = World::current();
    if (w == nullptr) return nullptr;
    // The shortcut holds only for the world that was current at construction; otherwise the world
    // is asked.
    if (g_instance != nullptr && g_instanceWorld == w) return g_instance;
    return w->GetSystem<NavMeshSystem>();
}

void NavMeshSystem::SetNavMesh(std::unique_ptr<NavMesh> mesh, const Scene* owner) {
    mesh_ = std::move(mesh);
    owner_ = mesh_ ? owner : nullptr;
    // Raised before placing, also for a null mesh: a new mesh could reuse the old one's address,
    // so the pointer alone can't show a change.
    ++meshSerial_value_;
    for (size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->Place_();
}

bool NavMeshSystem::BuildFromColliders(const Transform* root, int layerMask,
                                       const NavMeshBuildSettings& settings, const Scene* owner) {
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder::BuildFromColliders(root, layerMask, settings);
    // A failed build leaves the installed mesh and its owner untouched.
    if (!mesh) return false;
    SetNavMesh(std::move(mesh), owner);
    return true;
}

void NavMeshSystem::OnUpdate() {
    const float dt = Time::deltaTime;
    for (size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->Step_(dt);
}

void NavMeshSystem::OnSceneUnloaded(Scene& scene) {
    if (mesh_ && owner_ == &scene) SetNavMesh(nullptr);
}

void NavMeshSystem::Register_(NavMeshAgent* agent) {
    // A duplicate entry would step the agent twice per frame.
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
    agent->state_().system = this;
}

void NavMeshSystem::Unregister_(NavMeshAgent* agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
    agent->state_().system = nullptr;
}

}  // namespace engine
