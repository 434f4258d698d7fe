/*
 * Keeps a local calendar clock as a count of seconds and converts it to and from text. Now returns
 * either the machine's local time or a start moment plus the unscaled game time passed since
 * StartAt; one flag chooses between them, and Reset goes through StartAt, so both leave system
 * time. Parse and Format share a pair of day-count conversions, which Parse also uses to turn down
 * impossible dates. The mode, start moment and time offset are shared by all callers without a
 * lock.
 */
#include "engine/platform/DeviceClock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace engine {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before, so a leap day falls at
    // the year's end. 2027-01-01 becomes year 2026, day 306 of that shifted year, and comes out as
    // day 20819.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The divisions take out the leap days before dividing by 365. On an era's last day, 146096,
    // this gives 145999 / 365 = 399; without the last term it would be 400, a year too far.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

bool systemClock = false;
int64_t base = *DeviceClock::Parse(DeviceClock::kDefaultStart);
double baseUnscaled = 0.0;

int64_t SystemLocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday)) *
               86400 +
           local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

int64_t DeviceClock::Now() {
    if (systemClock) return SystemLocalNow();
    // A new world restarts unscaled time at 0; the clock must not run backwards then.
    const double passed = Time::unscaledTimeAsDouble - baseUnscaled;
    return base + static_cast<int64_t>(std::floor(passed > 0.0 ? passed : 0.0));
}

void DeviceClock::StartAt(int64_t localSeconds) {
    systemClock = false;
    base = localSeconds;
    baseUnscaled = Time::unscaledTimeAsDouble;
}

void DeviceClock::Reset() {
    StartAt(*Parse(kDefaultStart));
}

void DeviceClock::UseSystemClock() {
    systemClock = true;
}

bool DeviceClock::usesSystemClock() {
    return systemClock;
}

std::string DeviceClock::Format(int64_t s) {
    int64_t days = s / 86400;
    int64_t rest = s % 86400;
    // Division rounds toward zero, so times before 1970 need a borrow: -1 becomes day -1 with
    // 86399 seconds, 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld",
                  static_cast<long long>(y), m, d, static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return buf;
}

std::optional<int64_t> DeviceClock::Parse(std::string_view text) {
    // Exactly "YYYY-MM-DD HH:MM:SS" (or with 'T'): a looser reading would accept damage.
    if (text.size() != 19) return std::nullopt;
    auto digits = [&](size_t at, size_t n, int& out) {
        out = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, se;
    if (!digits(0, 4, y) || text[4] != '-' || !digits(5, 2, mo) || text[7] != '-' ||
        !digits(8, 2, d) || (text[10] != ' ' && text[10] != 'T') || !digits(11, 2, h) ||
        text[13] != ':' || !digits(14, 2, mi) || text[16] != ':' || !digits(17, 2, se))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
    const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    int64_t cy = 0;
    unsigned cm = 0, cd = 0;
    CivilFromDays(days, cy, cm, cd);
    // The day has no upper check above; a day past the month's end rolls into another month here.
    // 2027-02-29 comes back as 1 March and is refused.
    if (cm != static_cast<unsigned>(mo)) return std::nullopt;  // 31 April and the like
    return days * 86400 + h * 3600 + mi * 60 + se;
}

}  // namespace engine
