#pragma once

namespace engine {

// How the walkable voxels are cut into regions before they become polygons. Measured on the
// shipped maps (bench_nav_partition, one build each, this voxel size): layers build fastest of
// the two that path well (City 127 ms, Factory 155, Town 125) with paths within about 2 % of
// watershed's and corners at the agent's radius, which is what the map tests hold them to;
// watershed builds slower (206, 256, 190 ms: its distance field and region growing) and turns
// some corners over a metre from the obstacle they round; monotone builds in about the same
// time as layers (120, 145, 116 ms) but leaves long thin polygons whose corridors run up to half
// again as long. (Layers were the slowest until the polygon step stopped being Recast's own:
// their regions' contours run to hundreds of corners, and Recast's merging is cubic in that.)
enum class NavMeshPartition { Watershed, Monotone, Layers };

// How a navigation mesh is carved out of level geometry: the agent it is built for and the
// voxel resolution. Lengths in metres, angles in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentSlope = 45.0f;  // steepest walkable slope
    float agentClimb = 0.4f;   // highest step walked over
    // 0: half the radius, so the radius is a whole number of voxels (and, with the default
    // voxel height, so are the usual climbs and heights: 0.4 m radius and climb, 1.8 m height).
    float voxelSize = 0.0f;
    float voxelHeight = 0.0f;     // 0: half the voxel size
    float minRegionArea = 2.0f;   // islands smaller than this (m²) are dropped
    float maxEdgeLength = 12.0f;  // longest polygon edge along a border
    NavMeshPartition partition = NavMeshPartition::Layers;
    // Heights of agents and path corners come from the source triangles themselves, not the
    // voxel approximation, so points authored on the ground are reached exactly.
    bool buildHeightMesh = true;
};

}  // namespace engine
