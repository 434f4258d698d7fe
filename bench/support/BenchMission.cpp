/*
 * Builds small synthetic missions, installs one as the game's only mission and drives the world to
 * the point where measuring can begin. The map builders stack on each other: flat ground, then a
 * street with crates, then a fight close to the player. A benchmark first installs a map, then
 * starts the mission in a world, then steps until the player stands at the firing position.
 * Counting the agents in view afterwards shows whether the frame holds the fight it should.
 */
#include "bench/support/BenchMission.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/GameDataHandler.h"
#include "common/MissionDataManager.h"
#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/ai/AiScriptBase.h"
#include "game/player/ControllerManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"

namespace bench_support {

mapfile::Map FlatMap(float width, float length, float centreZ) {
    mapfile::Map map;
    map.file = "bench";
    map.name = "Bench";
    mapfile::Geometry ground;
    ground.name = "Ground";
    ground.layer = "Ground";
    // Half a unit down with a height of 1 puts the top of the ground at y = 0, where the soldiers
    // and the post stand.
    ground.pose.position = engine::Vector3(0, -0.5f, centreZ);
    ground.size = engine::Vector3(width, 1, length);
    map.geometry.push_back(ground);
    return map;
}

mapfile::Mission OnePostMission(const engine::Vector3& post, int enemies,
                                const engine::Vector3& cameraEnd) {
    mapfile::Mission m;
    mapfile::RoutePoint point;
    point.pose.position = post;
    point.enemies = enemies;
    m.playerRoute = {point};
    m.cameraStart.position = engine::Vector3(1, 1.8f, -2);
    m.cameraRoute = {mapfile::CameraSegment::Straight(m.cameraStart.position, cameraEnd)};
    // Equal bounds leave no spread in health between soldiers.
    m.soldiers.healthMin = m.soldiers.healthMax = 100;
    return m;
}

mapfile::SpawnPoint Soldier(float x, float z) {
    mapfile::SpawnPoint s;
    s.pose.position = engine::Vector3(x, 0, z);
    s.pose.rotation = engine::Vector3(0, 180, 0);
    s.checkId = 0;
    return s;
}

// Rows of five at x = -8, -4, 0, 4 and 8. Soldier 7 is in row 7 / 5 = 1 at column 7 % 5 = 2, so x
// = 0 and z = firstZ + rowStep. A count that is not a multiple of five leaves the last row short.
void AddSoldierRows(mapfile::Mission& mission, int count, float firstZ, float rowStep) {
    for (int i = 0; i < count; ++i)
        mission.soldiers.points.push_back(Soldier(-8.0f + static_cast<float>(i % 5) * 4.0f,
                                                  firstZ + rowStep * static_cast<float>(i / 5)));
}

mapfile::Map StreetWithCrates(float firstSoldierZ) {
    // Centred on z = 100, the ground runs from -10 to 210, under the camera's start at -2 and the
    // post at 190.
    mapfile::Map map = FlatMap(24, 220, 100);
    for (int i = 0; i < 10; ++i) {
        mapfile::Geometry crate;
        crate.name = "Crate" + std::to_string(i);
        // Even crates stand at x = -4 and odd ones at 4; crate 3 is at x = 4, z = 68, and the last
        // at z = 164.
        crate.pose.position = engine::Vector3(i % 2 ? 4.0f : -4.0f, 0.5f, 20.0f + 16.0f * i);
        crate.size = engine::Vector3(2, 1, 1);
        map.geometry.push_back(crate);
    }
    mapfile::Mission m =
        OnePostMission(engine::Vector3(0, 0, 190), 20, engine::Vector3(1, 1.8f, 187));
    AddSoldierRows(m, 20, firstSoldierZ, 6);
    map.missions.push_back(m);
    return map;
}

mapfile::Map StreetFight() {
    mapfile::Map map = StreetWithCrates(0);
    mapfile::Mission& m = map.missions.front();
    // The camera's end moves with the post and stays 3 units short of it, 7 for 10 as 187 was for
    // 190.
    m.playerRoute.front().pose.position = engine::Vector3(0, 0, 10);
    m.cameraRoute = {
        mapfile::CameraSegment::Straight(m.cameraStart.position, engine::Vector3(1, 1.8f, 7))};
    // Rows 5 apart fall between the crates that stand every 16 units from z = 20.
    m.soldiers.points.clear();
    // Without the clear above, the rows at z = 0 would remain and make 40 soldiers, while the
    // route point still says 20 enemies.
    AddSoldierRows(m, 20, 24, 5);
    return map;
}

// On failure `error` holds the load errors and the bench content is not installed; on success
// `error` is left untouched.
bool InstallBenchMission(mapfile::Map map, std::string& error, MissionStyleType style) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    engine::PlayerPrefs::UseFreshMemoryStore();
    engine::content::ContentErrors errors;
    if (!GameContent::Load(errors)) {
        error = errors.ToString();
        return false;
    }
    // Works on a copy of the loaded content, so what the bench does not replace stays as loaded.
    // The finished copy is then handed over whole.
    auto content = std::make_unique<GameContent>(*GameContent::Current());
    content->maps[0] = std::move(map);
    auto asset = std::make_shared<MissionDataScriptable>();
    asset->name = "Bench";
    asset->LevelData.MissionIs = style;
    content->missions.campaign = {asset};
    content->missions.repeating = {asset};
    GameContent::Install(std::move(content));
    return true;
}

