/*
 * Draws one mission of a map as SVG text seen from above, and reads recorded shots from an event
 * log so they can be laid over the picture. DrawMission first gathers markers, route lines and
 * curves, then works out the bounds, and then writes the elements. SVG paints in document order,
 * so the order of the writing steps decides what covers what. Canvas turns world metres into
 * pixels and collects its elements in its own string, which joins the page after the geometry and
 * before the legend. ReadShotMarks produces the ShotMarks that a caller can pass in through
 * DrawOptions.
 */
#include "scenes/LevelDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/EventLog.h"
#include "game/core/GizmoShow.h"

using engine::Vector3;

namespace leveldrawing {

namespace {

constexpr float kShowSize = 0.5f;         // the markers' authored size
constexpr float kImpactShowSize = 0.25f;  // the firing manager's marker size
constexpr float kPadding = 6.0f;          // metres around the level

// The switch has no default, so a compiler can warn when a new enumerator lacks a name; a value
// outside the enum falls through to the last return. The names end up in data-kind attributes.
const char* KindName(SpwanGizmoType t) {
    switch (t) {
        case SpwanGizmoType::None:
            return "None";
        case SpwanGizmoType::Player:
            return "Player";
        case SpwanGizmoType::CameraPos:
            return "CameraPos";
        case SpwanGizmoType::Pistol:
            return "Pistol";
        case SpwanGizmoType::Rifle:
            return "Rifle";
        case SpwanGizmoType::Enemy:
            return "Enemy";
        case SpwanGizmoType::Boss:
            return "Boss";
        case SpwanGizmoType::Civilian:
            return "Civilian";
        case SpwanGizmoType::MovePointsPlayer:
            return "MovePointsPlayer";
        case SpwanGizmoType::MovePointsEnemy:
            return "MovePointsEnemy";
        case SpwanGizmoType::MovePointsCivilian:
            return "MovePointsCivilian";
        case SpwanGizmoType::EnemyCoverPoint:
            return "EnemyCoverPoint";
        case SpwanGizmoType::MovePointsCamera:
            return "MovePointsCamera";
        case SpwanGizmoType::EnemyMissFirePoints:
            return "EnemyMissFirePoints";
        case SpwanGizmoType::Explosive:
            return "Explosive";
        case SpwanGizmoType::Chest:
            return "Chest";
    }
    return "None";
}

// Alpha is dropped. Channels are clamped before scaling so each fits two hex digits: 0.5 becomes
// 127.5, rounds to 128 and prints as 80, which makes (1, 0.5, 0) come out as #FF8000.
std::string Hex(const engine::Color& c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Exactly the hash sign, six digits and the terminator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// Makes a text fit for element content and for double-quoted attributes, the two places it is
// used. One pass over the input means the ampersands it writes are not escaped again. Single
// quotes stay as they are, so do not use the result in a single-quoted attribute.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A marker as the map scene places it: where, which way it faces, its kind, and whether it
// draws its long forward line.
struct Marker {
    Vector3 position;
    Vector3 rotation;
    SpwanGizmoType kind;
    // True gives a faint ray of 500 metres (kShowSize * 1000), false a short, stronger one that
    // ends at twice the marker's radius.
    bool forwardLine;
    std::string role;  // what the point is for, when the kind alone does not say (a VIP)
};

// The two text pointers are not owned. The code here fills them with string literals, and anything
// else would have to outlive the list of routes.
struct Segment {
    Vector3 a, b;
    const char* cls;
    const char* color;
};

// Top-down view: x to the right, z up the page.
class Canvas {
public:
    // minX and maxZ are the world position of the page's top left corner. With minX -10, maxZ 20
    // and 4 pixels per metre, the point x 0, z 5 lands at 40, 60.
    Canvas(float minX, float maxZ, float ppm) : minX_(minX), maxZ_(maxZ), ppm_(ppm) {}
    float X(const Vector3& p) const { return (p.x - minX_) * ppm_; }
    // Subtracting from maxZ flips the axis, because SVG's y grows downwards while z should grow up
    // the page. The world height p.y plays no part.
    float Y(const Vector3& p) const { return (maxZ_ - p.z) * ppm_; }
    float Len(float metres) const { return metres * ppm_; }

    void Line(const Vector3& a, const Vector3& b, const char* cls, const std::string& stroke,
              float width, float opacity = 1.0f, const char* kind = nullptr) {
        char buf[320];
        // The three pieces around kind either form a complete data-kind attribute or, for a null
        // kind, all print as empty strings.
        std::snprintf(buf, sizeof buf,
                      "<line class=\"%s\"%s%s%s x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
                      "stroke=\"%s\" stroke-width=\"%.1f\" stroke-opacity=\"%.2f\"/>\n",
                      cls, kind ? " data-kind=\"" : "", kind ? kind : "", kind ? "\"" : "", X(a),
                      Y(a), X(b), Y(b), stroke.c_str(), width, opacity);
        out += buf;
    }
    // The centre is in world metres but the radius is already in pixels, so callers convert with
    // Len first. The extra text goes into the tag unchanged: it has to begin with a space and be
    // escaped beforehand.
    void Circle(const Vector3& c, float radiusPx, const char* cls, const std::string& fill,
                const std::string& stroke, float width, const std::string& extra = {}) {
        char buf[320];
        std::snprintf(buf, sizeof buf,
                      "<circle class=\"%s\"%s cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\" "
                      "stroke=\"%s\" stroke-width=\"%.1f\"/>\n",
                      cls, extra.c_str(), X(c), Y(c), radiusPx, fill.c_str(), stroke.c_str(),
                      width);
        out += buf;
    }

    std::string out;

private:
    float minX_, maxZ_, ppm_;
};

// Adds the markers and lines of one soldier, boss, VIP or civilian to the two lists. The role is
// copied onto the cover, route and miss-fire markers too, so they can be traced to the sort of
// character they belong to.
void CollectSpawn(const mapfile::SpawnPoint& s, SpwanGizmoType kind, const std::string& role,
                  std::vector<Marker>& markers, std::vector<Segment>& routes) {
    markers.push_back({s.pose.position, s.pose.rotation, kind, true, role});
    // Every kind but Civilian gets enemy steps, the boss included.
    const SpwanGizmoType stepKind = kind == SpwanGizmoType::Civilian
                                        ? SpwanGizmoType::MovePointsCivilian
                                        : SpwanGizmoType::MovePointsEnemy;
    for (const mapfile::Pose& p : s.route)
        markers.push_back({p.position, p.rotation, stepKind, false, role});
    const Vector3 self = s.pose.position;
    if (s.cover) {
        markers.push_back({s.cover->pose.position, s.cover->pose.rotation,
                           SpwanGizmoType::EnemyCoverPoint, false, role});
        routes.push_back({self, s.cover->pose.position, "route-cover", "#0000FF"});
    }
    if (s.cover2) {
        markers.push_back({s.cover2->pose.position, s.cover2->pose.rotation,
                           SpwanGizmoType::EnemyCoverPoint, false, role});
        routes.push_back({self, s.cover2->pose.position, "route-cover", "#0000FF"});
    }
    // Miss-fire lines start at the first cover if there is one, otherwise at the spawn point; the
    // second cover has no influence on them.
    const Vector3 from = s.cover ? s.cover->pose.position : self;
    for (const Vector3& m : s.missFire) {
        markers.push_back({m, Vector3::zero, SpwanGizmoType::EnemyMissFirePoints, false, role});
        routes.push_back({from, m, "route-missfire", "#000000"});
    }
    // A holder that is not the player's closes its route back to the first point.
    const size_t n = s.route.size();
    if (n >= 2)
        for (size_t i = 0; i < n; ++i)
            routes.push_back(
                {s.route[i].position, s.route[(i + 1) % n].position, "route-step", "#FFFFFF"});
}

}  // namespace

// Evaluates the cubic Bezier curve with end points s[0] and s[3] and handles s[1] and s[2]. The
// four weights add up to 1; at t 0.5 they are 0.125, 0.375, 0.375 and 0.125.
std::vector<Vector3> SampleBezier(const BezierSegment& s) {
    std::vector<Vector3> points;
    points.reserve(21);
    // Counting in whole steps gives 21 points with both ends included; adding 0.05 to a float
    // again and again could drift and miss the last one.
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) * 0.05f;
        const float u = 1.0f - t;
        points.push_back(s[0] * (u * u * u) + s[1] * (3.0f * t * u * u) +
                         s[2] * (3.0f * t * t * u) + s[3] * (t * t * t));
    }
    return points;
}

