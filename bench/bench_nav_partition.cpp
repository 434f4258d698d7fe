// bench-deps: sniper_scenes engine_nav
// Which way of cutting walkable voxels into regions suits the shipped maps: each map's mesh is
// built with each partition (timed, the cache emptied before every build), and the paths the
// agents would take between the points the missions author (soldiers' posts and patrols, the
// player's route, civilians, the boss) are compared with those of the watershed mesh, the most
// even one. `build_ms` is one build; `max_path_diff_pct` the largest difference in path
// length against watershed, `paths_differing` how many of `paths` differ by more than 2 %.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/internal/BareRecast.h"
#include "scenes/GameContent.h"
#include "scenes/MapFile.h"
#include "scenes/MapGeometry.h"

namespace {

using engine::NavMeshPartition;
using engine::Vector3;

struct MapInput {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector3> points;  // authored walkable points of every mission
};

MapInput LoadInput(int mapIndex) {
    MapInput in;
    engine::content::ContentErrors errors;
    auto map = mapfile::LoadMap(GameContent::kMapFiles[mapIndex], errors);
    if (!map) return in;
    scenes::AppendMapNavGeometry(*map, in.vertices, in.triangles);
    for (const mapfile::Mission& m : map->missions) {
        in.points.push_back(m.playerStart.position);
        for (const auto& p : m.playerRoute)
            in.points.push_back(p.pose.position);
        auto addAgent = [&in](const mapfile::SpawnPoint& s) {
            in.points.push_back(s.pose.position);
            for (const auto& r : s.route)
                in.points.push_back(r.position);
        };
        for (const auto& s : m.soldiers.points)
            addAgent(s);
        for (const auto& s : m.vips.points)
            addAgent(s);
        for (const auto& s : m.civilians)
            addAgent(s);
        if (m.boss) addAgent(*m.boss);
    }
    return in;
}

std::unique_ptr<engine::NavMesh> Build(const MapInput& in, NavMeshPartition partition, double& ms) {
    engine::NavMeshBuildSettings settings = scenes::MapNavMeshSettings();
    settings.partition = partition;
    engine::NavMeshBuilder::ClearCache_();
    const auto t0 = std::chrono::steady_clock::now();
    auto mesh = engine::NavMeshBuilder::Build(in.vertices, in.triangles, settings);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return mesh;
}

// Path lengths between consecutive authored points (and each point and the map's first one),
// -1 where no complete path exists.
std::vector<float> PathLengths(const engine::NavMesh& mesh, const std::vector<Vector3>& points) {
    std::vector<float> lengths;
    engine::NavMeshPath path;
    auto measure = [&](const Vector3& a, const Vector3& b) {
        const bool ok = mesh.CalculatePath(a, b, engine::NavMesh::AllAreas, path) &&
                        path.status == engine::NavMeshPathStatus::PathComplete;
        lengths.push_back(ok ? path.length() : -1.0f);
    };
    for (size_t i = 1; i < points.size(); ++i) {
        measure(points[i - 1], points[i]);
        measure(points[0], points[i]);
    }
    return lengths;
}

void BM_PartitionOnShippedMap(benchmark::State& state) {
    const int mapIndex = static_cast<int>(state.range(0));
    const auto partition = static_cast<NavMeshPartition>(state.range(1));
    state.SetLabel(std::string(GameContent::kMapFiles[mapIndex]) +
                   (partition == NavMeshPartition::Watershed  ? " watershed"
                    : partition == NavMeshPartition::Monotone ? " monotone"
                                                              : " layers"));
    const MapInput in = LoadInput(mapIndex);
    if (in.triangles.empty()) {
        state.SkipWithError("the map could not be loaded");
        return;
    }
    double ms = 0, total = 0;
    int builds = 0;
    std::unique_ptr<engine::NavMesh> mesh;
    for (auto _ : state) {
        mesh = Build(in, partition, ms);
        total += ms;
        ++builds;
    }
    if (!mesh) {
        state.SkipWithError("the navigation mesh could not be built");
        return;
    }
    double referenceMs = 0;
    const auto reference = Build(in, NavMeshPartition::Watershed, referenceMs);
    const std::vector<float> mine = PathLengths(*mesh, in.points);
    const std::vector<float> theirs = PathLengths(*reference, in.points);
    double maxDiff = 0;
    int differing = 0, missing = 0;
    for (size_t i = 0; i < mine.size(); ++i) {
        if ((mine[i] < 0) != (theirs[i] < 0)) {
            ++missing;
            continue;
        }
        if (mine[i] < 0 || theirs[i] < 0.5f) continue;
        const double diff = std::fabs(mine[i] - theirs[i]) / theirs[i] * 100.0;
        maxDiff = std::max(maxDiff, diff);
        differing += diff > 2.0 ? 1 : 0;
    }
    state.counters["build_ms"] = total / builds;
    state.counters["polygons"] = mesh->polygonCount();
    state.counters["paths"] = static_cast<double>(mine.size());
    state.counters["paths_differing"] = differing;
    state.counters["paths_found_by_one_only"] = missing;
    state.counters["max_path_diff_pct"] = maxDiff;
}
BENCHMARK(BM_PartitionOnShippedMap)
    ->ArgsProduct({{0, 1, 2},
                   {static_cast<int>(NavMeshPartition::Watershed),
                    static_cast<int>(NavMeshPartition::Monotone),
                    static_cast<int>(NavMeshPartition::Layers)}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Where one map's build goes, step by step, in Recast's own pipeline with the map scene's
// settings and layers (`BareRecastBuild`, Recast's timers), and the builder's polygon step on the
// same contours beside Recast's (`polygons_ms` against `our_polygons_ms`).
void BM_StepsOnShippedMap(benchmark::State& state) {
    const int mapIndex = static_cast<int>(state.range(0));
    state.SetLabel(GameContent::kMapFiles[mapIndex]);
    const MapInput in = LoadInput(mapIndex);
    if (in.triangles.empty()) {
        state.SkipWithError("the map could not be loaded");
        return;
    }
    engine::NavMeshBuildSettings settings = scenes::MapNavMeshSettings();
    settings.voxelSize = settings.agentRadius * 0.5f;
    settings.voxelHeight = settings.voxelSize * 0.5f;
    engine::nav_internal::RecastStepTimes sum;
    int builds = 0, polygons = 0;
    for (auto _ : state) {
        engine::nav_internal::RecastStepTimes t;
        polygons = engine::nav_internal::BareRecastBuild(in.vertices, in.triangles, settings, &t);
        sum.rasterise += t.rasterise;
        sum.filter += t.filter;
        sum.compact += t.compact;
        sum.erode += t.erode;
        sum.regions += t.regions;
        sum.contours += t.contours;
        sum.polygons += t.polygons;
        sum.ourPolygons += t.ourPolygons;
        sum.detail += t.detail;
        ++builds;
    }
    if (polygons < 0) {
        state.SkipWithError("Recast failed");
        return;
    }
    const double n = builds;
    state.counters["rasterise_ms"] = sum.rasterise / n;
    state.counters["filter_ms"] = sum.filter / n;
    state.counters["compact_ms"] = sum.compact / n;
    state.counters["erode_ms"] = sum.erode / n;
    state.counters["regions_ms"] = sum.regions / n;
    state.counters["contours_ms"] = sum.contours / n;
    state.counters["polygons_ms"] = sum.polygons / n;
    state.counters["our_polygons_ms"] = sum.ourPolygons / n;
    state.counters["detail_ms"] = sum.detail / n;
}
BENCHMARK(BM_StepsOnShippedMap)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
