// bench-deps: engine_model
// Reading the models a mission of each map draws: its buildings and props by name, the bodies,
// guns, barrels, chests, the player's agents and weapons and the kill camera's round. Goal: at
// most 200 ms a map, so the window's scene start stays short (the upload to the GPU is a copy
// of these vertices and is not counted here).
#include <benchmark/benchmark.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentFiles.h"
#include "engine/model/ModelFile.h"
#include "engine/render/ModelTable.h"

namespace {

std::set<std::string> MapModels(const engine::ModelTable& table, const char* map) {
    std::set<std::string> files;
    std::ifstream in(engine::content::ContentPath(std::string("maps/") + map + ".json"));
    const nlohmann::json j = nlohmann::json::parse(in);
    for (const auto& g : j["geometry"])
        if (const std::string* f =
                table.FileFor(engine::ModelTable::ThingOf(g["name"].get<std::string>())))
            files.insert(*f);
    // What a mission spawns or shows: every thing that is not a building (an over-count, as
    // the other maps' props come too).
    for (const auto& [thing, file] : table.uses())
        if (file.find("building") == std::string::npos && file.find("house") == std::string::npos)
            files.insert(file);
    return files;
}

void BM_LoadMapModels(benchmark::State& state, const char* map) {
    engine::ModelTable table;
    engine::content::ContentErrors errors;
    table.LoadFile(engine::ModelTable::kPath, errors);
    const std::set<std::string> files = MapModels(table, map);
    size_t triangles = 0;
    for (auto _ : state) {
        engine::ModelLibrary library;
        triangles = 0;
        for (const std::string& f : files) {
            const engine::ModelData* m = library.Get(f);
            if (m == nullptr) {
                state.SkipWithError(("cannot read " + f).c_str());
                return;
            }
            triangles += m->triangles();
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["goal_ms"] = 200.0;
}
BENCHMARK_CAPTURE(BM_LoadMapModels, city, "city")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMapModels, factory, "factory")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMapModels, town, "town")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
