#include "engine/content/JsonReader.h"

#include <algorithm>
#include <sstream>

namespace engine::content {

namespace {
const nlohmann::json& NullJson() {
    static const nlohmann::json null;
    return null;
}
bool IsInt(const nlohmann::json& j) {
    return j.is_number_integer();
}
bool IsNumber(const nlohmann::json& j) {
    return j.is_number();
}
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

bool ParseVec(const nlohmann::json& j, int n, float out[4]) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            if (!j[static_cast<size_t>(i)].is_number()) return false;
            out[i] = j[static_cast<size_t>(i)].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end() || !it->is_number()) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}
}  // namespace

JsonReader::JsonReader(const nlohmann::json& value, ContentErrors& errors, std::string file,
                       std::string path)
    : value_(&value), errors_(&errors), file_(std::move(file)), path_(std::move(path)) {}

std::string JsonReader::PathOf(std::string_view key) const {
    std::string p = path_;
    p += '.';
    p += key;
    return p;
}

const nlohmann::json* JsonReader::Find(std::string_view key) const {
    if (!value_->is_object()) return nullptr;
    auto it = value_->find(key);
    return it == value_->end() ? nullptr : &*it;
}

bool JsonReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

void JsonReader::Error(std::string reason) const {
    errors_->Add(file_, path_, std::move(reason));
}

void JsonReader::ErrorAt(std::string_view key, std::string reason) const {
    errors_->Add(file_, PathOf(key), std::move(reason));
}

const nlohmann::json* JsonReader::Require(std::string_view key, const char* kind,
                                          bool (*check)(const nlohmann::json&)) const {
    if (!value_->is_object()) {
        // Reported once by whoever expected an object here.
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

JsonReader JsonReader::Child(std::string_view key) const {
    const nlohmann::json* j = Find(key);
    if (j == nullptr) {
        if (value_->is_object()) ErrorAt(key, "missing field");
        return JsonReader(NullJson(), *errors_, file_, PathOf(key));
    }
    return JsonReader(*j, *errors_, file_, PathOf(key));
}

JsonReader JsonReader::Element(size_t index) const {
    std::string p = path_ + "[" + std::to_string(index) + "]";
    if (!value_->is_array() || index >= value_->size())
        return JsonReader(NullJson(), *errors_, file_, std::move(p));
    return JsonReader((*value_)[index], *errors_, file_, std::move(p));
}

int JsonReader::Int(std::string_view key) const {
    const nlohmann::json* j = Require(key, "a whole number", &IsInt);
    return j ? j->get<int>() : 0;
}

int JsonReader::Int(std::string_view key, int minValue, int maxValue) const {
    const nlohmann::json* j = Require(key, "a whole number", &IsInt);
    if (j == nullptr) return minValue;
    int v = j->get<int>();
    if (v < minValue || v > maxValue) {
        ErrorAt(key, "value out of range: " + std::to_string(v) + " not in [" +
                         std::to_string(minValue) + ", " + std::to_string(maxValue) + "]");
        return minValue;
    }
    return v;
}

float JsonReader::Float(std::string_view key) const {
    const nlohmann::json* j = Require(key, "a number", &IsNumber);
    return j ? j->get<float>() : 0.0f;
}

float JsonReader::Float(std::string_view key, float minValue, float maxValue) const {
    const nlohmann::json* j = Require(key, "a number", &IsNumber);
    if (j == nullptr) return minValue;
    float v = j->get<float>();
    if (!(v >= minValue && v <= maxValue)) {
        std::ostringstream os;
        os << "value out of range: " << v << " not in [" << minValue << ", " << maxValue << "]";
        ErrorAt(key, os.str());
        return minValue;
    }
    return v;
}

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
        ErrorAt(key, "wrong type: expected [x, y, z], found " + j->dump());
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
        ErrorAt(key, "wrong type: expected [x, y], found " + j->dump());
        return Vector2();
    }
    return Vector2(v[0], v[1]);
}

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

std::string JsonReader::Enum(std::string_view key,
                             std::initializer_list<std::string_view> allowed) const {
    int i = EnumIndex(key, allowed);
    return std::string(*(allowed.begin() + i));
}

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
    if (!value_->is_object()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed)
            known = known || a == it.key();
        if (known) continue;
        std::string list;
        for (std::string_view a : allowed) {
            if (!list.empty()) list += ", ";
            list += a;
        }
        ErrorAt(it.key(), "unknown field (expected one of: " + list + ")");
    }
}

size_t JsonReader::EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string JsonReader::UnknownReference(std::string_view kind, const std::string& name,
                                         const std::string& closest) {
    std::string reason = "unknown reference: no " + std::string(kind) + " named \"" + name + "\"";
    if (!closest.empty()) reason += " (did you mean \"" + closest + "\"?)";
    return reason;
}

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

size_t JsonReader::ArraySize(std::string_view key) const {
    const nlohmann::json* j = Find(key);
    return j != nullptr && j->is_array() ? j->size() : 0;
}

int JsonReader::AsInt() const {
    if (!value_->is_number_integer()) {
        Error("wrong type: expected a whole number, found " + TypeName(*value_));
        return 0;
    }
    return value_->get<int>();
}

float JsonReader::AsFloat() const {
    if (!value_->is_number()) {
        Error("wrong type: expected a number, found " + TypeName(*value_));
        return 0.0f;
    }
    return value_->get<float>();
}

std::string JsonReader::AsString() const {
    if (!value_->is_string()) {
        Error("wrong type: expected a string, found " + TypeName(*value_));
        return {};
    }
    return value_->get<std::string>();
}

Vector3 JsonReader::AsVec3() const {
    float v[4] = {};
    if (!ParseVec(*value_, 3, v)) {
        Error("wrong type: expected [x, y, z], found " + value_->dump());
        return Vector3();
    }
    return Vector3(v[0], v[1], v[2]);
}

}  // namespace engine::content
