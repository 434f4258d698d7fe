// Reading a recording back: kept apart from the recorder and the replay, so a fuzz program can
// read recordings without the game around it.
#include <cinttypes>
#include <climits>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/content/ContentFiles.h"
#include "frontend/InputRecording.h"

namespace frontend {

namespace {

using nlohmann::json;

bool KnownKind(char k) {
    return std::strchr("DMUdmupbka+frq", k) != nullptr && k != 0;
}

}  // namespace

std::unique_ptr<Recording> Recording::Read(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = name + ": is a folder, not a recording";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read";
        return nullptr;
    }
    return Parse(in, name, error);
}

std::unique_ptr<Recording> Recording::Parse(std::istream& in, const std::string& name,
                                            std::string& error) {
    std::string line;
    if (!std::getline(in, line) || line.rfind(kMagic, 0) != 0) {
        error = name + ": not a recording of this game (it does not start with \"" + kMagic + "\")";
        return nullptr;
    }
    int version = 0;
    if (std::sscanf(line.c_str() + std::strlen(kMagic), " %d", &version) != 1 || version < 1) {
        error = name + ": damaged: line 1 has no version number";
        return nullptr;
    }
    if (version > kVersion) {
        error = name + ": made by a newer version of the game (recording version " +
                std::to_string(version) + "; this one reads version " + std::to_string(kVersion) +
                ")";
        return nullptr;
    }
    auto r = std::make_unique<Recording>();
    if (!std::getline(in, line)) {
        error = name + ": cut short: the start of the run is missing";
        return nullptr;
    }
    // The content reader, for its nesting limit: a start nested thousands deep would overflow
    // the stack of whatever walks it next.
    engine::content::ContentErrors startErrors;
    std::optional<json> start = engine::content::ParseJson(line, name, startErrors);
    if (!start || !startErrors.ok()) {
        error = name + ": damaged: line 2 is not the start of a run: " +
                (startErrors.ok() ? std::string("not JSON") : startErrors.all()[0].reason);
        return nullptr;
    }
    r->start = std::move(*start);
    if (!r->start.is_object() || !r->start.contains("seed") ||
        !r->start["seed"].is_number_unsigned() || !r->start.contains("frameTime") ||
        !r->start["frameTime"].is_number() ||
        !(r->start["frameTime"].get<double>() > 0 && r->start["frameTime"].get<double>() <= 1) ||
        !r->start.contains("store") || !r->start["store"].is_array() ||
        (r->start.contains("screen") &&
         !(r->start["screen"].is_array() && r->start["screen"].size() == 2 &&
           r->start["screen"][0].is_number_integer() &&
           r->start["screen"][1].is_number_integer()))) {
        error =
            name + ": damaged: line 2 is not the start of a run (seed, frameTime, screen, store)";
        return nullptr;
    }
    if (r->start.contains("screen"))
        for (const json& side : r->start["screen"])
            if (side.get<int64_t>() < 16 || side.get<int64_t>() > 8192) {
                error = name + ": damaged: line 2: the screen must be 16 to 8192 pixels a side";
                return nullptr;
            }
    for (const json& e : r->start["store"]) {
        const std::string type = e.is_object() && e.contains("type") && e["type"].is_string()
                                     ? e["type"].get<std::string>()
                                     : "";
        const bool ok = e.is_object() && e.contains("key") && e["key"].is_string() &&
                        e.contains("value") &&
                        (type == "int" ? e["value"].is_number_integer() &&
                                             e["value"].get<int64_t>() >= INT32_MIN &&
                                             e["value"].get<int64_t>() <= INT32_MAX
                         : type == "float"  ? e["value"].is_number()
                         : type == "string" ? e["value"].is_string()
                                            : false);
        if (!ok) {
            error = name + ": damaged: line 2: a store entry is not {key, type, value}: " +
                    e.dump(-1, ' ', false, json::error_handler_t::replace);
            return nullptr;
        }
    }
    if (r->start.contains("profile") && !r->start["profile"].is_object()) {
        error = name + ": damaged: line 2: the profile is not an object";
        return nullptr;
    }
    int frame = 0;
    bool ended = false;
    for (int number = 3; std::getline(in, line); ++number) {
        auto damaged = [&](const std::string& why) {
            error = name + ": damaged: line " + std::to_string(number) + ": " + why;
            return nullptr;
        };
        if (ended) return damaged("something follows the end line");
        if (line.rfind("end ", 0) == 0) {
            char hash[17] = {};
            if (std::sscanf(line.c_str(), "end %d %16s", &r->frames, hash) != 2 ||
                std::strlen(hash) != 16 || r->frames < frame)
                return damaged("the end line is not \"end FRAMES HASH\"");
            r->hash = std::strtoull(hash, nullptr, 16);
            ended = true;
            continue;
        }
        std::istringstream fields(line);
        int delta = -1;
        std::string kind;
        if (!(fields >> delta >> kind) || delta < 0 || kind.size() != 1)
            return damaged("not \"FRAMES KIND ...\"");
        if (delta > (1 << 30) - frame) return damaged("a frame beyond any run");
        frame += delta;
        if (kind == "h") {
            std::string hash;
            if (!(fields >> hash) || hash.size() != 16) return damaged("a checkpoint needs a hash");
            r->checkpoints.push_back({frame, std::strtoull(hash.c_str(), nullptr, 16)});
            continue;
        }
        InputEvent e;
        e.frame = frame;
        e.kind = kind[0];
        if (!KnownKind(e.kind)) return damaged("unknown event kind '" + kind + "'");
        if (!(fields >> e.id)) return damaged("an event needs an id");
        fields >> e.x;
        if (fields.fail()) {
            e.x = 0;
        } else {
            fields >> e.y;
            if (fields.fail()) e.y = 0;
        }
        fields.clear();
        std::getline(fields >> std::ws, e.name);
        if ((e.kind == 'a' || e.kind == '+' || e.kind == 'r') && e.name.empty())
            return damaged("this event needs a name");
        r->events.push_back(std::move(e));
    }
    if (!ended) {
        error = name + ": cut short: the end line is missing (the recording stopped mid-run)";
        return nullptr;
    }
    return r;
}

}  // namespace frontend
