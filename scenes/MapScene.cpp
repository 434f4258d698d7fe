/*
 * Builds the objects of one map's scene from its authored description: light, geometry, barrels,
 * navigation mesh and one inactive tree of level data per mission. BuildMap drives the order:
 * geometry comes first, since it fills the name table from which missions find the objects they
 * turn off. The mesh is then built, the authored standing points are checked against it, and it is
 * handed to the navigation system. Last, BuildMission and BuildSpawnPoint copy the authored values
 * into components and link the points by transform. Problems go to SceneWiring::Fail with the map
 * file and the JSON path of the value at fault.
 */
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "game/ai/AiCoverPointData.h"
#include "game/core/GizmoShow.h"
#include "game/core/LevelDataHandler.h"
#include "game/core/LevelDataSet.h"
#include "game/player/BezierCurveRoute.h"
#include "game/player/MovePointsHolder.h"
#include "game/player/PlayerMovePointData.h"
#include "scenes/GameContent.h"
#include "scenes/Layers.h"
#include "scenes/MapGeometry.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"
#include "scenes/prefabs/Prefabs.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace scenes {

namespace {

// The pose is set in world space after parenting, so the authored map coordinates can be passed in
// unchanged.
GameObject* Place(const char* name, Transform* parent, const mapfile::Pose& pose) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(pose.position, Quaternion::Euler(pose.rotation));
    return go;
}

// Colours follow from the type alone, so markers of one kind look alike. `forward` is passed for
// points whose heading matters, such as spawn points and the player and camera routes.
void Mark(GameObject* go, SpwanGizmoType type, bool forward = false) {
    auto* g = go->AddComponent<GizmoShow>();
    g->SpwanType = type;
    g->CheckForwardLine = forward;
    g->ShowColorOut = GizmoShow::OuterColorOf(type);
    g->ShowColorIn = GizmoShow::InnerColorOf(type);
}

// The comparison is exact, and whatever matches none of the four names, "box" included, becomes a
// cube.
engine::PrimitiveType PrimitiveOf(const std::string& shape) {
    if (shape == "sphere") return engine::PrimitiveType::Sphere;
    if (shape == "capsule") return engine::PrimitiveType::Capsule;
    if (shape == "cylinder") return engine::PrimitiveType::Cylinder;
    if (shape == "plane") return engine::PrimitiveType::Plane;
    return engine::PrimitiveType::Cube;
}

// A spawn point with its holder and the points the holder names, all below `parent`.
Transform* BuildSpawnPoint(const char* name, Transform* parent, const mapfile::SpawnPoint& s,
                           SpwanGizmoType kind) {
    // The route, cover and miss-fire points made below are siblings of this object, not its
    // children. Only the holder's links tie them to it.
    GameObject* point = Place(name, parent, s.pose);
    Mark(point, kind, true);
    auto* h = point->AddComponent<MovePointsHolder>();
    h->MovePointCheckId = s.checkId;
    h->EnemiesDamageToPlayer = s.damage;
    h->Is2HandedEnemy = s.twoHanded;
    h->IsVipCiviOnSpwanWait = s.spawnWait;
    // Each spawn point of a mission names its route Move0, Move1 and so on under the same parent,
    // so the names are not unique. The holder's list, in authored order, is the way to find them.
    for (size_t i = 0; i < s.route.size(); ++i) {
        GameObject* p = Place(("Move" + std::to_string(i)).c_str(), parent, s.route[i]);
        Mark(p, kind == SpwanGizmoType::Civilian ? SpwanGizmoType::MovePointsCivilian
                                                 : SpwanGizmoType::MovePointsEnemy);
        h->MovePoints.emplace_back(p->transform());
    }
    // Without an authored cover no object is made and the holder's link keeps its default.
    if (s.cover) {
        GameObject* c = Place("Cover", parent, s.cover->pose);
        Mark(c, SpwanGizmoType::EnemyCoverPoint);
        auto* pose = c->AddComponent<AiCoverPointData>();
        pose->CoverDirectionOnPoint = s.cover->direction;
        pose->CoverHeightOnPoint = s.cover->height;
        h->EnemyCoverPoint = c->transform();
    }
    // This depends only on whether the second cover is authored, not on the twoHanded flag.
    if (s.cover2) {
        GameObject* c = Place("Cover2", parent, s.cover2->pose);
        Mark(c, SpwanGizmoType::EnemyCoverPoint);
        auto* pose = c->AddComponent<AiCoverPointData>();
        pose->CoverDirectionOnPoint = s.cover2->direction;
        pose->CoverHeightOnPoint = s.cover2->height;
        h->EnemyCoverPoint2HandedEnemy = c->transform();
    }
    // Miss-fire points are authored as bare positions, so they get a zero rotation.
    for (size_t i = 0; i < s.missFire.size(); ++i) {
        GameObject* m = Place(("MissFire" + std::to_string(i)).c_str(), parent,
                              mapfile::Pose{s.missFire[i], {}});
        Mark(m, SpwanGizmoType::EnemyMissFirePoints);
        h->EnemyMissFireParticalPoints.emplace_back(m->transform());
    }
    return point->transform();
}

