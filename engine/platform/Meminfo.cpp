/*
 * Finds the machine's total and available memory, from the text of /proc/meminfo first and from
 * the sysinfo call when that text gives no total.
 */
#include "engine/platform/Meminfo.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// The value of "Name:   1234 kB" in bytes, or -1.
int64_t Field(std::string_view text, std::string_view name) {
    size_t pos = 0;
    while ((pos = text.find(name, pos)) != std::string_view::npos) {
        // The name must start a line and end at a colon, so "Cached" does not match inside
        // "SwapCached". A rejected match moves the search on past it.
        const bool lineStart = pos == 0 || text[pos - 1] == '\n';
        const size_t after = pos + name.size();
        if (lineStart && after < text.size() && text[after] == ':') {
            size_t p = after + 1;
            while (p < text.size() && text[p] == ' ')
                ++p;
            int64_t kb = 0;
            auto r = std::from_chars(text.data() + p, text.data() + text.size(), kb);
            // "MemTotal:   2048 kB" gives 2048 * 1024 = 2097152 bytes.
            if (r.ec == std::errc()) return kb * 1024;
            return -1;
        }
        pos = after;
    }
    return -1;
}
}  // namespace

std::optional<SystemMemoryInfo> ParseMeminfo(std::string_view text) {
    const int64_t total = Field(text, "MemTotal");
    if (total <= 0) return std::nullopt;
    int64_t available = Field(text, "MemAvailable");
    if (available < 0) {
        const int64_t free = Field(text, "MemFree"), buffers = Field(text, "Buffers"),
                      cached = Field(text, "Cached");
        // A missing field is -1, so each is raised to 0 before adding; otherwise it would lower
        // the sum.
        available = std::max<int64_t>(0, free) + std::max<int64_t>(0, buffers) +
                    std::max<int64_t>(0, cached);
    }
    // The cap keeps available memory from ever exceeding the total.
    return SystemMemoryInfo{total, std::min(available, total)};
}

SystemMemoryInfo ReadSystemMemory() {
    std::ifstream in("/proc/meminfo");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (auto m = ParseMeminfo(ss.str())) return *m;
    struct sysinfo si {};
    // sysinfo counts in units of mem_unit bytes; widening first keeps the product in 64 bits.
    if (::sysinfo(&si) == 0)
        return SystemMemoryInfo{static_cast<int64_t>(si.totalram) * si.mem_unit,
                                static_cast<int64_t>(si.freeram) * si.mem_unit};
    return {};
}

}  // namespace engine
