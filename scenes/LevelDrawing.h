#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/math/Vector3.h"
#include "scenes/MapFile.h"

// A top-down picture (SVG) of one mission of a map, for level designers: the level geometry
// seen from above, the authoring markers of every point the mission places (coloured by their
// kind, as the level editor shows them), the routes of each route holder, the curves of the
// camera route, and, when a run's event log is given, where that run's shots struck and where
// they raised the alarm.
namespace leveldrawing {

// What a run's shots left in a mission, read back from the event log.
struct ShotMarks {
    std::vector<engine::Vector3> impacts;
    std::vector<engine::Vector3> alarms;
    float alarmRange = 20.0f;
};

// One cubic segment of a curve route: p0 to p3.
using BezierSegment = std::array<engine::Vector3, 4>;

struct DrawOptions {
    float pixelsPerMetre = 6.0f;
    // Markers are half a metre across in the world; drawn to scale they would be a few pixels.
    float markerScale = 2.0f;
    std::string title;
    const ShotMarks* shots = nullptr;
    // Drawn besides the mission's own curves (its camera route's segments).
    std::vector<BezierSegment> curves;
};

// The event written when a mission's firing manager goes away, with the mission it belonged to.
inline constexpr const char* kShotsEvent = "mission_shots";

// The SVG document of mission `mission` (index in map.missions, which must exist).
std::string DrawMission(const mapfile::Map& map, size_t mission, const DrawOptions& options);

// Curve positions at t = 0, 0.05, ..., 1 (21 points), the way the level editor samples them.
std::vector<engine::Vector3> SampleBezier(const BezierSegment& segment);

// The shots of every run of `mapName` mission `mission` in an event log (source "game", event
// kShotsEvent). Lines that do not read are reported in `errors`.
ShotMarks ReadShotMarks(const std::filesystem::path& eventLog, const std::string& mapName,
                        int mission, engine::content::ContentErrors& errors);

}  // namespace leveldrawing
