#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

class NavMesh;
class NavMeshAgent;
class Transform;

// The world's navigation: holds the installed mesh and moves every active agent along its path
// once per frame, after the behaviours' Update.
class NavMeshSystem final : public WorldSystem {
public:
    NavMeshSystem();
    ~NavMeshSystem() override;

    // The current world's navigation, created on first use; null without a world.
    static NavMeshSystem* Get();
    static NavMeshSystem* Find();

    // Installs a mesh (null removes it). Agents are placed on the new mesh at once. A mesh
    // given an owner scene is removed when that scene unloads.
    void SetNavMesh(std::unique_ptr<NavMesh> mesh, const Scene* owner = nullptr);
    NavMesh* navMesh() const { return mesh_.get(); }
    // Builds from the colliders below root and installs the result; false if the build failed.
    bool BuildFromColliders(const Transform* root, int layerMask,
                            const NavMeshBuildSettings& settings = {},
                            const Scene* owner = nullptr);

    void OnUpdate() override;
    void OnSceneUnloaded(Scene& scene) override;

    int agentCount() const { return static_cast<int>(agents_.size()); }
    uint64_t meshSerial_() const { return meshSerial_value_; }
    void Register_(NavMeshAgent* agent);
    void Unregister_(NavMeshAgent* agent);

private:
    std::unique_ptr<NavMesh> mesh_;
    const Scene* owner_ = nullptr;
    uint64_t meshSerial_value_ = 0;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace engine
