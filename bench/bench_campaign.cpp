// bench-deps: sniper_frontend sniper_scenes engine_nav
// The headless campaign: the city map's three missions played by the bot, as `sniper auto`
// plays them, reported as simulated seconds per wall second. Next to it the navigation mesh of
// the same map, built by our builder and by Recast's bare pipeline (with the settings we use and
// with the finer watershed settings we used before), measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "common/GameEnums.h"
#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/internal/BareRecast.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/HeadlessBot.h"
#include "scenes/GameContent.h"
#include "scenes/MapGeometry.h"
#include "scenes/SceneBuilders.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::NavMeshBuildSettings;
using engine::NavMeshPartition;
using engine::Vector3;

// Seconds per build, filled in by the benchmarks as they run (in registration order).
double g_bareOld = 0, g_bareNew = 0, g_ours = 0;

bool LoadContent(benchmark::State& state) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    engine::content::ContentErrors errors;
    if (GameContent::Load(errors)) return true;
    state.SkipWithError(errors.ToString().c_str());
    return false;
}

// The city map's walkable input, as the map scene hands it to the builder.
struct CityGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};
CityGeometry City() {
    CityGeometry g;
    const mapfile::Map& map = *GameContent::Current()->maps[0];
    for (const mapfile::Geometry& piece : map.geometry) {
        if (!piece.collider || piece.shape == "sphere" || piece.shape == "capsule" ||
            piece.shape == "cylinder")
            continue;
        scenes::AppendBoxTriangles(piece.pose.position,
                                   engine::Quaternion::Euler(piece.pose.rotation), piece.size,
                                   g.vertices, g.triangles);
    }
    return g;
}

// The agent the map scene builds for.
NavMeshBuildSettings MapAgent() {
    NavMeshBuildSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    return s;
}

double SecondsPerIteration(const benchmark::State& state, double total) {
    return state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0.0;
}

void BareBuild(benchmark::State& state, bool old, double& out) {
    if (!LoadContent(state)) return;
    const CityGeometry city = City();
    NavMeshBuildSettings s = MapAgent();
    s.voxelSize = old ? s.agentRadius / 3.0f : s.agentRadius * 0.5f;
    s.voxelHeight = s.voxelSize * 0.5f;
    s.partition = old ? NavMeshPartition::Watershed : NavMeshPartition::Layers;
    int polys = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        polys = engine::nav_internal::BareRecastBuild(city.vertices, city.triangles, s);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (polys < 0) state.SkipWithError("Recast failed");
    out = SecondsPerIteration(state, total);
    state.counters["polygons"] = polys;
}

void BM_CityNavMesh_BareRecastWatershed133mm(benchmark::State& state) {
    BareBuild(state, true, g_bareOld);
}
BENCHMARK(BM_CityNavMesh_BareRecastWatershed133mm)->Unit(benchmark::kMillisecond);

void BM_CityNavMesh_BareRecastLayers200mm(benchmark::State& state) {
    BareBuild(state, false, g_bareNew);
}
BENCHMARK(BM_CityNavMesh_BareRecastLayers200mm)->Unit(benchmark::kMillisecond);

// Our builder with the map scene's settings, its in-memory cache emptied before every build.
void BM_CityNavMesh_Ours(benchmark::State& state) {
    if (!LoadContent(state)) return;
    const CityGeometry city = City();
    int polys = 0;
    double total = 0;
    for (auto _ : state) {
        engine::NavMeshBuilder::ClearCache_();
        const auto t0 = std::chrono::steady_clock::now();
        auto mesh = engine::NavMeshBuilder::Build(city.vertices, city.triangles, MapAgent());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        polys = mesh ? mesh->polygonCount() : -1;
    }
    if (polys < 0) state.SkipWithError("navmesh build failed");
    g_ours = SecondsPerIteration(state, total);
    state.counters["polygons"] = polys;
    if (g_bareNew > 0) state.counters["x_bare_same_settings"] = g_ours / g_bareNew;
    if (g_bareOld > 0) state.counters["x_bare_old_settings"] = g_ours / g_bareOld;
}
BENCHMARK(BM_CityNavMesh_Ours)->Unit(benchmark::kMillisecond);

// Three missions from the splash screen on, each iteration a fresh world and store and an empty
// in-memory mesh cache, as a new process would start: with argument 0 every run builds the city's
// mesh, with 1 it reads it from a disk cache written before the runs (as every start after the
// first does).
void BM_Campaign3Missions(benchmark::State& state) {
    if (!LoadContent(state)) return;
    testing_support::TempFolder folder("bench-navmesh");
    const bool disk = state.range(0) == 1;
    engine::NavMeshBuilder::SetDiskCacheFolder(disk ? folder.path() : std::filesystem::path());
    if (disk) {
        const CityGeometry city = City();
        engine::NavMeshBuilder::Build(city.vertices, city.triangles, MapAgent());
    }
    double simulated = 0, wall = 0, cpu = 0;
    int won = 0;
    for (auto _ : state) {
        engine::NavMeshBuilder::ClearCache_();
        engine::PlayerPrefs::UseFreshMemoryStore();
        const auto t0 = std::chrono::steady_clock::now();
        const std::clock_t c0 = std::clock();
        {
            engine::World world(engine::WorldConfig{.seed = 1});
            scenes::RegisterScenes();
            frontend::HeadlessBot bot([](const std::string&) {});
            engine::SceneManager::LoadScene(ToInt(SceneNames::Splash));
            for (int frames = 0; bot.missionsFinished() < 3 && frames < 60 * 60 * 20; ++frames) {
                world.Step();
                bot.Act();
            }
            for (int i = 0; i < 400; ++i)
                world.Step();
            simulated += engine::Time::unscaledTimeAsDouble;
            won = bot.missionsWon();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    }
    engine::NavMeshBuilder::SetDiskCacheFolder({});
    if (won != 3) state.SkipWithError("the bot did not win the three missions");
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0.0;
    // The same against processor time, for a machine busy with other work.
    state.counters["sim_per_cpu"] = cpu > 0 ? simulated / cpu : 0.0;
    state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
    if (g_ours > 0 && !disk)
        state.counters["navmesh_share"] = g_ours / SecondsPerIteration(state, wall);
}
BENCHMARK(BM_Campaign3Missions)
    ->ArgName("disk_cache")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
