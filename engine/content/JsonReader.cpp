/*
 * Turns parsed JSON into typed values for the game's loaders, recording problems with file and
 * JSON path in a shared error list instead of throwing. A getter looks its field up through Find,
 * Require or RequireNumber, hands the value to a converter such as ToInt, ToFloat or ParseVec, and
 * on failure adds an error and returns a harmless default, so reading can go on. Child, Element
 * and ForEach make further readers over parts of the same document, which share the error list and
 * extend the path. Because defaults look like real values, a caller has to consult the error list
 * before relying on what was read.
 */
#include "engine/content/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace engine::content {

namespace {
// One shared null that stands in for absent children and elements. Readers keep a pointer to it,
// so it has to be a static and not a temporary; its address also marks a reader as standing for
// something absent.
const nlohmann::json& NullJson() {
    static const nlohmann::json null;
    return null;
}
// This and the next two are plain functions because Require takes its type check as a function
// pointer.
bool IsBool(const nlohmann::json& j) {
    return j.is_boolean();
}
bool IsString(const nlohmann::json& j) {
    return j.is_string();
}
bool IsArray(const nlohmann::json& j) {
    return j.is_array();
}

std::string TypeName(const nlohmann::json& j) {
    return j.type_name();
}

// The number as the file has it (a whole number keeps every digit; 2147483648 stays itself).
std::string NumberText(const nlohmann::json& j) {
    return j.dump();
}

// A whole number that fits an int; `reason` says why not otherwise.
bool ToInt(const nlohmann::json& j, int& out, std::string& reason) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    bool fits = false;
    // Unsigned has to be tested first: the library also answers true to is_number_integer() for
    // unsigned values, and reading 18446744073709551615 as int64_t would give -1, which fits an
    // int.
    if (j.is_number_unsigned()) {
        fits = j.get<uint64_t>() <= static_cast<uint64_t>(hi);
    } else if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        fits = v >= lo && v <= hi;
    } else if (j.is_number_float()) {
        // A whole number with more digits than any integer type reads as a float.
        const double v = j.get<double>();
        // 2.5 truncates to 2, so it is refused as the wrong type, not as a number out of range.
        if (std::trunc(v) != v) {
            reason = "wrong type: expected a whole number, found " + NumberText(j);
            return false;
        }
    } else {
        reason = std::string("wrong type: expected a whole number, found ") + j.type_name();
        return false;
    }
    if (!fits) {
        reason = "value out of range: " + NumberText(j) + " is too large for a whole number";
        return false;
    }
    // The only place that writes `out`: after a failure the caller still has the value it started
    // with.
    out = static_cast<int>(j.get<int64_t>());
    return true;
}

// A number that fits a float.
bool ToFloat(const nlohmann::json& j, float& out, std::string& reason) {
    if (!j.is_number()) {
        reason = std::string("wrong type: expected a number, found ") + j.type_name();
        return false;
    }
    // The range is tested as a double, before narrowing, since converting a double beyond float's
    // range is undefined. 1e39 is an ordinary double but exceeds the largest float (about 3.4e38),
    // so it is refused here.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        reason = "value out of range: " + NumberText(j) + " is too large for a number";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// Why a vector did not read: the right shape with a number too large, or the wrong shape.
std::string VecError(const nlohmann::json& j, const char* expected) {
    // ParseVec only says that it failed, so the parts are tried again to pick the message: [1e39,
    // 0, 0] has a part out of range, while [1, 2] for a three-part vector is the wrong shape.
    bool huge = false;
    auto visit = [&](const nlohmann::json& part) {
        float f = 0.0f;
        std::string reason;
        if (part.is_number() && !ToFloat(part, f, reason)) huge = true;
    };
    if (j.is_array() || j.is_object())
        for (const auto& part : j)
            visit(part);
    if (huge) return "value out of range: " + j.dump() + " has a part too large for a number";
    return std::string("wrong type: expected ") + expected + ", found " + j.dump();
}

// Stream formatting keeps limits short in messages: 0.5 prints as "0.5", where std::to_string
// would give "0.500000".
std::string FormatFloat(float v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// Accepts [1, 2, 3] or {"x": 1, "y": 2, "z": 3}. An array must have exactly `n` parts; an object
// needs the first `n` names and may hold other keys. `n` can be at most 4, the size of `names` and
// `out`. On false, `out` may be partly filled, so callers must drop it.
bool ParseVec(const nlohmann::json& j, int n, float out[4]) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            std::string reason;
            if (!ToFloat(j[static_cast<size_t>(i)], out[i], reason)) return false;
        }
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            std::string reason;
            if (it == j.end() || !ToFloat(*it, out[i], reason)) return false;
        }
        return true;
    }
    return false;
}
}  // namespace

