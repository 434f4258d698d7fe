/*
 * Turns one comma-separated remote string into four thresholds and grades the device's memory
 * against them. OnFirebaseValuesFetched parses first and measures second, so the grade it leaves
 * behind already uses the new limits. Every measurement goes through calculateForAndroid, which
 * stores the free RAM and the state in the object and tells the one listener about a change.
 * GetMemoryState can hand back the stored state without measuring, while AvailableRamMb always
 * measures and so may also fire the listener.
 */
#include "services/MemoryAdvisor.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/platform/Platform.h"
#include "services/AnalyticsManager.h"
#include "services/CustomAdsScript.h"
#include "services/Print.h"

namespace NorvaneMediation {

const char* MemoryAdvisor::MemoryStateName(MemoryState state) {
    switch (state) {
        case MemoryState::OK:
            return "OK";
        case MemoryState::ApproachingLimit:
            return "ApproachingLimit";
        case MemoryState::Critical:
            return "Critical";
    }
    return "OK";
}

namespace {

// The casts matter: std::isspace is undefined for a negative char, which bytes above 127 become
// where char is signed.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

// Invariant number format: a dot for decimals whatever the device's language says.
template <class T>
bool ParseWhole(const std::string& text, T& out, std::string& why) {
    // Parsed into a local so that out stays untouched on failure. The whole text has to be
    // consumed: "400" passes, while "400MB", "12.5", "+5" and an overflowing number are refused.
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        why = "'" + text + "' is not a whole number";
        return false;
    }
    out = v;
    return true;
}

bool ParseDecimal(const std::string& text, double& out, std::string& why) {
    double v = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // std::from_chars also accepts "inf" and "nan", which would make the later comparisons
    // meaningless, hence the finite test.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(v)) {
        why = "'" + text + "' is not a decimal number";
        return false;
    }
    out = v;
    return true;
}

std::string Fixed2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

void MemoryAdvisor::assignValues() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr) return;
    // Field order is critical heap, critical RAM, near-critical heap, near-critical RAM: "0.15,
    // 300, 0.25, 2000" sets 0.15, 300 MB, 0.25 and 2000 MB.
    const std::string values = Trim(facade->MEMORY_ADVISOR_VALUES);
    std::vector<std::string> fields;
    std::stringstream in(values);
    for (std::string part; std::getline(in, part, ',');)
        fields.push_back(Trim(part));
    // A missing field reads as empty text, which fails to parse, so a short list leaves the
    // remaining thresholds as they were.
    auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    std::string why;
    if (!ParseDecimal(field(0), criticalHeap, why)) {
        Print::Message(Print::ErrorTag, why);
        AnalyticsManager::SendErrorsEvent("memAdv criticalHeap, (" + field(0) + ")" +
                                          Print::Text(criticalHeap));
    }
    // A broken field keeps its threshold; the ones after it are still read.
    if (!ParseWhole(field(1), criticalRamMB, why)) Print::Message(Print::ErrorTag, why);
    if (!ParseDecimal(field(2), nearCriticalHeap, why)) Print::Message(Print::ErrorTag, why);
    if (!ParseWhole(field(3), nearCriticalRamMB, why)) Print::Message(Print::ErrorTag, why);
}

void MemoryAdvisor::calculateForAndroid() {
    engine::DeviceInfo& device = engine::Platform::device();
    if (sdkVer < 0) sdkVer = device.apiLevel();
    const engine::SystemMemoryInfo ram = device.systemMemory();
    const engine::RuntimeHeapInfo heap = device.runtimeHeap();
    const int64_t used = heap.usedBytes();
    // Share of the heap limit still unused: 192 MB used of 256 MB gives 0.25. An unknown limit
    // counts as nothing free, which is Critical under the default thresholds.
    const double freeShare =
        heap.maxBytes > 0 ? 1.0 - static_cast<double>(used) / static_cast<double>(heap.maxBytes)
                          : 0.0;
    avlRamMb = ram.availableBytes / (int64_t{1} << 20);
    const double ramShare = ram.totalBytes > 0
                                ? (1.0 - static_cast<double>(ram.totalBytes - ram.availableBytes) /
                                             static_cast<double>(ram.totalBytes)) *
                                      100.0
                                : 0.0;
    Print::Message(Print::MemoryTAG, "maxHeapinMB", heap.maxBytes / (int64_t{1} << 20),
                   "usedMemoryMB", used / (int64_t{1} << 20), "availableHeapPercentage",
                   Fixed2(freeShare * 100.0), "avlRamMB", avlRamMb, "avlRamGB", avlRamMb / 1024,
                   "availableRamInPercentage", Fixed2(ramShare));
    MemoryState state = MemoryState::OK;
    // The middle test asks whether free RAM could still cover the heap growing to its limit. With
    // a 512 MB limit, 100 MB used and 410 MB free, 410 is below 412, so the state is Critical
    // although the default share and RAM limits are both met.
    if (freeShare < criticalHeap || ram.availableBytes < heap.maxBytes - used ||
        avlRamMb < criticalRamMB)
        state = MemoryState::Critical;
    else if (freeShare < nearCriticalHeap || avlRamMb < nearCriticalRamMB)
        state = MemoryState::ApproachingLimit;
    // While the listener runs, memoryState still holds the previous state and avlRamMb the new
    // figure; the new state arrives as the argument, with free RAM in bytes rather than megabytes.
    if (state != memoryState && onMemoryStateChanged)
        onMemoryStateChanged(state, ram.availableBytes);
    memoryState = state;
}

MemoryAdvisor::MemoryState MemoryAdvisor::GetMemoryState(bool recalculate) {
    if (recalculate) calculateForAndroid();
    return memoryState;
}

int64_t MemoryAdvisor::AvailableRamMb() {
    calculateForAndroid();
    return avlRamMb;
}

void MemoryAdvisor::OnFirebaseValuesFetched() {
    assignValues();
    calculateForAndroid();
}

}  // namespace NorvaneMediation
