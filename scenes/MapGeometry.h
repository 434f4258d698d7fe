#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuilder.h"

namespace mapfile {
struct Map;
}
struct GameContent;

namespace scenes {

// The twelve outward-facing triangles of a box (world space), for the navigation mesh input.
void AppendBoxTriangles(const engine::Vector3& center, const engine::Quaternion& rotation,
                        const engine::Vector3& size, std::vector<engine::Vector3>& vertices,
                        std::vector<int>& triangles);

// What a map's navigation mesh is built from: every colliding piece of its geometry, in file
// order, and the agent the game's characters are.
void AppendMapNavGeometry(const mapfile::Map& map, std::vector<engine::Vector3>& vertices,
                          std::vector<int>& triangles);
engine::NavMeshBuildSettings MapNavMeshSettings();
// The navigation mesh inputs of every authored map but `skip`.
std::vector<engine::NavMeshBuilder::Input> MapNavInputs(const GameContent& content,
                                                        const mapfile::Map* skip = nullptr);

}  // namespace scenes