std::string DrawMission(const mapfile::Map& map, size_t mission, const DrawOptions& options) {
    // at() throws std::out_of_range for a mission the map does not have, before anything is drawn.
    const mapfile::Mission& m = map.missions.at(mission);

    std::vector<Marker> markers;
    std::vector<Segment> routes;
    markers.push_back(
        {m.playerStart.position, m.playerStart.rotation, SpwanGizmoType::Player, true, "player"});
    // Each point adds the line that leads to it, so the route has as many lines as points and an
    // empty route adds none.
    for (size_t i = 0; i < m.playerRoute.size(); ++i) {
        const mapfile::Pose& p = m.playerRoute[i].pose;
        markers.push_back({p.position, p.rotation, SpwanGizmoType::MovePointsPlayer, true, ""});
        // The player's holder starts its line at itself and does not close it.
        routes.push_back(
            i == 0
                ? Segment{m.playerStart.position, p.position, "route-start", "#00FF00"}
                : Segment{m.playerRoute[i - 1].pose.position, p.position, "route-step", "#FFFFFF"});
    }
    markers.push_back(
        {m.cameraStart.position, m.cameraStart.rotation, SpwanGizmoType::CameraPos, true, ""});
    // The camera's route points are curve segments: the holder joins their objects, and each
    // draws its curve.
    std::vector<BezierSegment> curves = options.curves;
    for (const mapfile::CameraSegment& seg : m.cameraRoute) {
        markers.push_back(
            {seg.pose.position, seg.pose.rotation, SpwanGizmoType::MovePointsCamera, true, ""});
        // The mission's curves follow those given in the options, which were copied, so the
        // caller's list does not change.
        curves.push_back(seg.points);
    }
    // Unlike the player's route this one is closed: the last point is joined to the first.
    if (m.cameraRoute.size() >= 2)
        for (size_t i = 0; i < m.cameraRoute.size(); ++i)
            routes.push_back({m.cameraRoute[i].pose.position,
                              m.cameraRoute[(i + 1) % m.cameraRoute.size()].pose.position,
                              "route-step", "#FFFFFF"});
    for (const mapfile::SpawnPoint& s : m.soldiers.points)
        CollectSpawn(s, SpwanGizmoType::Enemy, s.twoHanded ? "two-handed" : "soldier", markers,
                     routes);
    if (m.boss) CollectSpawn(*m.boss, SpwanGizmoType::Boss, "boss", markers, routes);
    // The map scene marks VIP points like soldiers'; the role tells them apart here.
    for (const mapfile::SpawnPoint& s : m.vips.points)
        CollectSpawn(s, SpwanGizmoType::Enemy, "vip", markers, routes);
    for (const mapfile::SpawnPoint& s : m.civilians)
        CollectSpawn(s, SpwanGizmoType::Civilian, "civilian", markers, routes);
    if (m.chest)
        markers.push_back(
            {m.chest->position, m.chest->rotation, SpwanGizmoType::Chest, false, "chest"});
    // Barrels belong to the map and not to a mission, so they show up in the picture of every
    // mission.
    for (const mapfile::Pose& b : map.barrels)
        markers.push_back({b.position, b.rotation, SpwanGizmoType::Explosive, false, "barrel"});

    // The picture covers the geometry and every point.
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    // The bounds start inside out, with the minimum at the largest float and the maximum at its
    // negative, so the first point sets all four sides.
    auto grow = [&](float x, float z) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    };
    for (const mapfile::Geometry& g : map.geometry) {
        // Only the turn about the vertical axis is used for the footprint. A piece of 10 by 2
        // metres turned by 90 degrees therefore takes up 2 by 10.
        const engine::Quaternion q = engine::Quaternion::Euler(0, g.pose.rotation.y, 0);
        // The two bits of c choose the signs of x and z, which visits the four corners. Pieces
        // that this mission switches off still count towards the bounds.
        for (int c = 0; c < 4; ++c) {
            const Vector3 corner((c & 1) ? g.size.x * 0.5f : -g.size.x * 0.5f, 0,
                                 (c & 2) ? g.size.z * 0.5f : -g.size.z * 0.5f);
            const Vector3 w = g.pose.position + q * corner;
            grow(w.x, w.z);
        }
    }
    // Marker positions count but their rays do not; rays of 500 metres would shrink the level to a
    // speck.
    for (const Marker& mk : markers)
        grow(mk.position.x, mk.position.z);
    if (minX > maxX) minX = maxX = minZ = maxZ = 0;
    minX -= kPadding;
    maxX += kPadding;
    minZ -= kPadding;
    maxZ += kPadding;

    const float ppm = options.pixelsPerMetre;
    // A strip for the title above the drawing. The viewBox starts at -22, so y 0 stays the top
    // edge of the level and Canvas need not know about the title. A level 40 metres deep at 10
    // pixels per metre is 520 pixels high with its padding, and the image 542.
    const float titleHeight = 22.0f;
    Canvas canvas(minX, maxZ, ppm);
    const float width = (maxX - minX) * ppm;
    const float height = (maxZ - minZ) * ppm;
    char buf[512];
    std::string svg;
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "viewBox=\"0 %.0f %.0f %.0f\">\n",
                  width, height + titleHeight, -titleHeight, width, height + titleHeight);
    svg += buf;
    std::snprintf(buf, sizeof buf,
                  "<rect class=\"background\" x=\"0\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" "
                  "fill=\"#20242A\"/>\n",
                  -titleHeight, width, height + titleHeight);
    svg += buf;
    std::snprintf(buf, sizeof buf,
                  "<text class=\"title\" x=\"6\" y=\"-6\" font-family=\"sans-serif\" "
                  "font-size=\"14\" fill=\"#FFFFFF\">%s</text>\n",
                  Escape(options.title.empty() ? map.name + " mission " + std::to_string(mission)
                                               : options.title)
                      .c_str());
    svg += buf;

    // Lower geometry first, so roofs cover the ground beneath them.
    std::vector<const mapfile::Geometry*> geometry;
    // Pointers are sorted instead of the pieces, which leaves the map untouched.
    for (const mapfile::Geometry& g : map.geometry)
        geometry.push_back(&g);
    // The key is the top of each piece, its centre plus half its height: a ground slab at 0 with
    // height 1 has 0.5, a thin roof at 5 with height 0.2 has 5.1 and is painted later. A stable
    // sort keeps pieces of equal height in file order.
    std::stable_sort(geometry.begin(), geometry.end(), [](const auto* a, const auto* b) {
        return a->pose.position.y + a->size.y * 0.5f < b->pose.position.y + b->size.y * 0.5f;
    });
    // Compares whole names, so pieces that share a listed name disappear together.
    const auto hidden = [&](const std::string& name) {
        return std::find(m.objectsToTurnOff.begin(), m.objectsToTurnOff.end(), name) !=
               m.objectsToTurnOff.end();
    };
    for (const mapfile::Geometry* g : geometry) {
        if (hidden(g->name)) continue;  // switched off while this mission plays
        const float cx = canvas.X(g->pose.position), cy = canvas.Y(g->pose.position);
        const float w = canvas.Len(g->size.x), h = canvas.Len(g->size.z);
        const std::string fill = Hex(g->color);
        // Seen from above these are ellipses with the x and z sizes as diameters, except that a
        // sphere uses x for both. Any other shape name is drawn as a rectangle.
        if (g->shape == "sphere" || g->shape == "cylinder" || g->shape == "capsule") {
            std::snprintf(buf, sizeof buf,
                          "<ellipse class=\"geometry\" data-name=\"%s\" cx=\"%.1f\" cy=\"%.1f\" "
                          "rx=\"%.1f\" ry=\"%.1f\" fill=\"%s\" stroke=\"#000000\" "
                          "stroke-opacity=\"0.4\" transform=\"rotate(%.1f %.1f %.1f)\"/>\n",
                          Escape(g->name).c_str(), cx, cy, w * 0.5f,
                          (g->shape == "sphere" ? w : h) * 0.5f, fill.c_str(), g->pose.rotation.y,
                          cx, cy);
        } else {
            // A rectangle is placed by its corner, hence the half sizes taken off, but turned
            // about its centre, which is why cx and cy return as the pivot of the rotation.
            std::snprintf(buf, sizeof buf,
                          "<rect class=\"geometry\" data-name=\"%s\" x=\"%.1f\" y=\"%.1f\" "
                          "width=\"%.1f\" height=\"%.1f\" fill=\"%s\" stroke=\"#000000\" "
                          "stroke-opacity=\"0.4\" transform=\"rotate(%.1f %.1f %.1f)\"/>\n",
                          Escape(g->name).c_str(), cx - w * 0.5f, cy - h * 0.5f, w, h, fill.c_str(),
                          g->pose.rotation.y, cx, cy);
        }
        svg += buf;
    }

    // Marker rays first, so the spheres sit on top of every line.
    const float markerRadius = canvas.Len(kShowSize * options.markerScale);
    for (const Marker& mk : markers) {
        // The full rotation is applied in 3D and Canvas then drops the height, so a tilted marker
        // shows a shorter ray. One that points 60 degrees below the horizontal covers 250 of its
        // 500 metres on the page.
        const Vector3 forward = engine::Quaternion::Euler(mk.rotation) * Vector3::forward;
        const std::string outer = Hex(GizmoShow::OuterColorOf(mk.kind));
        const char* kind = KindName(mk.kind);
        if (mk.forwardLine) {
            canvas.Line(mk.position, mk.position + forward * (kShowSize * 1000.0f), "marker-ray",
                        outer, 1.0f, 0.2f, kind);
        } else {
            // The short ray is scaled with the sphere so it still shows past its rim.
            canvas.Line(mk.position,
                        mk.position + forward * (kShowSize * 2.0f * options.markerScale),
                        "marker-ray", outer, 1.0f, 0.9f, kind);
        }
    }
    for (const Segment& s : routes)
        canvas.Line(s.a, s.b, s.cls, s.color, 1.5f, 0.9f);

    // The handles are drawn as lines, the curve itself as a row of dots, so wide gaps show where
    // it runs fast.
    for (const BezierSegment& seg : curves) {
        canvas.Line(seg[0], seg[1], "bezier-handle", "#FFFFFF", 1.0f, 0.8f);
        canvas.Line(seg[2], seg[3], "bezier-handle", "#FFFFFF", 1.0f, 0.8f);
        // The dots are 0.15 metres in radius but at least 1.5 pixels, so below 10 pixels per metre
        // the lower limit takes over and they stay visible.
        for (const Vector3& p : SampleBezier(seg))
            canvas.Circle(p, std::max(1.5f, canvas.Len(0.15f)), "bezier-sample", "#FFFFFF", "none",
                          0);
    }

    // A second pass over the markers: a ring in the outer colour, then a filled dot of half its
    // radius in the inner colour.
    for (const Marker& mk : markers) {
        std::string extra = std::string(" data-kind=\"") + KindName(mk.kind) + "\"";
        // The role is written without escaping, which holds as long as roles are plain literals
        // like those set above. Run it through Escape if one ever comes from a file.
        if (!mk.role.empty()) extra += " data-role=\"" + mk.role + "\"";
        canvas.Circle(mk.position, markerRadius, "marker-wire", "none",
                      Hex(GizmoShow::OuterColorOf(mk.kind)), 1.5f, extra);
        canvas.Circle(mk.position, markerRadius * 0.5f, "marker-dot",
                      Hex(GizmoShow::InnerColorOf(mk.kind)), "none", 0, extra);
    }
    // Firing positions carry their number and the kills they ask for.
    for (size_t i = 0; i < m.playerRoute.size(); ++i) {
        const Vector3& p = m.playerRoute[i].pose.position;
        // Numbers start at zero like the indices in the map file, so "P0 x3" is the first position
        // with 3 kills. The text moves with the marker's radius to stay clear of its ring.
        std::snprintf(buf, sizeof buf,
                      "<text class=\"label\" x=\"%.1f\" y=\"%.1f\" font-family=\"sans-serif\" "
                      "font-size=\"11\" fill=\"#FFFFFF\">P%zu x%d</text>\n",
                      canvas.X(p) + markerRadius + 2, canvas.Y(p) + 4, i, m.playerRoute[i].enemies);
        canvas.out += buf;
    }

    // The shots are optional and stay the caller's; with a null pointer this layer is left out.
    if (options.shots != nullptr) {
        const ShotMarks& shots = *options.shots;
        const std::string in = Hex(engine::Color(1, 0, 0, 1));
        const std::string out = Hex(engine::Color(1, 1, 0, 1));
        const std::string area = Hex(engine::Color(1, 0.5f, 0, 1));
        // Follows markerScale like the other markers, whereas the alarm range below is drawn at
        // its true size in metres.
        const float size = canvas.Len(kImpactShowSize * options.markerScale);
        for (const Vector3& p : shots.impacts) {
            canvas.Circle(p, size, "impact-wire", "none", out, 1.5f);
            canvas.Circle(p, size * 0.5f, "impact-dot", in, "none", 0);
        }
        // An alarm gets two rings, a small one for the spot and a wide one for its reach. The
        // reach is one value shared by all alarms.
        for (const Vector3& p : shots.alarms) {
            canvas.Circle(p, size, "alarm-size", "none", area, 1.0f);
            canvas.Circle(p, canvas.Len(shots.alarmRange), "alarm-range", "none", area, 1.0f);
        }
    }
    // Everything drawn through the canvas joins the page here, above the geometry and below the
    // legend.
    svg += canvas.out;

    // What the colours mean, bottom left.
    struct Key {
        const char* text;
        std::string color;
    };
    const Key keys[] = {
        {"player, route, camera route, civilians", Hex(engine::Color::green)},
        {"soldiers, VIPs, boss, their covers and miss-fire points", Hex(engine::Color::red)},
        {"civilian walks, barrels, chest", Hex(GizmoShow::OuterColorOf(SpwanGizmoType::Chest))},
        {"camera start; route steps (white)", Hex(engine::Color::white)},
        {"to covers (blue), to miss-fire points (black)", "#0000FF"}};
    // Places the first row so that the last one ends 8 pixels above the bottom edge. With five
    // rows of 14 pixels it starts at height - 64. Rows added to keys push the legend upwards by
    // themselves.
    float y = height - 8.0f - 14.0f * static_cast<float>(std::size(keys) - 1);
    for (const Key& k : keys) {
        std::snprintf(
            buf, sizeof buf,
            "<g class=\"legend\"><circle cx=\"12\" cy=\"%.1f\" r=\"4\" fill=\"none\" "
            "stroke=\"%s\" stroke-width=\"1.5\"/><text x=\"20\" y=\"%.1f\" "
            "font-family=\"sans-serif\" font-size=\"10\" fill=\"#FFFFFF\">%s</text></g>\n",
            y, k.color.c_str(), y + 3.5f, k.text);
        svg += buf;
        y += 14.0f;
    }
    svg += "</svg>\n";
    return svg;
}

