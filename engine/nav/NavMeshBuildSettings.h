#pragma once

namespace engine {

// How a navigation mesh is carved out of level geometry: the agent it is built for and the
// voxel resolution. Lengths in metres, angles in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentSlope = 45.0f;     // steepest walkable slope
    float agentClimb = 0.4f;      // highest step walked over
    float voxelSize = 0.0f;       // 0: a third of the radius, as the engine's default
    float voxelHeight = 0.0f;     // 0: half the voxel size
    float minRegionArea = 2.0f;   // islands smaller than this (m²) are dropped
    float maxEdgeLength = 12.0f;  // longest polygon edge along a border
    // Heights of agents and path corners come from the source triangles themselves, not the
    // voxel approximation, so points authored on the ground are reached exactly.
    bool buildHeightMesh = true;
};

}  // namespace engine
