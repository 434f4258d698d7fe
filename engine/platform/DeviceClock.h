#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The device's local date and time: what a phone's clock shows, as whole seconds since
// 1970-01-01 00:00:00 on the local calendar (no time zone, no daylight saving). Headless runs
// and tests start it at a fixed moment and advance it with unscaled game time, so a seeded run
// never depends on the real date; a windowed game follows the machine's own clock. Main thread.
class DeviceClock {
public:
    // The fixed moment headless runs start from unless the profile names one.
    static constexpr std::string_view kDefaultStart = "2027-01-01 09:00:00";

    static int64_t Now();
    // From now on, Now() is `localSeconds` plus the unscaled time passed since this call.
    static void StartAt(int64_t localSeconds);
    // Back to the fixed default start (what a fresh headless run sees).
    static void Reset();
    // Follow the machine's local clock.
    static void UseSystemClock();
    static bool usesSystemClock();

    // "YYYY-MM-DD HH:MM:SS": the same text in every locale, read back to the same second.
    static std::string Format(int64_t localSeconds);
    // Also accepts a 'T' between date and time; anything else (or an impossible date) is
    // nullopt.
    static std::optional<int64_t> Parse(std::string_view text);
};

}  // namespace engine
