#include "scenes/MapFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/math/Quaternion.h"
#include "scenes/Layers.h"

using engine::content::JsonReader;

namespace mapfile {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;

float HeadingOf(const engine::Vector3& euler) {
    const engine::Vector3 f = engine::Quaternion::Euler(euler) * engine::Vector3::forward;
    return std::atan2(f.x, f.z) * kDegreesPerRadian;
}
}  // namespace

// The rig stands at the end of the route segment that brought it, turned to the heading of the
// segment it leaves by (the last point keeps the last segment's).
FiringView FiringViewAt(const Mission& m, size_t point) {
    const size_t n = m.cameraRoute.size();
    if (n == 0)
        return {m.playerRoute[point].pose.position, HeadingOf(m.playerRoute[point].pose.rotation)};
    return {m.cameraRoute[std::min(point, n - 1)].points[3],
            HeadingOf(m.cameraRoute[std::min(point + 1, n - 1)].pose.rotation)};
}

namespace {

// Sane bounds: a map is at most this many metres from its origin in any direction, and an
// angle past a few turns is a typo.
constexpr float kMapExtent = 10000.0f;
// In degrees, so ten full turns either way.
constexpr float kAngleLimit = 3600.0f;

// The fields each kind of object may have. A new field is added to its list here and read in
// the reader below; anything else in a file is reported as an unknown field.
constexpr std::string_view kMapFields[] = {"name", "geometry", "barrels", "missions"};
constexpr std::string_view kGeometryFields[] = {"name",  "shape", "position", "rotation", "size",
                                                "color", "layer", "tag",      "collider"};
constexpr std::string_view kPoseFields[] = {"position", "rotation"};
constexpr std::string_view kCoverFields[] = {"position", "rotation", "direction", "height"};
constexpr std::string_view kSpawnFields[] = {"position", "rotation", "checkId", "route",
                                             "cover",    "missFire", "damage",  "twoHanded",
                                             "cover2",   "spawnWait"};
constexpr std::string_view kGroupFields[] = {"variation", "bodyVariation", "health", "points"};
constexpr std::string_view kCivilianGroupFields[] = {"points"};
constexpr std::string_view kBossFields[] = {"point", "preset", "bodyPreset", "health"};
constexpr std::string_view kRoutePointFields[] = {"position",
                                                  "rotation",
                                                  "enemies",
                                                  "coverDirectionGoingTowards",
                                                  "coverHeightGoingTowards",
                                                  "coverDirectionOnPoint",
                                                  "coverHeightOnPoint",
                                                  "cameraMoveSpeed",
                                                  "cameraRotationSpeed",
                                                  "cameraLookAtPlayer",
                                                  "cameraLookAtStartPoint",
                                                  "cameraLookAtLastPoint",
                                                  "viewTurn"};
constexpr std::string_view kMissionFields[] = {
    "player",    "camera", "soldiers",         "boss",   "vips",
    "civilians", "chest",  "objectsToTurnOff", "zoomFov"};
constexpr std::string_view kPlayerFields[] = {"position", "rotation", "route"};
constexpr std::string_view kCameraFields[] = {"position", "rotation", "route"};
constexpr std::string_view kCameraSegmentFields[] = {"position", "rotation", "points"};

// Leaves the field check to the caller, because most callers read a pose out of a larger object
// with its own field list. Calling OnlyFields(kPoseFields) here would report their other fields as
// unknown.
Pose ReadPoseFields(const JsonReader& r) {
    Pose p;
    p.position = r.Vec3("position", kMapExtent);
    p.rotation = r.OptVec3("rotation", engine::Vector3::zero, kAngleLimit);
    return p;
}

// An object that is only a pose.
Pose ReadPose(const JsonReader& r) {
    r.OnlyFields(kPoseFields);
    return ReadPoseFields(r);
}

CoverPoint ReadCover(const JsonReader& r) {
    r.OnlyFields(kCoverFields);
    CoverPoint c;
    c.pose = ReadPoseFields(r);
    c.direction = r.OptInt("direction", 0);
    c.height = r.OptInt("height", 0);
    return c;
}

// Soldiers, the boss, VIPs and civilians all come through here, so each accepts the same fields.
// What a kind needs beyond that, such as a route for a VIP, is checked in ReadMission.
SpawnPoint ReadSpawn(const JsonReader& r) {
    r.OnlyFields(kSpawnFields);
    SpawnPoint s;
    s.pose = ReadPoseFields(r);
    // The default of -1 names no player point: it passes the upper bound check in ReadMission and
    // matches no index when the agents of a point are counted.
    s.checkId = r.OptInt("checkId", -1);
    r.ForEach(
        "route", [&](const JsonReader& p, size_t) { s.route.push_back(ReadPose(p)); }, true);
    if (r.Has("cover")) s.cover = ReadCover(r.Child("cover"));
    r.ForEach(
        "missFire",
        [&](const JsonReader& p, size_t) {
            // The element is itself the vector and is read without a limit, so the map's bounds
            // are tested here by hand. A point out of range is still stored; the error is what
            // makes LoadMap drop the map.
            const engine::Vector3 v = p.AsVec3();
            if (std::fabs(v.x) > kMapExtent || std::fabs(v.y) > kMapExtent ||
                std::fabs(v.z) > kMapExtent)
                p.Error("value out of range: " + p.json().dump() + " is outside the map");
            s.missFire.push_back(v);
        },
        true);
    s.damage = r.OptFloat("damage", 10.0f, 0.0f, 100000.0f);
    s.twoHanded = r.OptBool("twoHanded", false);
    if (r.Has("cover2")) s.cover2 = ReadCover(r.Child("cover2"));
    // The two tests are separate so that an enemy lacking both covers gets both messages. A second
    // cover without twoHanded is accepted.
    if (s.twoHanded && !s.cover2)
        r.ErrorAt("cover2", "a two-handed enemy needs a second cover point");
    if (s.twoHanded && !s.cover)
        r.ErrorAt("cover", "a two-handed enemy rolls between two covers and needs a first one");
    s.spawnWait = r.OptInt("spawnWait", -1);
    return s;
}

// Without the key, lo and hi keep the values the caller's struct started with, 100 and 100. [50,
// 80] and [100, 100] pass, while [0, 50] and [80, 50] are reported.
void ReadHealth(const JsonReader& r, const char* key, int& lo, int& hi) {
    if (!r.Has(key)) return;
    JsonReader h = r.Child(key);
    // Must return here: the two Element calls below rely on an array of exactly two.
    if (!h.isArray() || h.json().size() != 2) {
        r.ErrorAt(key, "expected [min, max]");
        return;
    }
    lo = h.Element(0).AsInt();
    hi = h.Element(1).AsInt();
    if (lo <= 0 || hi < lo) r.ErrorAt(key, "value out of range: need 0 < min <= max");
}

// With withHealth false only "points" is allowed, so the variations stay 0 and the health range
// stays at the struct's defaults. ReadMission then keeps just the points of such a group.
AgentGroup ReadGroup(const JsonReader& r, bool withHealth) {
    if (withHealth)
        r.OnlyFields(kGroupFields);
    else
        r.OnlyFields(kCivilianGroupFields);
    AgentGroup g;
    g.variation = r.OptInt("variation", 0);
    g.bodyVariation = r.OptInt("bodyVariation", 0);
    if (withHealth) ReadHealth(r, "health", g.healthMin, g.healthMax);
    r.ForEach("points", [&](const JsonReader& p, size_t) { g.points.push_back(ReadSpawn(p)); });
    return g;
}

RoutePoint ReadRoutePoint(const JsonReader& r) {
    r.OnlyFields(kRoutePointFields);
    RoutePoint p;
    p.pose = ReadPoseFields(r);
    p.enemies = r.Int("enemies", 0, 1000);
    p.coverDirectionGoingTowards = r.OptInt("coverDirectionGoingTowards", 0);
    p.coverHeightGoingTowards = r.OptInt("coverHeightGoingTowards", 1);
    p.coverDirectionOnPoint = r.OptInt("coverDirectionOnPoint", 0);
    p.coverHeightOnPoint = r.OptInt("coverHeightOnPoint", 0);
    // A speed of 0 would leave the camera where it is for the rest of the mission.
    p.cameraMoveSpeed = r.OptFloat("cameraMoveSpeed", 0.5f, 0.01f, 100.0f);
    p.cameraRotationSpeed = r.OptFloat("cameraRotationSpeed", 0.5f, 0.01f, 100.0f);
    p.cameraLookAtPlayer = r.OptBool("cameraLookAtPlayer", false);
    p.cameraLookAtStartPoint = r.OptBool("cameraLookAtStartPoint", false);
    p.cameraLookAtLastPoint = r.OptBool("cameraLookAtLastPoint", false);
    p.viewTurn = r.OptFloat("viewTurn", kDefaultViewTurn, 1.0f, 180.0f);
    return p;
}

// A camera route segment: its four control points and, optionally, the pose of its object
// (at its first point unless given).
CameraSegment ReadCameraSegment(const JsonReader& r, const std::string& mapName, size_t mission,
                                size_t segment) {
    r.OnlyFields(kCameraSegmentFields);
    CameraSegment s;
    // The count is judged only when "points" is present and an array, so a missing or mistyped
    // value does not draw a message about the number of control points as well.
    const size_t count = r.ArraySize("points");
    if (r.Has("points") && r.Child("points").isArray() && count != s.points.size())
        r.ErrorAt("points", "map \"" + mapName + "\", mission " + std::to_string(mission) +
                                ", camera segment " + std::to_string(segment) + " has " +
                                std::to_string(count) +
                                " control points; a segment is a cubic curve of exactly 4");
    r.ForEach("points", [&](const JsonReader& p, size_t i) {
        // Keeps the write below inside the array of four. With five points the count of 5 has been
        // reported above, and the one at index 4 is skipped here.
        if (i >= s.points.size()) return;
        const engine::Vector3 v = p.AsVec3();
        if (std::fabs(v.x) > kMapExtent || std::fabs(v.y) > kMapExtent ||
            std::fabs(v.z) > kMapExtent)
            p.Error("value out of range: " + p.json().dump() + " is outside the map");
        s.points[i] = v;
    });
    // Has to follow the loop over the points, since the first of them is the fallback position.
    s.pose.position = r.Has("position") ? r.Vec3("position", kMapExtent) : s.points[0];
    s.pose.rotation = r.OptVec3("rotation", engine::Vector3::zero, kAngleLimit);
    return s;
}

// How far the view must turn from its heading to face `spot`, in degrees (0 to 180).
float TurnTo(const FiringView& view, const engine::Vector3& spot) {
    const float dx = spot.x - view.position.x;
    const float dz = spot.z - view.position.z;
    if (dx * dx + dz * dz < 1e-6f) return 0.0f;
    const float off = std::remainder(std::atan2(dx, dz) * kDegreesPerRadian - view.heading, 360.0f);
    return std::fabs(off);
}

// Every place an agent can stand in the mission: where it spawns, its route and its covers
// (an agent can be shot at any of them, and its body lies there).
struct Spot {
    engine::Vector3 position;
    std::string who;    // the agent standing there
    std::string place;  // its post, route, cover or second cover
    int soldier = -1;   // the soldier it belongs to; -1 for the other kinds
};

void AddSpots(const SpawnPoint& s, const std::string& who, int soldier, std::vector<Spot>& out) {
    out.push_back({s.pose.position, who, "post", soldier});
    for (const Pose& p : s.route)
        out.push_back({p.position, who, "route", soldier});
    if (s.cover) out.push_back({s.cover->pose.position, who, "cover", soldier});
    if (s.cover2) out.push_back({s.cover2->pose.position, who, "second cover", soldier});
}

std::string Where(const engine::Vector3& v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

// An alerted soldier fires only at the player standing at its firing position, and the player
// can shoot back only within that position's turn. A soldier with cover runs there once alerted;
// one without fights where it stands: on its own post or route, or beside a body it went to look
// at (any agent that falls within alarm range of it). If any of those spots lies past the turn,
// the soldier keeps the player pinned at that position with nothing to aim at, and the mission
// can only be restarted.
void CheckSoldiersWithinReach(const JsonReader& r, const Mission& m, const std::string& mapName,
                              size_t mission) {
    const size_t points = m.playerRoute.size();
    std::vector<Spot> all;
    for (size_t i = 0; i < m.soldiers.points.size(); ++i)
        AddSpots(m.soldiers.points[i], "soldier " + std::to_string(i), static_cast<int>(i), all);
    if (m.boss) AddSpots(*m.boss, "the boss", -1, all);
    for (size_t i = 0; i < m.vips.points.size(); ++i)
        AddSpots(m.vips.points[i], "VIP " + std::to_string(i), -1, all);
    for (size_t i = 0; i < m.civilians.size(); ++i)
        AddSpots(m.civilians[i], "civilian " + std::to_string(i), -1, all);

    const float range2 = kAlarmRange * kAlarmRange;
    for (size_t i = 0; i < m.soldiers.points.size(); ++i) {
        const SpawnPoint& s = m.soldiers.points[i];
        if (s.checkId < 0 || s.checkId >= static_cast<int>(points)) continue;
        const FiringView view = FiringViewAt(m, static_cast<size_t>(s.checkId));
        const float turn = m.playerRoute[static_cast<size_t>(s.checkId)].viewTurn;
        std::vector<Spot> reach;  // where this soldier can stand once alerted
        if (s.cover) {
            reach.push_back({s.cover->pose.position, "", "at its cover"});
            if (s.cover2) reach.push_back({s.cover2->pose.position, "", "at its second cover"});
        } else {
            std::vector<Spot> own;
            AddSpots(s, "", static_cast<int>(i), own);
            for (const Spot& o : own)
                reach.push_back({o.position, "", "on its " + o.place});
            for (const Spot& spot : all) {
                if (spot.soldier == static_cast<int>(i)) continue;
                for (const Spot& o : own)
                    if ((spot.position - o.position).sqrMagnitude() <= range2) {
                        reach.push_back(
                            {spot.position, "",
                             "beside the body of " + spot.who + " fallen at its " + spot.place});
                        break;
                    }
            }
        }
        const Spot* worst = nullptr;
        float worstTurn = 0.0f;
        for (const Spot& spot : reach) {
            const float t = TurnTo(view, spot.position);
            if (t > worstTurn) {
                worstTurn = t;
                worst = &spot;
            }
        }
        if (worst == nullptr || worstTurn <= turn) continue;
        char angles[96];
        std::snprintf(angles, sizeof angles,
                      "%.1f degrees off the heading of firing point %d, whose view turns %g",
                      static_cast<double>(worstTurn), s.checkId, static_cast<double>(turn));
        r.ErrorAt("soldiers.points[" + std::to_string(i) + "]",
                  "map \"" + mapName + "\", mission " + std::to_string(mission) + ": soldier " +
                      std::to_string(i) + " at " + Where(s.pose.position) + " can be alerted at " +
                      Where(worst->position) + " (" + worst->place + "), " + angles +
                      ": the player cannot aim at it; give it a cover point, widen the point's "
                      "viewTurn or move its post");
    }
}

Mission ReadMission(const JsonReader& r, const std::set<std::string>& geometryNames,
                    const std::string& mapName, size_t index) {
    r.OnlyFields(kMissionFields);
    Mission m;
    JsonReader player = r.Child("player");
    player.OnlyFields(kPlayerFields);
    m.playerStart = ReadPoseFields(player);
    player.ForEach(
        "route", [&](const JsonReader& p, size_t) { m.playerRoute.push_back(ReadRoutePoint(p)); });
    if (player.isObject() && m.playerRoute.empty())
        player.ErrorAt("route", "the player's route needs at least one point");
    JsonReader camera = r.Child("camera");
    camera.OnlyFields(kCameraFields);
    m.cameraStart = ReadPoseFields(camera);
    camera.ForEach(
        "route",
        [&](const JsonReader& p, size_t i) {
            m.cameraRoute.push_back(ReadCameraSegment(p, mapName, index, i));
        },
        true);

    if (r.Has("soldiers")) m.soldiers = ReadGroup(r.Child("soldiers"), true);
    if (r.Has("boss")) {
        JsonReader b = r.Child("boss");
        b.OnlyFields(kBossFields);
        m.boss = ReadSpawn(b.Child("point"));
        m.bossPreset = b.OptInt("preset", 0);
        m.bossBodyPreset = b.OptInt("bodyPreset", 0);
        ReadHealth(b, "health", m.bossHealthMin, m.bossHealthMax);
    }
    if (r.Has("vips")) m.vips = ReadGroup(r.Child("vips"), true);
    if (r.Has("civilians")) m.civilians = ReadGroup(r.Child("civilians"), false).points;
    if (r.Has("chest")) m.chest = ReadPose(r.Child("chest"));
    r.ForEach(
        "objectsToTurnOff",
        [&](const JsonReader& n, size_t) {
            std::string name = n.AsString();
            if (!geometryNames.count(name))
                n.Error("unknown reference: no geometry named \"" + name + "\"");
            m.objectsToTurnOff.push_back(std::move(name));
        },
        true);
    if (r.Has("zoomFov")) {
        JsonReader z = r.Child("zoomFov");
        if (z.isArray() && z.json().size() == 2) {
            m.zoomFov[0] = z.Element(0).AsFloat();
            m.zoomFov[1] = z.Element(1).AsFloat();
            for (size_t i = 0; i < 2; ++i)
                if (!(m.zoomFov[i] >= 1.0f && m.zoomFov[i] <= 179.0f))
                    z.Element(i).Error("value out of range: " + z.Element(i).json().dump() +
                                       " not in [1, 179] degrees");
        } else {
            r.ErrorAt("zoomFov", "expected [pistol, sniper]");
        }
    }

    // Each firing position asks for kills; the kills must be there to be had.
    int needed = 0;
    for (const RoutePoint& p : m.playerRoute)
        needed += p.enemies;
    // A boss counts once, and once more for every run-on to its next position.
    const int bossKills = m.boss ? 1 + std::max(0, static_cast<int>(m.boss->route.size()) - 1) : 0;
    const int available =
        static_cast<int>(m.soldiers.points.size() + m.vips.points.size()) + bossKills;
    if (needed > available)
        player.ErrorAt("route", "the route asks for " + std::to_string(needed) +
                                    " kills but the mission has " + std::to_string(available) +
                                    " enemies");
    const int routeLength = static_cast<int>(m.playerRoute.size());
    auto checkAttackPoint = [&](const SpawnPoint& s, const std::string& where) {
        if (s.checkId >= routeLength)
            r.ErrorAt(where, "checkId " + std::to_string(s.checkId) +
                                 " is past the player's route (" + std::to_string(routeLength) +
                                 " points)");
    };
    for (size_t i = 0; i < m.soldiers.points.size(); ++i)
        checkAttackPoint(m.soldiers.points[i], "soldiers.points[" + std::to_string(i) + "]");
    if (m.boss) checkAttackPoint(*m.boss, "boss.point");
    // The boss fires from its position i once the player stands at player point i.
    if (m.boss && static_cast<int>(m.boss->route.size()) > routeLength)
        r.ErrorAt("boss.point.route", "the boss has " + std::to_string(m.boss->route.size()) +
                                          " positions but the player's route only " +
                                          std::to_string(routeLength) + " points to meet them");
    // Every run-on of the boss from its position i counts one kill at player point i, which
    // moves the player on in step; that point must ask for exactly its own agents plus it.
    if (m.boss)
        for (size_t i = 0; i + 1 < m.boss->route.size() && i < m.playerRoute.size(); ++i) {
            int own = 0;
            for (const SpawnPoint& s : m.soldiers.points)
                own += s.checkId == static_cast<int>(i) ? 1 : 0;
            for (const SpawnPoint& s : m.vips.points)
                own += s.checkId == static_cast<int>(i) ? 1 : 0;
            if (m.playerRoute[i].enemies != own + 1)
                player.ErrorAt("route[" + std::to_string(i) + "].enemies",
                               "player point " + std::to_string(i) + " asks for " +
                                   std::to_string(m.playerRoute[i].enemies) +
                                   " kills; its agents and the boss's run-on from position " +
                                   std::to_string(i) + " make " + std::to_string(own + 1));
        }
    // The unarmed kinds only walk: without a route they have nowhere to go or run to.
    for (size_t i = 0; i < m.vips.points.size(); ++i)
        if (m.vips.points[i].route.empty())
            r.ErrorAt("vips.points[" + std::to_string(i) + "].route",
                      "a VIP needs at least one route point");
        else if (m.vips.points[i].spawnWait > static_cast<int>(m.vips.points[i].route.size()))
            r.ErrorAt("vips.points[" + std::to_string(i) + "].spawnWait",
                      "the VIP holds at route point " + std::to_string(m.vips.points[i].spawnWait) +
                          " but its route has " + std::to_string(m.vips.points[i].route.size()) +
                          ": it would walk off its route's end and lose the mission");
    for (size_t i = 0; i < m.civilians.size(); ++i)
        if (m.civilians[i].route.empty())
            r.ErrorAt("civilians.points[" + std::to_string(i) + "].route",
                      "a civilian needs at least one route point");
    CheckSoldiersWithinReach(r, m, mapName, index);
    return m;
}

}  // namespace

Map ReadMap(const JsonReader& root) {
    root.OnlyFields(kMapFields);
    Map map;
    map.file = root.file();
    map.name = root.String("name");
    std::set<std::string> names;
    root.ForEach("geometry", [&](const JsonReader& g, size_t) {
        g.OnlyFields(kGeometryFields);
        Geometry geo;
        geo.name = g.String("name");
        if (!names.insert(geo.name).second)
            g.ErrorAt("name", "duplicate geometry name \"" + geo.name + "\"");
        geo.shape = g.Enum("shape", {"box", "sphere", "capsule", "cylinder", "plane"});
        geo.pose = ReadPoseFields(g);
        geo.size = g.OptVec3("size", engine::Vector3::one, kMapExtent);
        if (geo.size.x <= 0 || geo.size.y <= 0 || geo.size.z <= 0)
            g.ErrorAt("size", "value out of range: every size must be above 0");
        geo.color = g.OptColor("color", engine::Color::gray);
        geo.layer = g.OptString("layer", "Default");
        // A misspelt layer falls back to Default, and rays then pass through or stop at the wrong
        // things without a word.
        if (layers::FromName(geo.layer.c_str()) < 0)
            g.ErrorAt("layer", "unknown layer \"" + geo.layer + "\"");
        geo.tag = g.OptString("tag", "Untagged");
        geo.collider = g.OptBool("collider", true);
        map.geometry.push_back(std::move(geo));
    });
    root.ForEach(
        "barrels", [&](const JsonReader& b, size_t) { map.barrels.push_back(ReadPose(b)); }, true);
    root.ForEach("missions", [&](const JsonReader& m, size_t i) {
        map.missions.push_back(ReadMission(m, names, map.name, i));
    });
    if (root.isObject() && map.missions.empty())
        root.ErrorAt("missions", "a map needs at least one mission");
    return map;
}

std::optional<Map> LoadMap(const std::string& relativePath,
                           engine::content::ContentErrors& errors) {
    // The list may already hold errors from other files, so only growth counts: 2 before and 2
    // after returns the map, 2 before and 3 after returns nothing.
    const size_t before = errors.size();
    auto json = engine::content::ReadJsonFile(engine::content::ContentPath(relativePath), errors,
                                              relativePath);
    if (!json) return std::nullopt;
    Map map = ReadMap(JsonReader(*json, errors, relativePath));
    if (errors.size() != before) return std::nullopt;
    return map;
}

}  // namespace mapfile
