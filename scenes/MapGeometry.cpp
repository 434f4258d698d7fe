/*
 * Turns the colliding pieces of a map into one list of vertices and triangles, each piece as a
 * rotated box whatever its shape, and pairs that list with the agent size the navigation mesh is
 * built for. The map being loaded and the other maps gathered by MapNavInputs go through the same
 * functions, so both kinds of mesh come from the same rules.
 */
#include "scenes/MapGeometry.h"

#include "scenes/GameContent.h"
#include "scenes/MapFile.h"

namespace scenes {

void AppendBoxTriangles(const engine::Vector3& center, const engine::Quaternion& rotation,
                        const engine::Vector3& size, std::vector<engine::Vector3>& vertices,
                        std::vector<int>& triangles) {
    // Offsetting by the vertices already present lets many boxes share one list: after one box,
    // corner 3 of the next is index 11.
    const int base = static_cast<int>(vertices.size());
    const engine::Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        engine::Vector3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        vertices.push_back(center + rotation * corner);
    }
    // Corner index bits: x = 1, y = 2, z = 4. Each face is wound so that Cross(b - a, c - a)
    // points out of the box.
    static const int faces[6][4] = {
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {2, 6, 7, 3},  // +y
        {0, 1, 5, 4},  // -y
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    // Each face splits along its first diagonal, so +x gives triangles 1, 3, 7 and 1, 7, 5.
    for (const auto& f : faces) {
        triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
        triangles.insert(triangles.end(), {base + f[0], base + f[2], base + f[3]});
    }
}

void AppendMapNavGeometry(const mapfile::Map& map, std::vector<engine::Vector3>& vertices,
                          std::vector<int>& triangles) {
    for (const mapfile::Geometry& g : map.geometry)
        if (g.collider)
            AppendBoxTriangles(g.pose.position, engine::Quaternion::Euler(g.pose.rotation), g.size,
                               vertices, triangles);
}

engine::NavMeshBuildSettings MapNavMeshSettings() {
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = 0.4f;
    settings.agentHeight = 1.8f;
    return settings;
}

std::vector<engine::NavMeshBuilder::Input> MapNavInputs(const GameContent& content,
                                                        const mapfile::Map* skip) {
    std::vector<engine::NavMeshBuilder::Input> inputs;
    for (const auto& map : content.maps) {
        // `skip` is matched by address, so it must point at the entry inside content.maps; a copy
        // of the map would not be skipped.
        if (!map || &*map == skip) continue;
        engine::NavMeshBuilder::Input in;
        AppendMapNavGeometry(*map, in.vertices, in.triangles);
        in.settings = MapNavMeshSettings();
        if (!in.triangles.empty()) inputs.push_back(std::move(in));
    }
    return inputs;
}

}  // namespace scenes
