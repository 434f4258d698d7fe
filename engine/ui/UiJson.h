#pragma once

// Private to engine/ui: small helpers for reading widget and sprite files.

#include <string>
#include <string_view>

#include "engine/content/JsonReader.h"

namespace engine::ui_json {

// [a, b, c, d] of numbers; false (with an error) when present but not that.
inline bool ReadNumbers(const content::JsonReader& r, std::string_view key, float* out, size_t n) {
    if (!r.Has(key)) return false;
    const nlohmann::json& j = r.json().at(std::string(key));
    bool ok = j.is_array() && j.size() == n;
    if (ok)
        for (size_t i = 0; i < n; ++i)
            ok = ok && j[i].is_number();
    if (!ok) {
        r.ErrorAt(key, "expected an array of " + std::to_string(n) + " numbers");
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = j[i].get<float>();
    return true;
}

}  // namespace engine::ui_json
