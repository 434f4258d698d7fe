#include "engine/ui/SpriteTable.h"

#include <filesystem>
#include <unordered_set>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Debug.h"
#include "engine/ui/UiJson.h"

namespace engine {

namespace {

struct SpriteEntry {
    std::string name;
    Vector2 size;
    std::string file;
    Vector4 border;
    float pixelsPerUnit = 100.0f;
};

// Reads and checks every entry; calls `add` for the valid ones. The content check also wants
// every sprite's picture on disk; a running game draws a placeholder for a missing one.
template <class F>
void ReadTable(const nlohmann::json& json, const std::string& file, content::ContentErrors& errors,
               content::ContentErrors* pictures, F&& add) {
    content::JsonReader root(json, errors, file);
    if (!root.isObject()) {
        root.Error("expected an object with a \"sprites\" array");
        return;
    }
    root.OnlyFields({"sprites"});
    std::unordered_set<std::string> seen;
    root.ForEach("sprites", [&](const content::JsonReader& e, size_t) {
        if (!e.isObject()) {
            e.Error("expected an object");
            return;
        }
        const size_t before = errors.size();
        e.OnlyFields({"name", "size", "file", "border", "pixelsPerUnit"});
        SpriteEntry s;
        s.name = e.String("name");
        if (e.Has("name") && s.name.empty()) e.ErrorAt("name", "empty sprite name");
        if (!s.name.empty() && !seen.insert(s.name).second)
            e.ErrorAt("name", "duplicate sprite name '" + s.name + "'");
        s.size = e.Vec2("size");
        if (e.Has("size") && (s.size.x <= 0 || s.size.y <= 0))
            e.ErrorAt("size", "width and height must be positive");
        s.file = e.OptString("file", "");
        if (!s.file.empty() && content::ContentPath(s.file).empty()) {
            e.ErrorAt("file", "path must stay inside the content folder");
        } else if (pictures != nullptr && s.file.empty()) {
            pictures->Add(file, e.path(),
                          "sprite '" + s.name +
                              "' has no picture: give it a \"file\" (scripts/make-sprites draws "
                              "them)");
        } else if (pictures != nullptr) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(content::ContentPath(s.file), ec))
                pictures->Add(file, e.path() + ".file", "no picture at " + s.file);
        }
        float b[4] = {0, 0, 0, 0};
        if (ui_json::ReadNumbers(e, "border", b, 4)) s.border = Vector4(b[0], b[1], b[2], b[3]);
        s.pixelsPerUnit = e.OptFloat("pixelsPerUnit", 100.0f);
        if (!(s.pixelsPerUnit > 0)) e.ErrorAt("pixelsPerUnit", "must be positive");
        if (errors.size() == before) add(s);
    });
}

}  // namespace

void SpriteTable::Validate(const nlohmann::json& json, const std::string& file,
                           content::ContentErrors& errors) {
    ReadTable(json, file, errors, &errors, [](const SpriteEntry&) {});
}

void SpriteTable::CheckPictures(const std::string& file, content::ContentErrors& errors) {
    // The table's own faults are the loader's to report; only the pictures are looked at here.
    content::ContentErrors ignored;
    auto json = content::ReadJsonFile(content::ContentPath(file), ignored, file);
    if (json) ReadTable(*json, file, ignored, &errors, [](const SpriteEntry&) {});
}

bool SpriteTable::LoadJson(const nlohmann::json& json, const std::string& displayName,
                           content::ContentErrors& errors) {
    const size_t before = errors.size();
    ReadTable(json, displayName, errors, nullptr, [&](const SpriteEntry& s) {
        std::string texture;
        if (!s.file.empty()) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(content::ContentPath(s.file), ec))
                texture = s.file;
        }
        Add(Sprite::Create(s.name, s.size, texture, s.border, s.pixelsPerUnit));
    });
    return errors.size() == before;
}

bool SpriteTable::LoadFile(const std::string& file, content::ContentErrors& errors) {
    auto json = content::ReadJsonFile(content::ContentPath(file), errors, file);
    if (!json) return false;
    return LoadJson(*json, file, errors);
}

void SpriteTable::Add(Sprite sprite) {
    if (!sprite) return;
    // A name already in the table is replaced, so among several loaded files the last one wins.
    // Handles given out earlier keep the old data, and the version still goes up.
    sprites_[sprite.name()] = std::move(sprite);
    ++version_;
}

Sprite SpriteTable::Find(std::string_view name) const {
    // The map is keyed by std::string with the default hash, so a string_view has to be copied for
    // the lookup.
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? Sprite() : it->second;
}

SpriteTable& SpriteTable::Default() {
    // A function-local static is initialised once, even with several threads calling. A missing
    // file leaves the table empty without a log entry; a faulty one is logged and its valid
    // sprites stay.
    static SpriteTable table = [] {
        SpriteTable t;
        const std::string file = "ui/sprites.json";
        std::error_code ec;
        if (std::filesystem::is_regular_file(content::ContentPath(file), ec)) {
            content::ContentErrors errors;
            if (!t.LoadFile(file, errors)) Debug::LogError("[UI] ", errors.ToString());
        }
        return t;
    }();
    return table;
}

}  // namespace engine
