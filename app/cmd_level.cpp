// `sniper level draw`: top-down pictures of the authored missions for level designers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "engine/content/ContentFiles.h"
#include "scenes/GameContent.h"
#include "scenes/LevelDrawing.h"
#include "scenes/MapFile.h"

namespace {

// Indexed in step with GameContent::kMapFiles: Draw uses one index for both, so the two must keep
// the same order. The spelling matters too: PlayedAs compares these names exactly, case included,
// with "map" in missions.json, and --all builds its file names from them.
constexpr const char* kMapNames[3] = {"City", "Factory", "Town"};

// Filled by the option parser and read by Draw, which wants exactly one of output and allDir. With
// allDir set, map and mission are ignored.
struct DrawRequest {
    std::string map;
    int mission = 0;  // counted from 1, as the player sees missions; 0: not given
    std::string output;
    std::string allDir;
    std::string events;
};

void PrintErrors(const engine::content::ContentErrors& errors) {
    for (const auto& e : errors.all())
        std::fprintf(stderr, "%s\n", e.message().c_str());
}

// Matches the name whatever its case, so "city" and "CITY" both give 0. Returns -1 for anything
// else, including the empty string left when --map is omitted.
int MapIndexOf(const std::string& name) {
    for (int i = 0; i < 3; ++i) {
        std::string a = name, b = kMapNames[i];
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast to unsigned char.
        for (char& c : a)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : b)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (a == b) return i;
    }
    return -1;
}

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the test below catches a full disk as well as a failed
    // open or write. Testing before the close could miss an error that only appears at the flush.
    out.close();
    if (!out) {
        std::fprintf(stderr, "sniper level draw: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

// "level 5, VIP; repeating 2" for the title: where the campaign plays this mission. Read
// loosely: the picture is still useful when missions.json is being edited.
std::string PlayedAs(int mapIndex, int mission) {
    std::ifstream in(engine::content::ContentPath("missions.json"));
    // With exceptions turned off, a missing or malformed file yields a discarded value. That is
    // not an object, so the title just ends without this part.
    nlohmann::json missions = nlohmann::json::parse(in, nullptr, false);
    if (!missions.is_object()) return "";
    std::string out, style;
    for (const char* list : {"campaign", "repeating"}) {
        const nlohmann::json& entries = missions.value(list, nlohmann::json::array());
        if (!entries.is_array()) continue;
        for (size_t i = 0; i < entries.size(); ++i) {
            const nlohmann::json& e = entries[i];
            // A missing missionNumber reads as -1, which matches no mission because they count
            // from 0 here.
            if (!e.is_object() || e.value("map", "") != kMapNames[mapIndex] ||
                e.value("missionNumber", -1) != mission)
                continue;
            if (!out.empty()) out += ", ";
            // Campaign entries are shown counted from 1 and repeating ones from 0: index 4 in
            // "campaign" gives "level 5", index 2 in "repeating" gives "repeating 2".
            out += std::string(list) == "campaign" ? "level " + std::to_string(i + 1)
                                                   : "repeating " + std::to_string(i);
            // The first style found is kept; "campaign" is scanned first, so its style wins over
            // one from "repeating".
            if (style.empty()) style = e.value("style", "");
        }
    }
    if (out.empty()) return "not in missions.json";
    return style.empty() ? out : out + " (" + style + ")";
}

// Draws one mission; false (with the reason printed) when the picture could not be made.
bool DrawOne(const mapfile::Map& map, int mapIndex, int mission, const std::string& events,
             const std::filesystem::path& output) {
    // The mission is an index from 0 here, and the title gives both counts: index 4 reads "mission
    // 5" and "missionNumber 4".
    leveldrawing::DrawOptions options;
    options.title = map.name + " mission " + std::to_string(mission + 1) + " (" + map.file +
                    ", missionNumber " + std::to_string(mission) +
                    "): " + PlayedAs(mapIndex, mission);
    // Declared outside the if because options.shots points at it until DrawMission has returned.
    leveldrawing::ShotMarks shots;
    if (!events.empty()) {
        engine::content::ContentErrors errors;
        shots = leveldrawing::ReadShotMarks(events, kMapNames[mapIndex], mission, errors);
        if (!errors.ok()) {
            PrintErrors(errors);
            return false;
        }
        options.shots = &shots;
    }
    return WriteFile(output, leveldrawing::DrawMission(map, static_cast<size_t>(mission), options));
}

// Returns the exit code: 0 when drawn, 1 when loading or writing fails, 2 when the request itself
// is wrong.
int Draw(const DrawRequest& r) {
    // Equal emptiness means both or neither were given; either way the request is ambiguous.
    if (r.allDir.empty() == r.output.empty()) {
        std::fprintf(stderr,
                     "sniper level draw: give either -o FILE.svg (with --map and "
                     "--mission) or --all DIR\n");
        return 2;
    }
    if (!r.allDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(r.allDir, ec);
        if (ec || !std::filesystem::is_directory(r.allDir)) {
            std::fprintf(stderr, "sniper level draw: cannot create %s: %s\n", r.allDir.c_str(),
                         ec ? ec.message().c_str() : "not a directory");
            return 1;
        }
        int drawn = 0;
        for (int i = 0; i < 3; ++i) {
            // A map that isn't authored yet is skipped here, while asking for it by --map is an
            // error.
            if (!std::filesystem::exists(engine::content::ContentPath(GameContent::kMapFiles[i])))
                continue;
            engine::content::ContentErrors errors;
            auto map = mapfile::LoadMap(GameContent::kMapFiles[i], errors);
            if (!map) {
                PrintErrors(errors);
                return 1;
            }
            for (size_t m = 0; m < map->missions.size(); ++m) {
                char name[64];
                std::snprintf(name, sizeof name, "%s_%02zu.svg", kMapNames[i], m + 1);
                const auto file = std::filesystem::path(r.allDir) / name;
                // The first failure ends the run; pictures already written stay in the folder.
                if (!DrawOne(*map, i, static_cast<int>(m), r.events, file)) return 1;
                ++drawn;
            }
        }
        std::printf("%d missions drawn in %s\n", drawn, r.allDir.c_str());
        return drawn > 0 ? 0 : 1;
    }

    const int mapIndex = MapIndexOf(r.map);
    if (mapIndex < 0) {
        std::fprintf(stderr, "sniper level draw: unknown map \"%s\" (City, Factory or Town)\n",
                     r.map.c_str());
        return 2;
    }
    engine::content::ContentErrors errors;
    if (!std::filesystem::exists(engine::content::ContentPath(GameContent::kMapFiles[mapIndex]))) {
        std::fprintf(stderr, "sniper level draw: %s: the map is not authored\n",
                     GameContent::kMapFiles[mapIndex]);
        return 1;
    }
    auto map = mapfile::LoadMap(GameContent::kMapFiles[mapIndex], errors);
    if (!map) {
        PrintErrors(errors);
        return 1;
    }
    // The option's own check runs only on a given value, so an omitted --mission arrives as 0 and
    // is refused here.
    if (r.mission < 1 || r.mission > static_cast<int>(map->missions.size())) {
        std::fprintf(stderr,
                     "sniper level draw: %s has missions 1 to %zu (counted from 1), no mission "
                     "%d\n",
                     map->file.c_str(), map->missions.size(), r.mission);
        return 2;
    }
    if (!DrawOne(*map, mapIndex, r.mission - 1, r.events, r.output)) return 1;
    std::printf("%s mission %d drawn in %s\n", kMapNames[mapIndex], r.mission, r.output.c_str());
    return 0;
}

app::Registrar reg("level", [](CLI::App& root, const app::GlobalOptions&,
                               std::function<int()>& run) {
    auto* level = root.add_subcommand("level", "level authoring tools");
    level->require_subcommand(1);
    auto* draw = level->add_subcommand(
        "draw", "top-down SVG of a mission with its authoring markers and routes");
    // The options write into this object while parsing, after this function has returned. The
    // callback's copy of the pointer keeps it alive until then and hands it on to run.
    auto r = std::make_shared<DrawRequest>();
    draw->add_option("--map", r->map, "City, Factory or Town")->type_name("MAP");
    draw->add_option("--mission", r->mission,
                     "the mission within its map, counted from 1 (missionNumber + 1 in "
                     "missions.json)")
        ->type_name("N")
        ->check(app::WholeNumber(1, 999))
        ->default_str("");
    draw->add_option("-o,--output", r->output, "the SVG file to write")->type_name("FILE");
    draw->add_option("--all", r->allDir,
                     "draw every mission of every map into this folder (City_01.svg, ...)")
        ->type_name("DIR");
    draw->add_option("--events", r->events,
                     "a run's event log (events.jsonl): draw its impacts and alarm spheres")
        ->type_name("FILE");
    draw->callback([&run, r] { run = [r] { return Draw(*r); }; });
});

}  // namespace
