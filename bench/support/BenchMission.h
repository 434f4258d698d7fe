#pragma once

#include <string>

#include "common/GameEnums.h"
#include "engine/math/Vector3.h"
#include "scenes/MapFile.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

// The small levels the mission benchmarks play: a flat ground, one firing position, and the
// shipped content around them, started the way the menu starts a mission.
namespace bench_support {

// A map named "Bench" whose only geometry is a ground box of `width` × `length` centred on the
// line x = 0 at depth `centreZ`.
mapfile::Map FlatMap(float width, float length, float centreZ);

// A mission with one firing position at `post` that asks for `enemies` kills, the camera starting
// behind the player at (1, 1.8, -2) and riding one straight segment to `cameraEnd`.
mapfile::Mission OnePostMission(const engine::Vector3& post, int enemies,
                                const engine::Vector3& cameraEnd);

// A soldier of 100 health for the first firing position, facing the player.
mapfile::SpawnPoint Soldier(float x, float z);
// `count` soldiers in rows of five, 4 units apart, the first row at `firstZ`, rows `rowStep` apart.
void AddSoldierRows(mapfile::Mission& mission, int count, float firstZ, float rowStep);

// A 220-unit street with ten crates along it and one firing position at its far end (z = 190)
// asking for 20 kills; the 20 soldiers stand in rows from `firstSoldierZ` on.
mapfile::Map StreetWithCrates(float firstSoldierZ);

// The same street seen from a firing position near its start (z = 10, looking down the street)
// with the 20 soldiers in rows 14 to 29 units ahead among the crates: the busiest fight the
// window draws.
mapfile::Map StreetFight();

// Installs the shipped content with `map` as the city map and its first mission as the whole
// campaign, of `style`. False with the reason when the shipped content does not load.
bool InstallBenchMission(mapfile::Map map, std::string& error,
                         MissionStyleType style = MissionStyleType::Normal);

// Builds the persistent managers the splash would have made in `world` and loads the installed
// mission; the caller steps the world until the state it measures.
void StartBenchMission(engine::World& world);

// The mission's agents as a camera sees them: how many are set up and alive, how many of those
// stand inside its view, and how many meshes a front end with models draws for them at least
// (a skinned body is one mesh however many of its bones carry its model's name).
struct AgentsInView {
    int alive = 0;
    int inView = 0;
    int renderers = 0;
};
AgentsInView CountAgentsInView(const engine::World& world, const engine::Camera& camera);

// Steps the world until the player stands at the first firing position, ready to shoot; false
// when that does not happen within `maxFrames`.
bool StepUntilAtFiringPosition(engine::World& world, int maxFrames);

}  // namespace bench_support