// Builds one mission's tree below `parent` and returns its level data. `parent` must itself stay
// at the origin, as BuildMap leaves its Missions object, or the points' local rotations would no
// longer equal their world rotations. `geometryByName` must already hold the whole map's geometry.
LevelDataSet* BuildMission(size_t index, const mapfile::Mission& m, Transform* parent,
                           const std::map<std::string, GameObject*>& geometryByName) {
    // The level data sits at the origin, so its points' local rotations are world rotations:
    // the player's alignment on a point compares local rotations.
    GameObject* root = GameObject::Create("LevelData_" + std::to_string(index), parent);
    auto* data = root->AddComponent<LevelDataSet>();
    Transform* t = root->transform();

    GameObject* playerStart = Place("PlayerStartPosition", t, m.playerStart);
    Mark(playerStart, SpwanGizmoType::Player, true);
    // The holder sits on the start object, but the start is not in its list: MovePoints[0] is the
    // first authored route point.
    auto* route = playerStart->AddComponent<MovePointsHolder>();
    route->IsPlayer = true;
    for (size_t i = 0; i < m.playerRoute.size(); ++i) {
        const mapfile::RoutePoint& rp = m.playerRoute[i];
        GameObject* p = Place(("PlayerPoint" + std::to_string(i)).c_str(), t, rp.pose);
        Mark(p, SpwanGizmoType::MovePointsPlayer, true);
        auto* d = p->AddComponent<PlayerMovePointData>();
        d->NumberOfEnemies = rp.enemies;
        d->CoverDirectionGoingTowards = rp.coverDirectionGoingTowards;
        d->CoverHeightGoingTowards = rp.coverHeightGoingTowards;
        d->CoverDirectionOnPoint = rp.coverDirectionOnPoint;
        d->CoverHeightOnPoint = rp.coverHeightOnPoint;
        d->CameraMoveSpeed = rp.cameraMoveSpeed;
        d->CameraRotaionSpeed = rp.cameraRotationSpeed;
        d->CameraLookAtPlayer = rp.cameraLookAtPlayer;
        d->CameraLookAtStartPoint = rp.cameraLookAtStartPoint;
        d->CameraLookAtLastPoint = rp.cameraLookAtLastPoint;
        d->ViewTurn = rp.viewTurn;
        route->MovePoints.emplace_back(p->transform());
    }
    data->PlayerStartPosition = playerStart->transform();

    GameObject* cameraStart = Place("CameraStartPosition", t, m.cameraStart);
    Mark(cameraStart, SpwanGizmoType::CameraPos, true);
    // The holder is added even when the mission has no camera route; its list is then left empty.
    auto* cameraRoute = cameraStart->AddComponent<MovePointsHolder>();
    // Each route point is a curve segment whose first four children are its control points.
    for (size_t i = 0; i < m.cameraRoute.size(); ++i) {
        const mapfile::CameraSegment& seg = m.cameraRoute[i];
        GameObject* p = Place(("CameraPoint" + std::to_string(i)).c_str(), t, seg.pose);
        Mark(p, SpwanGizmoType::MovePointsCamera, true);
        auto* curve = p->AddComponent<BezierCurveRoute>();
        // P0 to P3 are created in order, before anything else is put under the segment, which
        // makes them its first four children. Their positions are set in map coordinates, so the
        // segment's own heading does not turn the curve.
        for (size_t k = 0; k < seg.points.size(); ++k) {
            GameObject* c = GameObject::Create("P" + std::to_string(k), p->transform());
            c->transform()->SetPosition(seg.points[k]);
            curve->controlPoints[k] = c->transform();
        }
        // This is the curve's end, p3. A segment from CameraSegment::Straight between (0, 0, 0)
        // and (9, 0, 0) has its control points at x = 0, 3, 6 and 9, and stores (9, 0, 0) here.
        curve->gizmosPosition = seg.points.back();
        cameraRoute->MovePoints.emplace_back(p->transform());
    }
    data->CameraStartPosition = cameraStart->transform();

    // List order and object names keep the file's index, so Enemy3 is the object for
    // soldiers.points[3] in a reported path.
    for (size_t i = 0; i < m.soldiers.points.size(); ++i)
        data->EnemySpwanPoints.emplace_back(BuildSpawnPoint(
            ("Enemy" + std::to_string(i)).c_str(), t, m.soldiers.points[i], SpwanGizmoType::Enemy));
    data->EnemyVariantionSetToUse = m.soldiers.variation;
    data->EnemyBodyVariantionSetToUse = m.soldiers.bodyVariation;
    data->EnemyHealthMin = m.soldiers.healthMin;
    data->EnemyHealthMax = m.soldiers.healthMax;
    // Presets and health are copied whether or not there is a boss, so the spawn point is what
    // tells that one is authored.
    if (m.boss) data->BossSpwanPoints = BuildSpawnPoint("Boss", t, *m.boss, SpwanGizmoType::Boss);
    data->BossPresetToUse = m.bossPreset;
    data->BossBodyPresetToUse = m.bossBodyPreset;
    data->BossHealthMin = m.bossHealthMin;
    data->BossHealthMax = m.bossHealthMax;
    for (size_t i = 0; i < m.vips.points.size(); ++i)
        data->VipSpwanPoints.emplace_back(BuildSpawnPoint(("Vip" + std::to_string(i)).c_str(), t,
                                                          m.vips.points[i], SpwanGizmoType::Enemy));
    // VIPs share the AgentGroup type with the soldiers, but their variation numbers go into the
    // preset fields instead of the variation set fields.
    data->VipPresetToUse = m.vips.variation;
    data->VipBodyPresetToUse = m.vips.bodyVariation;
    data->VipHealthMin = m.vips.healthMin;
    data->VipHealthMax = m.vips.healthMax;
    for (size_t i = 0; i < m.civilians.size(); ++i)
        data->CivilainSpwanPoints.emplace_back(BuildSpawnPoint(
            ("Civilian" + std::to_string(i)).c_str(), t, m.civilians[i], SpwanGizmoType::Civilian));
    if (m.chest) {
        GameObject* chest = Place("ChestSpwanPoint", t, *m.chest);
        Mark(chest, SpwanGizmoType::Chest);
        data->ChestSpwanPoint = chest->transform();
    }
    // A name that matches no geometry adds nothing to the list.
    for (const std::string& name : m.objectsToTurnOff)
        if (auto it = geometryByName.find(name); it != geometryByName.end())
            data->ObjectsToTurnOffOnStart.emplace_back(it->second);
    data->ZoomInFov[0] = m.zoomFov[0];
    data->ZoomInFov[1] = m.zoomFov[1];
    // All missions of a map occupy the same space, so each tree is left inactive once it is
    // complete.
    root->SetActive(false);
    return data;
}