// Keeps the addresses of `value` and `errors`, so both must outlive this reader and the readers
// made from it; the file name and path are its own copies.
JsonReader::JsonReader(const nlohmann::json& value, ContentErrors& errors, std::string file,
                       std::string path)
    : value_(&value), errors_(&errors), file_(std::move(file)), path_(std::move(path)) {}

// "$.levels[2]" and "health" give "$.levels[2].health". The key need not exist, which lets a
// missing field be reported at the place where it should stand.
std::string JsonReader::PathOf(std::string_view key) const {
    std::string p = path_;
    p += '.';
    p += key;
    return p;
}

// The result points into the document and is null when the key is absent. A field whose value is a
// JSON null is still found, so it counts as present.
const nlohmann::json* JsonReader::Find(std::string_view key) const {
    if (!value_->is_object()) {
        ExpectedObject();
        return nullptr;
    }
    // Most look-ups ask a small record for a field it lacks ("has it a size?"), and scene builds
    // make thousands of them. A scan that compares lengths first, and stops at the first key that
    // sorts after the wanted one by its first character, costs far less than the tree's ordered
    // string compares on records of this size.
    const auto& fields = value_->get_ref<const nlohmann::json::object_t&>();
    // With more fields than this the map's own search is used, as a linear scan grows with the
    // record.
    if (fields.size() > 24) {
        auto it = fields.find(key);
        return it == fields.end() ? nullptr : &it->second;
    }
    // The map sorts strings by unsigned bytes, so the early stop must compare the same way or
    // names with bytes above 127 would end the scan at the wrong place. Looking for "size" among
    // "id", "name" and "type" stops at "type", because 't' sorts after 's'.
    const unsigned char first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
    for (const auto& [name, value] : fields) {
        if (!name.empty() && static_cast<unsigned char>(name[0]) > first) break;
        if (name.size() == key.size() && name == key) return &value;
    }
    return nullptr;
}

// A field asked of something that is not an object ("oops" or null where a record stands) would
// read as a record of defaults and play as one. Said once per value, however many fields were
// asked; a missing child was reported as missing already.
void JsonReader::ExpectedObject() const {
    // Compared by address, not by value: a null written in the file is a different object and is
    // still reported.
    if (value_ == &NullJson()) return;
    const std::string reason = "wrong type: expected an object, found " + TypeName(*value_);
    for (const ContentError& e : errors_->all())
        if (e.path == path_ && e.reason == reason && e.file == file_) return;
    errors_->Add(file_, path_, reason);
}

// Goes through Find, so asking this of something that is not an object also records the wrong
// type.
bool JsonReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

void JsonReader::Error(std::string reason) const {
    errors_->Add(file_, path_, std::move(reason));
}

void JsonReader::ErrorAt(std::string_view key, std::string reason) const {
    errors_->Add(file_, PathOf(key), std::move(reason));
}

// Returns the field only if it exists and passes `check`; otherwise one error is recorded and null
// returned. The object test comes first so that a wrong record gives a single error at its own
// path, not a "missing field" for each key asked of it.
const nlohmann::json* JsonReader::Require(std::string_view key, const char* kind,
                                          bool (*check)(const nlohmann::json&)) const {
    if (!value_->is_object()) {
        ExpectedObject();
        return nullptr;
    }
    const nlohmann::json* j = Find(key);
    if (j == nullptr) {
        ErrorAt(key, std::string("missing field (expected ") + kind + ")");
        return nullptr;
    }
    if (!check(*j)) {
        ErrorAt(key, std::string("wrong type: expected ") + kind + ", found " + TypeName(*j));
        return nullptr;
    }
    return j;
}

// An absent child still gives a usable reader, over the shared null. Reading fields by key from it
// gives defaults and adds no more errors, so one missing record is reported once and not again for
// its contents.
JsonReader JsonReader::Child(std::string_view key) const {
    const nlohmann::json* j = Find(key);
    if (j == nullptr) {
        // When the value is not an object, Find has already dealt with it, and calling the field
        // missing would be a second error for the same cause.
        if (value_->is_object()) ErrorAt(key, "missing field");
        return JsonReader(NullJson(), *errors_, file_, PathOf(key));
    }
    return JsonReader(*j, *errors_, file_, PathOf(key));
}

