#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::content {

// Reads and validates one JSON value, recording every problem with its file and JSON path.
// Required fields that are missing or of the wrong type give an error and a neutral value, so
// a loader can read a whole file in one pass and report everything that is wrong.
class JsonReader {
public:
    JsonReader(const nlohmann::json& value, ContentErrors& errors, std::string file,
               std::string path = "$");

    const nlohmann::json& json() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    ContentErrors& errors() const { return *errors_; }
    bool isObject() const { return value_->is_object(); }
    bool isArray() const { return value_->is_array(); }
    bool Has(std::string_view key) const;

    // Child readers; a missing child records "missing field" and reads as null.
    JsonReader Child(std::string_view key) const;
    JsonReader Element(size_t index) const;

    // Required values.
    int Int(std::string_view key) const;
    int Int(std::string_view key, int minValue, int maxValue) const;
    float Float(std::string_view key) const;
    float Float(std::string_view key, float minValue, float maxValue) const;
    bool Bool(std::string_view key) const;
    std::string String(std::string_view key) const;
    // [x, y, z] or {"x":..,"y":..,"z":..}.
    Vector3 Vec3(std::string_view key) const;
    // ... with every part within [-limit, limit] (positions and sizes in a world of sane size).
    Vector3 Vec3(std::string_view key, float limit) const;
    Vector2 Vec2(std::string_view key) const;
    // "#RRGGBB", "#RRGGBBAA", a colour name, or [r, g, b(, a)] in 0..1.
    Color ColorValue(std::string_view key) const;

    // Optional values: the default when absent, an error when present with the wrong type.
    int OptInt(std::string_view key, int fallback) const;
    float OptFloat(std::string_view key, float fallback) const;
    float OptFloat(std::string_view key, float fallback, float minValue, float maxValue) const;
    bool OptBool(std::string_view key, bool fallback) const;
    std::string OptString(std::string_view key, std::string fallback) const;
    Vector3 OptVec3(std::string_view key, Vector3 fallback) const;
    Vector3 OptVec3(std::string_view key, Vector3 fallback, float limit) const;
    Color OptColor(std::string_view key, Color fallback) const;

    // One of the listed names; records "unknown value" otherwise and returns the first.
    std::string Enum(std::string_view key, std::initializer_list<std::string_view> allowed) const;
    int EnumIndex(std::string_view key, std::initializer_list<std::string_view> allowed) const;

    // A name that must exist in `known` (sprite, prefab, mission names...): any container of
    // strings with `contains` or iterators. Records "unknown reference" when it does not, or the
    // usual error when the field is missing or not a string; returns the name as read.
    //   std::string icon = r.Reference("icon", spriteNames, "sprite");
    template <class Names>
    std::string Reference(std::string_view key, const Names& known, std::string_view kind) const;
    template <class Names>
    std::string OptReference(std::string_view key, const Names& known, std::string_view kind,
                             std::string fallback) const {
        return Has(key) ? Reference(key, known, kind) : fallback;
    }
    // This value (an array element) read as a reference.
    template <class Names>
    std::string AsReference(const Names& known, std::string_view kind) const;

    // Records "unknown field" for every field of this object that is not listed, so that a
    // misspelt optional field is reported instead of silently taking its default. Each reader
    // keeps its fields in one list next to it (a new field is added to that list):
    //   constexpr std::string_view kPointFields[] = {"position", "rotation", "speed"};
    //   r.OnlyFields(kPointFields);
    void OnlyFields(std::initializer_list<std::string_view> allowed) const;
    void OnlyFields(std::span<const std::string_view> allowed) const;

    // Calls `each` for every element of an array field (required unless `optional`).
    void ForEach(std::string_view key, const std::function<void(const JsonReader&, size_t)>& each,
                 bool optional = false) const;
    size_t ArraySize(std::string_view key) const;

    // Records a problem at this value, or at one of its fields.
    void Error(std::string reason) const;
    void ErrorAt(std::string_view key, std::string reason) const;

    // This value read as the given kinds (for elements of arrays of numbers, strings...).
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;
    Vector3 AsVec3() const;

private:
    template <class Names>
    static bool ContainsName(const Names& names, std::string_view name);
    template <class Names>
    static std::string Closest(const Names& names, std::string_view name);
    static size_t EditDistance(std::string_view a, std::string_view b);
    static std::string UnknownReference(std::string_view kind, const std::string& name,
                                        const std::string& closest);

    const nlohmann::json* Find(std::string_view key) const;
    void ExpectedObject() const;
    std::string PathOf(std::string_view key) const;
    const nlohmann::json* RequireNumber(std::string_view key, const char* kind) const;
    const nlohmann::json* Require(std::string_view key, const char* kind,
                                  bool (*check)(const nlohmann::json&)) const;

    const nlohmann::json* value_;
    ContentErrors* errors_;
    std::string file_;
    std::string path_;
};

template <class Names>
bool JsonReader::ContainsName(const Names& names, std::string_view name) {
    if constexpr (requires { names.contains(name); }) {
        return names.contains(name);
    } else if constexpr (requires { names.contains(std::string(name)); }) {
        return names.contains(std::string(name));
    } else {
        for (const auto& n : names)
            if (std::string_view(n) == name) return true;
        return false;
    }
}

template <class Names>
std::string JsonReader::Closest(const Names& names, std::string_view name) {
    // A hint for typos only: close in spelling, and not for huge name sets.
    std::string best;
    size_t bestDistance = name.size() / 3 + 1;
    size_t seen = 0;
    for (const auto& entry : names) {
        std::string_view n;
        if constexpr (requires { entry.first; })
            n = entry.first;
        else
            n = entry;
        if (++seen > 5000) return {};
        const size_t d = EditDistance(n, name);
        if (d < bestDistance) {
            bestDistance = d;
            best = std::string(n);
        }
    }
    return best;
}

template <class Names>
std::string JsonReader::Reference(std::string_view key, const Names& known,
                                  std::string_view kind) const {
    const nlohmann::json* j = Find(key);
    if (j == nullptr || !j->is_string()) return String(key);  // records missing / wrong type
    std::string name = j->get<std::string>();
    if (!ContainsName(known, name))
        ErrorAt(key, UnknownReference(kind, name, Closest(known, name)));
    return name;
}

template <class Names>
std::string JsonReader::AsReference(const Names& known, std::string_view kind) const {
    std::string name = AsString();
    if (value_->is_string() && !ContainsName(known, name))
        Error(UnknownReference(kind, name, Closest(known, name)));
    return name;
}

}  // namespace engine::content
