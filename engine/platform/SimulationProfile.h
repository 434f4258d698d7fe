#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "engine/math/Rect.h"
#include "engine/platform/Network.h"
#include "engine/platform/SdkProfiles.h"
#include "engine/platform/TimeScript.h"

namespace engine {

// The simulated device of a run (docs/simulation-profile.md has the file format). Memory
// figures are bytes; times are seconds of unscaled time since the run started.
struct DeviceProfile {
    std::string model = "Desktop";
    int apiLevel = 33;
    std::string deviceId;  // empty: the data folder's own identifier
    // The local date and time the device's clock starts at (DeviceClock seconds); unset: the
    // fixed default for headless runs, the machine's clock for a window.
    std::optional<int64_t> dateTime;

    // System memory: this machine's own figures unless the profile gives them.
    bool memoryFromSystem = true;
    int64_t totalMemoryBytes = 0;
    int64_t availableMemoryBytes = 0;
    TimeScript<int64_t> availableMemory;

    // The simulated managed heap. Total 0: derived from used (used + 32 MiB, at most max).
    int64_t heapMaxBytes = int64_t{512} << 20;
    int64_t heapUsedBytes = int64_t{96} << 20;
    int64_t heapTotalBytes = 0;
    TimeScript<int64_t> heapUsed;

    struct ScreenProfile {
        int width = 1280;
        int height = 720;
        float dpi = 160.0f;
        std::optional<Rect> safeArea;  // default: the whole screen
    };
    std::optional<ScreenProfile> screen;  // unset: the front end decides

    NetworkReachability initialReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    TimeScript<NetworkReachability> reachability;

    double pingMs = 40.0;
    TimeScript<std::optional<double>> ping;  // nullopt: no answer

    std::vector<double> lowMemoryWarnings;
    struct Pause {
        double at;
        double seconds;
    };
    std::vector<Pause> pauses;

    // Application preferences: strings, numbers or booleans as authored.
    std::map<std::string, nlohmann::json, std::less<>> preferences;
};

// One simulation profile: the "device" section read into DeviceProfile, and the SDK sections
// kept as raw JSON for the SDK simulators to read ("ads", "consent", "remoteConfig",
// "notifications", "review").
class SimulationProfile {
public:
    // The profile of a run given no --profile.
    static SimulationProfile BuiltIn();
    // Reads and validates; nothing (with every problem in `errors`) when the profile is invalid.
    static std::optional<SimulationProfile> Parse(const nlohmann::json& doc,
                                                  const std::string& file,
                                                  content::ContentErrors& errors);
    static std::optional<SimulationProfile> Load(const std::filesystem::path& file,
                                                 content::ContentErrors& errors);
    // Validation alone, for `sniper content check`.
    static void Validate(const content::JsonReader& root);

    static const std::vector<std::string_view>& SdkSections();

    DeviceProfile device;
    SdkProfiles sdk;  // the consent, remote-configuration and notification sections, typed
    std::string description;
    std::string source = "built-in";  // the file it came from

    // An SDK section; null JSON when the profile has none.
    const nlohmann::json& section(std::string_view name) const;
    bool hasSection(std::string_view name) const { return sections_.find(name) != sections_.end(); }

private:
    static SimulationProfile Read(const content::JsonReader& root);
    std::map<std::string, nlohmann::json, std::less<>> sections_;
};

// The profile of this run: `option` is the --profile value (empty: the built-in profile).
// Nothing when the file is missing or invalid; `errors` then name the file, path and reason.
std::optional<SimulationProfile> LoadSimulationProfile(const std::string& option,
                                                       content::ContentErrors& errors);

// Makes `sniper content check` validate profiles/*.json of the content folder.
void RegisterSimulationProfileValidator();

}  // namespace engine