// Needs the content installed beforehand, since the mission lists are read from it. They are
// filled in before the build ends, and one step runs before the level is activated.
void StartBenchMission(engine::World& world) {
    scenes::RegisterScenes();
    world.BeginBuild(nullptr);
    engine::GameObject::Create("GameDataHandler")->AddComponent<GameDataHandler>();
    auto* missions =
        engine::GameObject::Create("MissionDataManager")->AddComponent<MissionDataManager>();
    missions->AllMissionsSet = GameContent::Current()->missions.campaign;
    missions->AllRepatingMissionsSet = GameContent::Current()->missions.repeating;
    world.EndBuild();
    world.Step();
    missions->ActivateLevel();
}

namespace {

// A look part the body's model already shows: a front end with models does not draw it.
bool ShownByItsModel(const engine::MeshRenderer& r) {
    // All three conditions must hold: a part whose model has no file in the table is still
    // counted.
    return r.drawOnlyWithoutModel && !r.model.empty() &&
           engine::ModelTable::Default().FileFor(r.model) != nullptr;
}

}  // namespace

AgentsInView CountAgentsInView(const engine::World& world, const engine::Camera& camera) {
    AgentsInView seen;
    for (AiScriptBase* ai : world.FindObjectsOfType<AiScriptBase>()) {
        if (!ai->isSetUp() || ai->IsDead) continue;
        // Counted before the view test, so `alive` minus `inView` is the number of living agents
        // outside the frame.
        ++seen.alive;
        // The chest: a soldier counts as seen when the middle of his body is on the screen.
        const engine::Vector3 v =
            camera.WorldToViewportPoint(ai->transform()->position() + engine::Vector3(0, 1.0f, 0));
        // The depth test is needed because a point behind the camera can also project between 0
        // and 1. The frame's edges count as inside.
        if (v.z <= camera.nearClipPlane || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
        ++seen.inView;
        // One list for each agent: parts of one soldier that share a model count once, but two
        // soldiers with the same model count twice. Parts without a model are counted singly.
        std::vector<std::string> models;
        for (const engine::MeshRenderer* r :
             ai->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (!r->isActiveAndEnabled() || !camera.DrawsLayer(r->gameObject()->layer) ||
                ShownByItsModel(*r))
                continue;
            if (!r->model.empty()) {
                if (std::find(models.begin(), models.end(), r->model) != models.end()) continue;
                models.push_back(r->model);
            }
            ++seen.renderers;
        }
    }
    return seen;
}

bool StepUntilAtFiringPosition(engine::World& world, int maxFrames) {
    auto ready = [] {
        const ControllerManager* c = ControllerManager::instance.get();
        // Standing still is not enough: MoveIndex must also be above 0. The instance is looked up
        // on each check, and while there is none the stepping goes on.
        return c != nullptr && !c->Moving && c->CanShoot && c->MoveIndex > 0;
    };
    for (int frames = 0; !ready() && frames < maxFrames; ++frames)
        world.Step();
    // Asked again because the loop also ends when the frames run out. With maxFrames at 0 the
    // world is not stepped and the answer is its present state.
    return ready();
}

}  // namespace bench_support