// Agents are placed on the mesh at their points and walk between them; a point off the mesh
// leaves an agent standing inside a wall or on nothing. Every point an agent or the player
// stands on is checked against the map's own mesh.
void CheckPointsOnMesh(const mapfile::Map& map, const engine::NavMesh& mesh) {
    // Height gets more slack than distance across: a point 0.5 m straight above walkable ground
    // passes, while one 0.2 m to the side of it fails.
    constexpr float kHorizontal = 0.15f;  // metres from the nearest walkable point
    constexpr float kVertical = 0.6f;
    // The mesh is built from the geometry's surfaces, so the floor inside a closed building is
    // walkable too; a point there is caught by asking the geometry.
    // Each solid piece's inverse rotation once, not once per point (the map loads every mission).
    struct Solid {
        // Points into map.geometry, which must not change while the check runs.
        const mapfile::Geometry* geometry;
        Quaternion inverse;
        Vector3 half;
    };
    std::vector<Solid> solids;
    solids.reserve(map.geometry.size());
    // The same filter as in AppendMapNavGeometry, and again every piece counts as a box, so this
    // test and the mesh see the same solids.
    for (const mapfile::Geometry& g : map.geometry)
        if (g.collider)
            solids.push_back(
                {&g, Quaternion::Inverse(Quaternion::Euler(g.pose.rotation)), g.size * 0.5f});
    // Returns the first solid in file order that contains the body of someone standing at `p`, or
    // null.
    auto insideOf = [&](const Vector3& p) -> const mapfile::Geometry* {
        // The test is made at half the agent's 1.8 m height, not at the feet. A point on a floor
        // whose top is at y = 0 is tested at y = 0.9, clear of the floor slab but still inside a
        // wall 3 m tall.
        const Vector3 body = p + Vector3(0, 0.9f, 0);
        for (const Solid& s : solids) {
            // Undoing the piece's rotation lets the offset be compared with plain half sizes. For
            // a box of size (4, 2, 1) turned 90 degrees about y, a body 1.5 m from its centre
            // along world z lies 1.5 m along local x, which is under 2, so it is inside. A body
            // exactly on a face counts as outside.
            const Vector3 local = s.inverse * (body - s.geometry->pose.position);
            const Vector3 h = s.half;
            if (std::fabs(local.x) < h.x && std::fabs(local.y) < h.y && std::fabs(local.z) < h.z)
                return s.geometry;
        }
        return nullptr;
    };
    auto check = [&](const Vector3& p, const std::string& path) {
        // A point inside a solid is reported under that piece's name and not sampled, so each
        // point gives at most one failure.
        if (const mapfile::Geometry* g = insideOf(p)) {
            SceneWiring::Fail(map.file, path,
                              "the point is not on the navigation mesh: it is inside geometry \"" +
                                  g->name + "\"");
            return;
        }
        engine::NavMeshHit hit;
        // The search reaches well beyond the tolerances above, so that a near miss can be reported
        // with the nearest walkable point.
        if (!mesh.SamplePosition(p, hit, 3.0f)) {
            SceneWiring::Fail(
                map.file, path,
                "the point is not on the navigation mesh: no walkable ground within 3 m");
            return;
        }
        // `across` leaves height out so the two limits apply separately, while the message gives
        // the full distance. An offset of (0.3, 0.4, 0) fails on its 0.3 m across and is reported
        // as 0.5 m away.
        const Vector3 d = hit.position - p;
        const float across = std::sqrt(d.x * d.x + d.z * d.z);
        if (across > kHorizontal || std::fabs(d.y) > kVertical) {
            char buf[160];
            std::snprintf(
                buf, sizeof buf,
                "the point is not on the navigation mesh: the nearest walkable point is (%.1f, "
                "%.1f, "
                "%.1f), %.1f m away",
                hit.position.x, hit.position.y, hit.position.z, d.magnitude());
            SceneWiring::Fail(map.file, path, buf);
        }
    };
    // Checks everything an agent stands on from one spawn point. Miss-fire points are left out.
    auto spawn = [&](const mapfile::SpawnPoint& s, const std::string& path) {
        check(s.pose.position, path);
        for (size_t i = 0; i < s.route.size(); ++i)
            check(s.route[i].position, path + ".route[" + std::to_string(i) + "]");
        if (s.cover) check(s.cover->pose.position, path + ".cover");
        if (s.cover2) check(s.cover2->pose.position, path + ".cover2");
    };
    // The paths follow the layout of the JSON: $.missions[1].soldiers.points[2].route[0] is the
    // first route point of the third soldier in the second mission. Camera points, barrels and the
    // chest are not checked.
    for (size_t m = 0; m < map.missions.size(); ++m) {
        const mapfile::Mission& mission = map.missions[m];
        const std::string at = "$.missions[" + std::to_string(m) + "]";
        check(mission.playerStart.position, at + ".player");
        for (size_t i = 0; i < mission.playerRoute.size(); ++i)
            check(mission.playerRoute[i].pose.position,
                  at + ".player.route[" + std::to_string(i) + "]");
        for (size_t i = 0; i < mission.soldiers.points.size(); ++i)
            spawn(mission.soldiers.points[i], at + ".soldiers.points[" + std::to_string(i) + "]");
        if (mission.boss) spawn(*mission.boss, at + ".boss.point");
        for (size_t i = 0; i < mission.vips.points.size(); ++i)
            spawn(mission.vips.points[i], at + ".vips.points[" + std::to_string(i) + "]");
        for (size_t i = 0; i < mission.civilians.size(); ++i)
            spawn(mission.civilians[i], at + ".civilians.points[" + std::to_string(i) + "]");
    }
}

}  // namespace

