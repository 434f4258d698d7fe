#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine::content {
class JsonReader;
}

// The authored description of a map scene (content/maps/*.json): level geometry, barrels,
// chest places and the level data of every mission played on the map. Loading only reads and
// validates; the map scene builder turns it into objects.
namespace mapfile {

// How far the player's view turns either side of a firing position's heading, where the point
// does not widen it, and how far a shot or a fallen body stirs the soldiers around it. The
// controller scene is built with these, and the map check measures the levels by them.
inline constexpr float kDefaultViewTurn = 40.0f;
inline constexpr float kAlarmRange = 20.0f;

struct Pose {
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler degrees
};

struct Geometry {
    std::string name;
    std::string shape = "box";  // box, sphere, capsule, cylinder, plane
    Pose pose;
    engine::Vector3 size{1, 1, 1};
    engine::Color color = engine::Color::gray;
    std::string layer = "Default";
    std::string tag = "Untagged";
    // Solid geometry blocks shots and is part of the navigation mesh input (its tops become
    // walkable where they are flat and reachable).
    bool collider = true;
};

struct CoverPoint {
    Pose pose;
    int direction = 0;  // cover pose on arrival
    int height = 0;
};

// A spawn point and its route data.
struct SpawnPoint {
    Pose pose;
    int checkId = -1;  // player point index from which it may attack
    std::vector<Pose> route;
    std::optional<CoverPoint> cover;
    std::vector<engine::Vector3> missFire;
    float damage = 10.0f;
    bool twoHanded = false;
    std::optional<CoverPoint> cover2;
    int spawnWait = -1;
};

struct RoutePoint {
    Pose pose;
    int enemies = 0;
    int coverDirectionGoingTowards = 0;
    int coverHeightGoingTowards = 1;
    int coverDirectionOnPoint = 0;
    int coverHeightOnPoint = 0;
    float cameraMoveSpeed = 0.5f;
    float cameraRotationSpeed = 0.5f;
    bool cameraLookAtPlayer = false;
    bool cameraLookAtStartPoint = false;
    bool cameraLookAtLastPoint = false;
    float viewTurn = kDefaultViewTurn;  // degrees either side of the heading held here
};

// One cubic Bezier segment of the camera route. The segment's object is where the rig turns
// to its heading (the heading held at the segment's start); its four control points p0 to p3
// are in map coordinates.
struct CameraSegment {
    Pose pose;
    std::array<engine::Vector3, 4> points{};

    // A straight segment from `from` to `to` (control points at the thirds), its object at the
    // start holding `rotation`; for maps made in code.
    static CameraSegment Straight(const engine::Vector3& from, const engine::Vector3& to,
                                  const engine::Vector3& rotation = engine::Vector3::zero) {
        const engine::Vector3 third = (to - from) / 3.0f;
        return {{from, rotation}, {from, from + third, from + third * 2.0f, to}};
    }
};

struct AgentGroup {
    int variation = 0;
    int bodyVariation = 0;
    int healthMin = 100;
    int healthMax = 100;
    std::vector<SpawnPoint> points;
};

struct Mission {
    Pose playerStart;
    std::vector<RoutePoint> playerRoute;
    Pose cameraStart;
    std::vector<CameraSegment> cameraRoute;
    AgentGroup soldiers;
    std::optional<SpawnPoint> boss;
    int bossPreset = 0;
    int bossBodyPreset = 0;
    int bossHealthMin = 100;
    int bossHealthMax = 100;
    AgentGroup vips;
    std::vector<SpawnPoint> civilians;
    std::optional<Pose> chest;
    std::vector<std::string> objectsToTurnOff;
    float zoomFov[2] = {35.0f, 25.0f};
};

struct Map {
    std::string file;  // as named in errors
    std::string name;
    std::vector<Geometry> geometry;
    std::vector<Pose> barrels;
    std::vector<Mission> missions;
};

// Where the player looks from at a firing position of the mission, as the camera rig holds it
// once there; a mission without a camera route looks from the point itself, along its rotation.
struct FiringView {
    engine::Vector3 position;
    float heading = 0.0f;  // degrees about the vertical, 0 along +z, growing towards +x
};
FiringView FiringViewAt(const Mission& m, size_t point);

// Reads content/maps/<name>.json (or any path) and validates it.
std::optional<Map> LoadMap(const std::string& relativePath, engine::content::ContentErrors& errors);
Map ReadMap(const engine::content::JsonReader& root);

}  // namespace mapfile