// An index past the end, or a value that is not an array, gives a reader over the shared null and
// records nothing here; the path still names the index asked for.
JsonReader JsonReader::Element(size_t index) const {
    std::string p = path_ + "[" + std::to_string(index) + "]";
    if (!value_->is_array() || index >= value_->size())
        return JsonReader(NullJson(), *errors_, file_, std::move(p));
    return JsonReader((*value_)[index], *errors_, file_, std::move(p));
}

// Despite its name it does not test the type: a string found here is returned, and ToInt or
// ToFloat then supplies the reason. `kind` only words the missing-field error.
const nlohmann::json* JsonReader::RequireNumber(std::string_view key, const char* kind) const {
    if (!value_->is_object()) return nullptr;
    const nlohmann::json* j = Find(key);
    if (j == nullptr) {
        ErrorAt(key, std::string("missing field (expected ") + kind + ")");
        return nullptr;
    }
    return j;
}

// A failed conversion leaves `v` at 0, so the result is 0 together with an error.
int JsonReader::Int(std::string_view key) const {
    const nlohmann::json* j = RequireNumber(key, "a whole number");
    if (j == nullptr) return 0;
    int v = 0;
    std::string reason;
    if (!ToInt(*j, v, reason)) ErrorAt(key, reason);
    return v;
}

// A failure gives `minValue` and not 0, so the caller gets a number inside its range even from a
// bad file. With limits 1 and 10, a value of 42 records "42 not in [1, 10]" and returns 1.
int JsonReader::Int(std::string_view key, int minValue, int maxValue) const {
    const nlohmann::json* j = RequireNumber(key, "a whole number");
    if (j == nullptr) return minValue;
    int v = 0;
    std::string reason;
    if (!ToInt(*j, v, reason)) {
        // Too large for an int is out of this range too; say so with the range.
        if (j->is_number())
            reason = "value out of range: " + NumberText(*j) + " not in [" +
                     std::to_string(minValue) + ", " + std::to_string(maxValue) + "]";
        // Runs after the range wording so that it can replace it: for 2.5 the fault is the
        // fraction, whatever the limits are.
        if (j->is_number_float() && std::trunc(j->get<double>()) != j->get<double>())
            reason = "wrong type: expected a whole number, found " + NumberText(*j);
        ErrorAt(key, reason);
        return minValue;
    }
    if (v < minValue || v > maxValue) {
        ErrorAt(key, "value out of range: " + NumberText(*j) + " not in [" +
                         std::to_string(minValue) + ", " + std::to_string(maxValue) + "]");
        return minValue;
    }
    return v;
}

float JsonReader::Float(std::string_view key) const {
    const nlohmann::json* j = RequireNumber(key, "a number");
    if (j == nullptr) return 0.0f;
    float v = 0.0f;
    std::string reason;
    if (!ToFloat(*j, v, reason)) ErrorAt(key, reason);
    return v;
}

float JsonReader::Float(std::string_view key, float minValue, float maxValue) const {
    const nlohmann::json* j = RequireNumber(key, "a number");
    if (j == nullptr) return minValue;
    float v = 0.0f;
    std::string reason;
    // Only a value that is not a number leaves here; a number too large for a float goes on to get
    // the message that names the limits.
    if (!ToFloat(*j, v, reason) && !j->is_number()) {
        ErrorAt(key, reason);
        return minValue;
    }
    // `reason` must be tested too: 1e39 fails in ToFloat and leaves `v` at 0, which would pass as
    // a valid value for limits 0 and 1.
    if (!(v >= minValue && v <= maxValue) || !reason.empty()) {
        ErrorAt(key, "value out of range: " + NumberText(*j) + " not in [" + FormatFloat(minValue) +
                         ", " + FormatFloat(maxValue) + "]");
        return minValue;
    }
    return v;
}

// `fallback` is returned as given, not checked against the limits. A field that is present but bad
// gives `minValue`, not `fallback`.
float JsonReader::OptFloat(std::string_view key, float fallback, float minValue,
                           float maxValue) const {
    return Has(key) ? Float(key, minValue, maxValue) : fallback;
}