// Collects the marks of all events that belong to the given map and mission. Problems go into
// errors and do not stop the reading, so the result can hold the readable part of a damaged log;
// callers should look at errors as well.
ShotMarks ReadShotMarks(const std::filesystem::path& eventLog, const std::string& mapName,
                        int mission, engine::content::ContentErrors& errors) {
    ShotMarks marks;
    const std::string file = eventLog.string();
    if (!std::filesystem::is_regular_file(eventLog)) {
        errors.Add(file, "$", "cannot read the event log: no such file");
        return marks;
    }
    const std::vector<nlohmann::json> lines = engine::EventLog::ReadFile(eventLog, errors);
    // Appends to the target list, so several events add up. A list of the wrong type is reported
    // once and skipped, while a bad entry costs only itself and the entries after it are still
    // read.
    auto readPoints = [&](const nlohmann::json& list, const std::string& where,
                          std::vector<Vector3>& into) {
        if (!list.is_array()) {
            errors.Add(file, where, "expected an array of [x, y, z]");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& p = list[i];
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
                !p[2].is_number()) {
                errors.Add(file, where + "[" + std::to_string(i) + "]", "expected [x, y, z]");
                continue;
            }
            into.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        }
    };
    for (size_t n = 0; n < lines.size(); ++n) {
        const nlohmann::json& e = lines[n];
        // A missing field reads as its default, an empty string or -1, so events that lack these
        // fields are passed over without an error.
        if (e.value("source", "") != "game" || e.value("event", "") != kShotsEvent) continue;
        if (e.value("map", "") != mapName || e.value("mission", -1) != mission) continue;
        const std::string where = "line " + std::to_string(n + 1);
        // Points add up over the matching events, but the range is overwritten, so the last event
        // that carries a number decides it.
        if (e.contains("alarmRange") && e["alarmRange"].is_number())
            marks.alarmRange = e["alarmRange"].get<float>();
        // A missing list counts as empty and is no error; one that is present but not an array is
        // reported by readPoints.
        readPoints(e.value("impacts", nlohmann::json::array()), where + ".impacts", marks.impacts);
        readPoints(e.value("alarms", nlohmann::json::array()), where + ".alarms", marks.alarms);
    }
    return marks;
}

}  // namespace leveldrawing
