/*
 * Turns whatever is stored under one key into Low or High, and saves new choices. Load tries the
 * value as an int, then a float, then a string, using each getter's default to recognise a value
 * of another type.
 */
#include "settings/QualityPreference.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using Level = QualityPreference::Level;

Level Nearest(double value) {
    return value >= 0.5 ? Level::High : Level::Low;
}

void Warn(const std::string& what, Level used) {
    engine::Debug::LogWarning("[Settings] stored picture quality ", what,
                              " is not 0 (low) or 1 (high); using ", QualityPreference::Name(used));
}

}  // namespace

QualityPreference::Level QualityPreference::Load() {
    using engine::PlayerPrefs;
    if (!PlayerPrefs::HasKey(kKey)) return Level::High;
    // Serves as the "not an int" mark, so a stored value equal to it would fall through to the
    // later reads.
    constexpr int kNotInt = std::numeric_limits<int>::min();
    const int i = PlayerPrefs::GetInt(kKey, kNotInt);
    if (i == 0 || i == 1) return static_cast<Level>(i);
    if (i != kNotInt) {
        // For example, -3 becomes Low and 7 becomes High.
        const Level used = i < 0 ? Level::Low : Level::High;
        Warn(std::to_string(i), used);
        return used;
    }
    // Not a whole number: a fraction rounds to the nearer level, a word is read as one.
    const float f = PlayerPrefs::GetFloat(kKey, std::numeric_limits<float>::quiet_NaN());
    if (!std::isnan(f)) {
        const Level used = Nearest(f);
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
        Warn(text, used);
        return used;
    }
    const std::string s = PlayerPrefs::GetString(kKey, "");
    // Only these three spellings give Low; any other text gives High. Both outcomes log a warning.
    const Level used = s == "low" || s == "Low" || s == "LOW" ? Level::Low : Level::High;
    Warn("\"" + s + "\"", used);
    return used;
}

void QualityPreference::Store(Level level) {
    // Saved before the counter moves, so whoever sees the new count loads the new level.
    engine::PlayerPrefs::SetInt(kKey, static_cast<int>(level));
    ++changes_;
}