// The plain Vec3 reads the field first and reports a missing or misshapen one; the limit then
// applies to the size of each part. With a limit of 100, [0, 250, 0] is refused whole and gives a
// default vector, not a clamped one.
Vector3 JsonReader::Vec3(std::string_view key, float limit) const {
    const Vector3 v = Vec3(key);
    const nlohmann::json* j = Find(key);
    if (j == nullptr) return v;
    if (!(std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit)) {
        ErrorAt(key, "value out of range: " + j->dump() + " has a part outside [" +
                         FormatFloat(-limit) + ", " + FormatFloat(limit) + "]");
        return Vector3();
    }
    return v;
}

Vector3 JsonReader::OptVec3(std::string_view key, Vector3 fallback, float limit) const {
    return Has(key) ? Vec3(key, limit) : fallback;
}

// Nothing is converted: 1 or "true" is the wrong type and reads as false with an error.
bool JsonReader::Bool(std::string_view key) const {
    const nlohmann::json* j = Require(key, "true or false", &IsBool);
    return j ? j->get<bool>() : false;
}

std::string JsonReader::String(std::string_view key) const {
    const nlohmann::json* j = Require(key, "a string", &IsString);
    return j ? j->get<std::string>() : std::string();
}

Vector3 JsonReader::Vec3(std::string_view key) const {
    const nlohmann::json* j = Find(key);
    if (j == nullptr) {
        if (value_->is_object()) ErrorAt(key, "missing field (expected [x, y, z])");
        return Vector3();
    }
    float v[4] = {};
    if (!ParseVec(*j, 3, v)) {
        ErrorAt(key, VecError(*j, "[x, y, z]"));
        return Vector3();
    }
    return Vector3(v[0], v[1], v[2]);
}

Vector2 JsonReader::Vec2(std::string_view key) const {
    const nlohmann::json* j = Find(key);
    if (j == nullptr) {
        if (value_->is_object()) ErrorAt(key, "missing field (expected [x, y])");
        return Vector2();
    }
    float v[4] = {};
    if (!ParseVec(*j, 2, v)) {
        ErrorAt(key, VecError(*j, "[x, y]"));
        return Vector2();
    }
    return Vector2(v[0], v[1]);
}

// Takes a string for ColorUtility or an array of three or four numbers; with three, alpha stays 1,
// so [1, 0.5, 0] is opaque. A missing field or a wrong shape is reported and gives white.
Color JsonReader::ColorValue(std::string_view key) const {
    const nlohmann::json* j = Find(key);
    if (j == nullptr) {
        if (value_->is_object()) ErrorAt(key, "missing field (expected a colour)");
        return Color::white;
    }
    if (j->is_string()) {
        Color c = Color::white;
        if (!ColorUtility::TryParseHtmlString(j->get<std::string>(), c))
            ErrorAt(key, "not a colour: \"" + j->get<std::string>() + "\"");
        return c;
    }
    if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        bool ok = true;
        for (size_t i = 0; i < j->size(); ++i) {
            if (!(*j)[i].is_number())
                ok = false;
            else
                v[i] = (*j)[i].get<float>();
        }
        if (ok) return Color(v[0], v[1], v[2], v[3]);
    }
    ErrorAt(key, "wrong type: expected \"#RRGGBB\" or [r, g, b, a], found " + j->dump());
    return Color::white;
}

// In this and the Opt getters below, the fallback is for an absent field only. A present field of
// the wrong type is an error and gives the plain getter's default: OptInt("n", 5) on "n": "x"
// returns 0, not 5, and a null counts as present.
int JsonReader::OptInt(std::string_view key, int fallback) const {
    return Has(key) ? Int(key) : fallback;
}
float JsonReader::OptFloat(std::string_view key, float fallback) const {
    return Has(key) ? Float(key) : fallback;
}
bool JsonReader::OptBool(std::string_view key, bool fallback) const {
    return Has(key) ? Bool(key) : fallback;
}
std::string JsonReader::OptString(std::string_view key, std::string fallback) const {
    return Has(key) ? String(key) : fallback;
}
Vector3 JsonReader::OptVec3(std::string_view key, Vector3 fallback) const {
    return Has(key) ? Vec3(key) : fallback;
}
Color JsonReader::OptColor(std::string_view key, Color fallback) const {
    return Has(key) ? ColorValue(key) : fallback;
}

// `allowed` must not be empty: a failed look-up gives index 0, and that entry is read here.
std::string JsonReader::Enum(std::string_view key,
                             std::initializer_list<std::string_view> allowed) const {
    int i = EnumIndex(key, allowed);
    return std::string(*(allowed.begin() + i));
}

