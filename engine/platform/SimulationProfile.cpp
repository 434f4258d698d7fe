/*
 * Turns the JSON description of a simulated device into a SimulationProfile and checks it on the
 * way. LoadSimulationProfile takes the built-in profile or goes through Load and Parse to Read,
 * which hands the device object to the section readers and keeps the SDK sections as raw JSON too.
 * A problem does not abort the whole read: it goes into the ContentErrors behind the JsonReader,
 * so Read can return a partly filled profile, and Parse decides by the error count whether it may
 * be used. Validate runs the same Read, so a content check applies the same rules as a run.
 */
#include "engine/platform/SimulationProfile.h"

#include <cmath>
#include <sstream>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentValidators.h"
#include "engine/platform/DeviceClock.h"

namespace engine {

using content::ContentErrors;
using content::JsonReader;

namespace {

constexpr float kMaxMB = 16.0f * 1024 * 1024;  // 16 TiB: anything above is a typo
// About 115 days; bounds script times as well as pause starts and lengths.
constexpr float kMaxSeconds = 1.0e7f;

// Widens to double before multiplying so the product is not rounded to float precision, then
// rounds to the nearest byte: 0.3 MB gives 314573. The largest accepted figure, kMaxMB, comes to
// 2^44 bytes, well inside int64_t.
int64_t Bytes(float mb) {
    return std::llround(static_cast<double>(mb) * 1048576.0);
}

// Formats through a stream because its default form drops trailing zeros: 2.5 prints as "2.5" in a
// message, where std::to_string would give "2.500000".
std::string Number(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// Reports the wrong type itself, so a caller only has to return or skip the entry when this is
// false.
bool RequireObject(const JsonReader& r) {
    if (r.isObject()) return true;
    r.Error(std::string("wrong type: expected an object, found ") + r.json().type_name());
    return false;
}

// The range applies to an authored value only; the fallback is returned unchecked, so the caller
// must pass one that fits, as ReadHeap does by capping its default at the heap's maximum.
float OptRange(const JsonReader& r, std::string_view key, float fallback, float lo, float hi) {
    return r.Has(key) ? r.Float(key, lo, hi) : fallback;
}

// Reads an array of {"at": seconds, ...} entries in time order; `entry` reads the rest of each.
template <class T, class ReadValue>
void ReadScript(const JsonReader& parent, std::string_view key, TimeScript<T>& script,
                std::initializer_list<std::string_view> fields, ReadValue readValue) {
    // Holds the latest time seen, not the last entry's: with times 5, 3, 4 both 3 and 4 are
    // reported against 5. Equal times pass, and TimeScript::At then gives the later entry's value.
    double previous = 0.0;
    parent.ForEach(
        key,
        [&](const JsonReader& e, size_t) {
            if (!RequireObject(e)) return;
            e.OnlyFields(fields);
            const double at = e.Float("at", 0.0f, kMaxSeconds);
            if (at < previous)
                e.ErrorAt("at",
                          "out of time order: " + Number(at) + " comes after " + Number(previous));
            previous = std::max(previous, at);
            // An entry out of order is stored all the same; the error already recorded makes Parse
            // drop the whole profile.
            script.entries.push_back({at, readValue(e)});
        },
        /*optional=*/true);
}

void ReadMemory(const JsonReader& m, DeviceProfile& d) {
    if (!RequireObject(m)) return;
    m.OnlyFields({"totalMB", "availableMB", "script"});
    // Set as soon as the section is an object, so the profile's figures replace the machine's own.
    d.memoryFromSystem = false;
    const float total = m.Float("totalMB", 1.0f, kMaxMB);
    d.totalMemoryBytes = Bytes(total);
    // The total just read is the upper bound here and for each script entry, so available memory
    // cannot be authored above it.
    const float available = m.Float("availableMB", 0.0f, total);
    d.availableMemoryBytes = Bytes(available);
    ReadScript(m, "script", d.availableMemory, {"at", "availableMB"},
               [&](const JsonReader& e) { return Bytes(e.Float("availableMB", 0.0f, total)); });
}

void ReadHeap(const JsonReader& h, DeviceProfile& d) {
    if (!RequireObject(h)) return;
    h.OnlyFields({"maxMB", "usedMB", "totalMB", "script"});
    const float max = OptRange(h, "maxMB", 512.0f, 1.0f, kMaxMB);
    // The default shrinks with a small heap: with maxMB 64 and no usedMB, used becomes 64 rather
    // than 96, which would exceed the maximum.
    const float used = OptRange(h, "usedMB", std::min(96.0f, max), 0.0f, max);
    d.heapMaxBytes = Bytes(max);
    d.heapUsedBytes = Bytes(used);
    // Left at 0 when absent, which DeviceProfile defines as a total derived from the used figure.
    // An authored total has to lie between used and max.
    if (h.Has("totalMB")) d.heapTotalBytes = Bytes(h.Float("totalMB", used, max));
    ReadScript(h, "script", d.heapUsed, {"at", "usedMB"},
               [&](const JsonReader& e) { return Bytes(e.Float("usedMB", 0.0f, max)); });
}

void ReadScreen(const JsonReader& s, DeviceProfile& d) {
    if (!RequireObject(s)) return;
    s.OnlyFields({"width", "height", "dpi", "safeArea"});
    // Filled locally and assigned at the end, so device.screen stays unset unless the section is
    // an object.
    DeviceProfile::ScreenProfile screen;
    screen.width = s.Int("width", 1, 16384);
    screen.height = s.Int("height", 1, 16384);
    screen.dpi = OptRange(s, "dpi", 160.0f, 1.0f, 2000.0f);
    if (s.Has("safeArea")) {
        const JsonReader a = s.Child("safeArea");
        Rect r;
        if (a.isArray() && a.json().size() == 4) {
            r = Rect(a.Element(0).AsFloat(), a.Element(1).AsFloat(), a.Element(2).AsFloat(),
                     a.Element(3).AsFloat());
        } else if (a.isObject()) {
            a.OnlyFields({"x", "y", "width", "height"});
            r = Rect(a.Float("x"), a.Float("y"), a.Float("width"), a.Float("height"));
        } else {
            a.Error(
                "wrong type: expected [x, y, width, height] or {\"x\", \"y\", \"width\", "
                "\"height\"}");
        }
        // The elements are read without ranges, so the fit is checked here as a whole. On a screen
        // 1080 wide, x 40 with width 1060 ends at 1100 and is reported.
        if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 ||
            r.xMax() > static_cast<float>(screen.width) ||
            r.yMax() > static_cast<float>(screen.height))
            a.Error("value out of range: the safe area reaches outside the " +
                    std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen");
        screen.safeArea = r;
    }
    d.screen = screen;
}

NetworkReachability ReadReachable(const JsonReader& e) {
    const bool reachable = e.Bool("reachable");
    // Read before the reachable test so that a bad "via" is reported even on an entry that is not
    // reachable. Without "via" a reachable entry counts as wifi.
    const int via = e.Has("via") ? e.EnumIndex("via", {"wifi", "carrier"}) : 0;
    if (!reachable) return NetworkReachability::NotReachable;
    return via == 1 ? NetworkReachability::ReachableViaCarrierDataNetwork
                    : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void ReadPing(const JsonReader& p, DeviceProfile& d) {
    if (!RequireObject(p)) return;
    p.OnlyFields({"roundTripMs", "script"});
    d.pingMs = OptRange(p, "roundTripMs", 40.0f, 0.0f, 600000.0f);
    // The lambda names its return type because its branches return a number and nullopt, which
    // could not be deduced as one type. An authored round trip wins over "lost"; nullopt stands
    // for no answer.
    ReadScript(p, "script", d.ping, {"at", "roundTripMs", "lost"},
               [](const JsonReader& e) -> std::optional<double> {
                   if (e.Has("roundTripMs")) return e.Float("roundTripMs", 0.0f, 600000.0f);
                   if (e.OptBool("lost", false)) return std::nullopt;
                   e.Error("missing field: expected \"roundTripMs\" or \"lost\": true");
                   return std::nullopt;
               });
}

void ReadDevice(const JsonReader& d, DeviceProfile& device) {
    if (!RequireObject(d)) return;
    d.OnlyFields({"model", "apiLevel", "deviceId", "dateTime", "memory", "heap", "screen",
                  "reachability", "ping", "lowMemoryWarnings", "pauses", "preferences"});
    // Passing the current value as the fallback keeps the struct's default when the field is
    // absent.
    device.model = d.OptString("model", device.model);
    if (d.Has("apiLevel")) device.apiLevel = d.Int("apiLevel", 1, 1000);
    if (d.Has("deviceId")) {
        device.deviceId = d.String("deviceId");
        // Tests the type first, so a value that is not a string is not also reported as an empty
        // identifier.
        if (d.json()["deviceId"].is_string() && device.deviceId.empty())
            d.ErrorAt("deviceId", "value out of range: an empty identifier");
    }
    if (d.Has("dateTime")) {
        const std::string text = d.String("dateTime");
        if (d.json()["dateTime"].is_string()) {
            device.dateTime = DeviceClock::Parse(text);
            if (!device.dateTime)
                d.ErrorAt("dateTime",
                          "not a local date and time \"YYYY-MM-DD HH:MM:SS\": \"" + text + "\"");
        }
    }
    if (d.Has("memory")) ReadMemory(d.Child("memory"), device);
    if (d.Has("heap")) ReadHeap(d.Child("heap"), device);
    if (d.Has("screen")) ReadScreen(d.Child("screen"), device);

    if (d.Has("reachability")) {
        const JsonReader r = d.Child("reachability");
        // A plain true needs no action, since the default is already reachable over the local
        // network; false changes the starting state and a list fills the script.
        if (r.json().is_boolean()) {
            if (!r.json().get<bool>())
                device.initialReachability = NetworkReachability::NotReachable;
        } else if (r.isArray()) {
            // Takes the parent reader, not r, because ReadScript looks the key up itself.
            ReadScript(d, "reachability", device.reachability, {"at", "reachable", "via"},
                       ReadReachable);
        } else {
            r.Error(std::string("wrong type: expected true, false or a list of {\"at\", "
                                "\"reachable\"}, found ") +
                    r.json().type_name());
        }
    }
    if (d.Has("ping")) ReadPing(d.Child("ping"), device);

    // These entries are bare numbers, not objects with "at", so ReadScript cannot read them and
    // the order check is repeated here.
    double previous = 0.0;
    d.ForEach(
        "lowMemoryWarnings",
        [&](const JsonReader& e, size_t) {
            const double at = e.AsFloat();
            if (at < previous || at < 0)
                e.Error("out of time order: " + Number(at) + " comes after " + Number(previous));
            previous = std::max(previous, at);
            device.lowMemoryWarnings.push_back(at);
        },
        /*optional=*/true);

    // End of the latest pause so far, so that pauses cannot overlap. After one at 10 lasting 5
    // seconds, a start at 12 is reported while a start at 15 is accepted.
    double pausedUntil = 0.0;
    d.ForEach(
        "pauses",
        [&](const JsonReader& e, size_t) {
            if (!RequireObject(e)) return;
            e.OnlyFields({"at", "seconds"});
            const double at = e.Float("at", 0.0f, kMaxSeconds);
            const double seconds = e.Float("seconds", 0.001f, kMaxSeconds);
            if (at < pausedUntil)
                e.ErrorAt("at", "out of time order: starts at " + Number(at) +
                                    ", before the previous pause ends at " + Number(pausedUntil));
            pausedUntil = std::max(pausedUntil, at + seconds);
            device.pauses.push_back({at, seconds});
        },
        /*optional=*/true);

    if (d.Has("preferences")) {
        const JsonReader p = d.Child("preferences");
        if (RequireObject(p)) {
            // Walks the raw JSON because the keys are the application's own and there is no fixed
            // field list to check. Null, arrays and objects are refused; other values keep their
            // JSON type.
            for (auto it = p.json().begin(); it != p.json().end(); ++it) {
                if (it->is_string() || it->is_number() || it->is_boolean())
                    device.preferences.emplace(it.key(), *it);
                else
                    p.ErrorAt(
                        it.key(),
                        std::string("wrong type: expected a string, number or boolean, found ") +
                            it->type_name());
            }
        }
    }
}

}  // namespace

const std::vector<std::string_view>& SimulationProfile::SdkSections() {
    // Views of string literals, so they stay valid for the whole run.
    static const std::vector<std::string_view> names = {"ads", "consent", "remoteConfig",
                                                        "notifications", "review"};
    return names;
}

SimulationProfile SimulationProfile::BuiltIn() {
    return SimulationProfile();
}

SimulationProfile SimulationProfile::Read(const JsonReader& root) {
    SimulationProfile profile;
    if (!RequireObject(root)) return profile;
    // Repeats the names in SdkSections; a new SDK section has to be added to both lists.
    root.OnlyFields(
        {"description", "device", "ads", "consent", "remoteConfig", "notifications", "review"});
    profile.description = root.OptString("description", "");
    if (root.Has("device")) ReadDevice(root.Child("device"), profile.device);
    ReadSdkProfiles(root, profile.sdk);
    for (std::string_view name : SdkSections()) {
        if (!root.Has(name)) continue;
        const JsonReader s = root.Child(name);
        // Skips just this section, so the ones after it are still checked.
        if (!RequireObject(s)) continue;
        profile.sections_.emplace(std::string(name), s.json());
    }
    return profile;
}

void SimulationProfile::Validate(const JsonReader& root) {
    Read(root);
}

std::optional<SimulationProfile> SimulationProfile::Parse(const nlohmann::json& doc,
                                                          const std::string& file,
                                                          ContentErrors& errors) {
    // The collector may already hold problems from other files, so only growth during this read
    // makes the profile invalid.
    const size_t before = errors.size();
    SimulationProfile profile = Read(JsonReader(doc, errors, file));
    if (errors.size() != before) return std::nullopt;
    profile.source = file;
    return profile;
}

std::optional<SimulationProfile> SimulationProfile::Load(const std::filesystem::path& file,
                                                         ContentErrors& errors) {
    auto doc = content::ReadJsonFile(file, errors);
    if (!doc) return std::nullopt;
    return Parse(*doc, file.string(), errors);
}

const nlohmann::json& SimulationProfile::section(std::string_view name) const {
    // Static because the function returns a reference, which has to outlive the call when the
    // section is absent.
    static const nlohmann::json none;
    auto it = sections_.find(name);
    return it == sections_.end() ? none : it->second;
}

std::optional<SimulationProfile> LoadSimulationProfile(const std::string& option,
                                                       ContentErrors& errors) {
    // An empty option touches no file and leaves errors as they were.
    if (option.empty()) return SimulationProfile::BuiltIn();
    return SimulationProfile::Load(option, errors);
}

void RegisterSimulationProfileValidator() {
    content::ContentValidators::Register("profiles/", &SimulationProfile::Validate);
}

}  // namespace engine