// The numeric value of `type` indexes both content->maps and kMapFiles, so the enum and both
// tables must keep the same order.
void BuildMap(engine::Scene& scene, MissionLevelTypes type) {
    const GameContent* content = GameContent::Current();
    const mapfile::Map* map = content != nullptr && content->maps[static_cast<size_t>(type)]
                                  ? &*content->maps[static_cast<size_t>(type)]
                                  : nullptr;
    // Missing content and an empty map slot end up here alike. No object has been created yet, so
    // the scene is left with nothing from this function.
    if (map == nullptr) {
        SceneWiring::Fail(
            GameContent::kMapFiles[static_cast<size_t>(type)], "$",
            "the map is not authored, so scene " + std::string(scene.name()) + " would be empty");
        return;
    }

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();

    GameObject* area = GameObject::Create("LevelArea");
    // Filled by the geometry loop and read by BuildMission for each mission's list of objects to
    // turn off.
    std::map<std::string, GameObject*> byName;
    std::vector<Vector3> navVertices;
    std::vector<int> navTriangles;
    for (const mapfile::Geometry& g : map->geometry) {
        GameObject* go = Place(g.name.c_str(), area->transform(), g.pose);
        // A negative result means no such layer, and the piece then goes on the default one.
        const int layer = layers::FromName(g.layer.c_str());
        go->layer = layer >= 0 ? layer : layers::Default;
        go->tag = g.tag;
        auto* r = go->AddComponent<engine::MeshRenderer>(PrimitiveOf(g.shape));
        // The size goes to the renderer here and to the collider below, not to the transform's
        // scale, so a change of size has to be made in both.
        r->size = g.size;
        r->material.color = g.color;
        // Pieces with no entry in the model table keep the primitive set up above. A model changes
        // only the renderer; the collider and the navigation mesh still follow the authored shape
        // and size.
        if (engine::ModelTable::Default().Has(engine::ModelTable::ThingOf(g.name))) {
            r->model = std::string(engine::ModelTable::ThingOf(g.name));
            r->modelFitsSize = true;
        }
        // Round shapes take their radius from size.x alone: a capsule or cylinder of size (1, 2,
        // 1) gets radius 0.5 and height 2. Boxes and planes get a box collider. A piece without a
        // collider is only seen, and is no part of the navigation mesh.
        if (g.collider) {
            if (g.shape == "sphere") {
                go->AddComponent<engine::SphereCollider>()->SetRadius(g.size.x * 0.5f);
            } else if (g.shape == "capsule" || g.shape == "cylinder") {
                auto* c = go->AddComponent<engine::CapsuleCollider>();
                c->SetRadius(g.size.x * 0.5f);
                c->SetHeight(g.size.y);
            } else {
                go->AddComponent<engine::BoxCollider>()->SetSize(g.size);
            }
        }
        // If a name is repeated, the later piece takes its place in the table.
        byName[g.name] = go;
    }
    for (size_t i = 0; i < map->barrels.size(); ++i) {
        // Barrels are not entered in byName and do not feed the navigation mesh, which is built
        // from map->geometry alone.
        GameObject* barrel = engine::Object::Instantiate(
            prefabs::Barrel(), map->barrels[i].position,
            Quaternion::Euler(map->barrels[i].rotation), area->transform());
        if (barrel) Mark(barrel, SpwanGizmoType::Explosive);
    }

    // The other maps' meshes are built on threads of their own while this map plays, so that
    // a first start builds no mesh between missions but the first map's.
    engine::NavMeshBuilder::Prefetch(MapNavInputs(*content, map));
    AppendMapNavGeometry(*map, navVertices, navTriangles);
    auto mesh = engine::NavMeshBuilder::Build(navVertices, navTriangles, MapNavMeshSettings());
    // After a failed build the point check is skipped, but the missions are still built and the
    // navigation system is handed the empty mesh.
    if (!mesh) SceneWiring::Fail(map->file, "$.geometry", "the navigation mesh could not be built");
    if (mesh) CheckPointsOnMesh(*map, *mesh);
    // The move gives the mesh away, so the point check has to come before it.
    engine::NavMeshSystem::Get()->SetNavMesh(std::move(mesh), &scene);

    auto* handler = GameObject::Create("LevelDataHandler")->AddComponent<LevelDataHandler>();
    handler->myLevelArea = area;
    GameObject* missions = GameObject::Create("Missions");
    // Missions are added in file order, so an index into MissionDatas is also the index in
    // map->missions and in the reported paths.
    for (size_t i = 0; i < map->missions.size(); ++i)
        handler->MissionDatas.emplace_back(
            BuildMission(i, map->missions[i], missions->transform(), byName));
}

}  // namespace scenes