// Gives the position in `allowed`, so the order of that list is part of the caller's contract and
// its first entry is the default after an error. The match is exact: with {"easy", "hard"}, "hard"
// gives 1, while "Hard" is reported and gives 0.
int JsonReader::EnumIndex(std::string_view key,
                          std::initializer_list<std::string_view> allowed) const {
    const nlohmann::json* j = Require(key, "a string", &IsString);
    if (j == nullptr) return 0;
    const std::string v = j->get<std::string>();
    int i = 0;
    for (std::string_view a : allowed) {
        if (a == v) return i;
        ++i;
    }
    std::string list;
    for (std::string_view a : allowed) {
        if (!list.empty()) list += ", ";
        list += a;
    }
    ErrorAt(key, "unknown value \"" + v + "\" (expected one of: " + list + ")");
    return 0;
}

void JsonReader::OnlyFields(std::initializer_list<std::string_view> allowed) const {
    // The span only borrows the list's storage, which lasts until this call returns.
    OnlyFields(std::span<const std::string_view>(allowed.begin(), allowed.size()));
}

// Catches misspelt names, which an Opt getter would pass over as absent. Each unknown field gets
// its own error, with a suggestion when Closest returns one.
void JsonReader::OnlyFields(std::span<const std::string_view> allowed) const {
    if (!value_->is_object()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        std::string reason = "unknown field";
        const std::string closest = Closest(allowed, it.key());
        if (!closest.empty()) reason += " (did you mean \"" + closest + "\"?)";
        std::string list;
        for (std::string_view a : allowed) {
            if (!list.empty()) list += ", ";
            list += a;
        }
        ErrorAt(it.key(), reason + " (expected one of: " + list + ")");
    }
}

// Counts the single-character insertions, deletions and replacements that turn `a` into `b`,
// keeping one row of the usual table. Before step `i`, row[j] is the distance from the first i - 1
// characters of `a` to the first `j` of `b`. For "ab" and "b" the row goes from {0, 1} to {1, 1}
// to {2, 1}, so the distance is 1.
size_t JsonReader::EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs the previous row's
            // value as its diagonal.
            const size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Only builds the text; it reaches the error list once it is passed to Error or ErrorAt.
std::string JsonReader::UnknownReference(std::string_view kind, const std::string& name,
                                         const std::string& closest) {
    std::string reason = "unknown reference: no " + std::string(kind) + " named \"" + name + "\"";
    if (!closest.empty()) reason += " (did you mean \"" + closest + "\"?)";
    return reason;
}

// Calls `each` in array order with a reader whose path carries the index, such as "$.levels[2]".
// `optional` excuses only an absent field: one that is present but not an array is still reported.
// The reader passed in is a temporary, so a callback that wants to keep it must copy it.
void JsonReader::ForEach(std::string_view key,
                         const std::function<void(const JsonReader&, size_t)>& each,
                         bool optional) const {
    if (optional && !Has(key)) return;
    const nlohmann::json* j = Require(key, "an array", &IsArray);
    if (j == nullptr) return;
    JsonReader arr(*j, *errors_, file_, PathOf(key));
    for (size_t i = 0; i < j->size(); ++i)
        each(arr.Element(i), i);
}

// A missing field and one that is not an array both count as 0 without an error of their own, so
// this cannot stand in for ForEach's check.
size_t JsonReader::ArraySize(std::string_view key) const {
    const nlohmann::json* j = Find(key);
    return j != nullptr && j->is_array() ? j->size() : 0;
}

// The As getters read the reader's own value, as for plain numbers in an array, and report at its
// own path, such as "$.ids[2]". On a reader for an absent value they do record an error, since
// null is not a number.
int JsonReader::AsInt() const {
    int v = 0;
    std::string reason;
    if (!ToInt(*value_, v, reason)) Error(reason);
    return v;
}

float JsonReader::AsFloat() const {
    float v = 0.0f;
    std::string reason;
    if (!ToFloat(*value_, v, reason)) Error(reason);
    return v;
}

std::string JsonReader::AsString() const {
    if (!value_->is_string()) {
        Error("wrong type: expected a string, found " + TypeName(*value_));
        return {};
    }
    return value_->get<std::string>();
}

// Accepts the same array and object shapes as the keyed Vec3, and gives a default vector after an
// error.
Vector3 JsonReader::AsVec3() const {
    float v[4] = {};
    if (!ParseVec(*value_, 3, v)) {
        Error(VecError(*value_, "[x, y, z]"));
        return Vector3();
    }
    return Vector3(v[0], v[1], v[2]);
}

}  // namespace engine::content
