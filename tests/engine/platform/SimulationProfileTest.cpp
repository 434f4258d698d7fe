/*
 * Loads simulated device profiles from a fixture, from the built-in default and from deliberately
 * bad JSON, and checks the values or errors that result. LoadSimulationProfile takes a path and
 * SimulationProfile::Parse takes JSON already in memory; both return nothing on failure and
 * describe the problem in the caller's ContentErrors. Values that change during a run are time
 * scripts, read with At(time, fallback), where the fallback holds until the first entry is due.
 * The last test uses the process-wide list of content validators and so clears it before and
 * after.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentCheck.h"
#include "engine/content/ContentValidators.h"
#include "engine/platform/SimulationProfile.h"
#include "tests/engine/platform/PlatformTestSupport.h"

using engine::LoadSimulationProfile;
using engine::NetworkReachability;
using engine::SimulationProfile;
using engine::content::ContentErrors;

namespace {

// Bytes in a mebibyte, 1048576. The 64-bit type matters: 3072 * MB is 3221225472, too large for a
// 32-bit int.
constexpr int64_t MB = int64_t{1} << 20;

TEST(SimulationProfiles, TheFixtureReadsIntoTheDeviceAndKeepsTheSdkSectionsRaw) {
    ContentErrors errors;
    auto p =
        LoadSimulationProfile(platform_test::FixtureProfile("flaky-network.json").string(), errors);
    // Stops the test here on failure, since the lines below dereference p.
    ASSERT_TRUE(p) << errors.ToString();
    const auto& d = p->device;
    EXPECT_EQ(d.model, "Fixture Phone");
    EXPECT_EQ(d.apiLevel, 30);
    EXPECT_FALSE(d.memoryFromSystem);
    EXPECT_EQ(d.totalMemoryBytes, 3072 * MB);
    // A script steps rather than blends: at 19.9 the starting 1500 MB still holds, and at exactly
    // 20.0 the entry for that moment already counts.
    EXPECT_EQ(d.availableMemory.At(19.9, d.availableMemoryBytes), 1500 * MB);
    EXPECT_EQ(d.availableMemory.At(20.0, d.availableMemoryBytes), 350 * MB);
    EXPECT_EQ(d.heapMaxBytes, 512 * MB);
    EXPECT_EQ(d.heapUsedBytes, 256 * MB);
    ASSERT_TRUE(d.screen);
    EXPECT_EQ(d.screen->width, 2400);
    ASSERT_TRUE(d.screen->safeArea);
    // The right edge of the safe area lies 80 short of the screen width of 2400.
    EXPECT_EQ(d.screen->safeArea->xMax(), 2320.0f);
    EXPECT_EQ(d.reachability.At(25.0, d.initialReachability),
              NetworkReachability::ReachableViaCarrierDataNetwork);
    // The script gives an empty value here although 60.0 is passed as the fallback. An entry
    // without a value is therefore different from having no entry yet.
    EXPECT_EQ(d.ping.At(8.5, 60.0), std::nullopt);
    EXPECT_EQ(d.lowMemoryWarnings, std::vector<double>{21.5});
    ASSERT_EQ(d.pauses.size(), 1u);
    EXPECT_EQ(d.pauses[0].seconds, 2.0);
    EXPECT_EQ(d.preferences.at("IABTCF_TCString"), "CPfixture");

    EXPECT_TRUE(p->hasSection("ads"));
    // The same number is checked twice, once in the raw JSON section and once in the typed
    // settings parsed from it, so the two views can't drift apart.
    EXPECT_EQ(p->section("ads")["network"]["interstitial"]["fill"], 0.8);
    EXPECT_DOUBLE_EQ(p->sdk.ads.network.interstitial.fillChance, 0.8);
    EXPECT_EQ(p->section("review")["launch"], "succeeds");
    EXPECT_FALSE(p->hasSection("consent"));
    // Asking for an absent section yields a null JSON value instead of failing, so hasSection is
    // not needed before each read.
    EXPECT_TRUE(p->section("consent").is_null());
    EXPECT_NE(p->source.find("flaky-network.json"), std::string::npos);
}

TEST(SimulationProfiles, WithoutAProfileTheBuiltInOneServes) {
    ContentErrors errors;
    auto p = LoadSimulationProfile("", errors);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->source, "built-in");
    EXPECT_TRUE(p->device.memoryFromSystem);
    EXPECT_EQ(p->device.heapMaxBytes, 512 * MB);
    EXPECT_EQ(p->device.initialReachability, NetworkReachability::ReachableViaLocalAreaNetwork);
    // With an empty script, At keeps returning the fallback, so the initial reachability lasts for
    // the whole run.
    EXPECT_TRUE(p->device.reachability.empty());
    EXPECT_FALSE(p->device.screen) << "the front end decides the screen";
    for (auto name : SimulationProfile::SdkSections())
        EXPECT_FALSE(p->hasSection(name)) << name;
}

TEST(SimulationProfiles, TimeScriptsStepAtTheirMomentsOnAFrameClock) {
    engine::TimeScript<int> s;
    // Entries are in time order, and two share the moment 2.0 to test which one wins.
    s.entries = {{1.0, 10}, {2.0, 20}, {2.0, 21}};
    EXPECT_EQ(s.At(0.0, 0), 0);
    double t = 0;
    for (int i = 0; i < 60; ++i)
        t += 1.0 / 60.0;  // a hair under 1
    EXPECT_EQ(s.At(t, 0), 10) << "sixty frames reach the one-second entry";
    // At has to accept a time slightly before an entry, because summed frame times fall short of
    // the whole second. The margin must stay below a millisecond: the next check, at 1.999, may
    // not reach the entry at 2.0 yet.
    EXPECT_EQ(s.At(1.999, 0), 10);
    EXPECT_EQ(s.At(2.0, 0), 21) << "the later of two entries at one moment wins";
    EXPECT_EQ(s.At(1e9, 0), 21);
}

TEST(SimulationProfiles, InvalidProfilesNameTheFileThePathAndTheReason) {
    // The path must match exactly, while the reason is a fragment that may occur anywhere in the
    // reported text.
    struct Case {
        const char* json;
        const char* path;
        const char* reason;
    };
    // Paths start at $ for the root and count array items from zero. Several cases break a rule
    // between two values: a pause at 10 lasting 5 seconds ends at 15, so one at 12 starts too
    // early, and a safe area 200 wide doesn't fit a screen 100 wide. Such errors point at the
    // later or dependent value, as with usedMB 300 against maxMB 256.
    const Case cases[] = {
        {R"([1, 2])", "$", "wrong type: expected an object, found array"},
        {R"({"devise": {}})", "$.devise", "unknown field"},
        {R"({"device": {"apiLevel": "33"}})", "$.device.apiLevel", "wrong type"},
        {R"({"device": {"apiLevel": 0}})", "$.device.apiLevel", "value out of range"},
        {R"({"device": {"memory": {"availableMB": 100}}})", "$.device.memory.totalMB",
         "missing field"},
        {R"({"device": {"memory": {"totalMB": 1000, "availableMB": 2000}}})",
         "$.device.memory.availableMB", "value out of range"},
        {R"({"device": {"memory": {"totalMB": 1000, "availableMB": 500, "script": [{"at": 5, "availableMB": 1200}]}}})",
         "$.device.memory.script[0].availableMB", "value out of range"},
        {R"({"device": {"heap": {"maxMB": 256, "usedMB": 300}}})", "$.device.heap.usedMB",
         "value out of range"},
        {R"({"device": {"reachability": [{"at": 10, "reachable": false}, {"at": 5, "reachable": true}]}})",
         "$.device.reachability[1].at", "out of time order"},
        {R"({"device": {"reachability": [{"at": 10}]}})", "$.device.reachability[0].reachable",
         "missing field"},
        {R"({"device": {"reachability": [{"at": 1, "reachable": true, "via": "5g"}]}})",
         "$.device.reachability[0].via", "unknown value \"5g\""},
        {R"({"device": {"reachability": "sometimes"}})", "$.device.reachability", "wrong type"},
        {R"({"device": {"reachability": [{"at": -1, "reachable": true}]}})",
         "$.device.reachability[0].at", "value out of range"},
        {R"({"device": {"ping": {"script": [{"at": 1}]}}})", "$.device.ping.script[0]",
         "roundTripMs"},
        {R"({"device": {"screen": {"width": 100, "height": 100, "safeArea": [0, 0, 200, 100]}}})",
         "$.device.screen.safeArea", "outside"},
        {R"({"device": {"pauses": [{"at": 10, "seconds": 5}, {"at": 12, "seconds": 1}]}})",
         "$.device.pauses[1].at", "before the previous pause ends"},
        {R"({"device": {"lowMemoryWarnings": [5, "later"]}})", "$.device.lowMemoryWarnings[1]",
         "wrong type"},
        {R"({"device": {"preferences": {"IABTCF_PurposeConsents": [1, 1]}}})",
         "$.device.preferences.IABTCF_PurposeConsents", "wrong type"},
        {R"({"device": {"deviceId": ""}})", "$.device.deviceId", "empty"},
        {R"({"ads": [1]})", "$.ads", "expected an object"},
        // A misspelt answer of the review flow would otherwise play the default unseen.
        {R"({"review": {"outcom": "completed"}})", "$.review.outcom", "unknown field"},
    };
    for (const Case& c : cases) {
        // Adds the JSON to any failure message, as the cases all fail on the same source lines.
        SCOPED_TRACE(c.json);
        ContentErrors errors;
        // The file name is just a label for the errors here; nothing is read from disk. The text
        // itself must be well-formed JSON, or json::parse would throw before Parse is reached.
        auto p =
            SimulationProfile::Parse(nlohmann::json::parse(c.json), "profiles/bad.json", errors);
        EXPECT_FALSE(p);
        ASSERT_FALSE(errors.ok());
        // Checks the first error alone, so a profile may report further ones.
        const auto& e = errors.all()[0];
        EXPECT_EQ(e.file, "profiles/bad.json");
        EXPECT_EQ(e.path, c.path) << errors.ToString();
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
    }
}

TEST(SimulationProfiles, AMissingOrBrokenFileIsAnErrorNotADefault) {
    platform_test::TempFolder dir;
    ContentErrors missing;
    EXPECT_FALSE(LoadSimulationProfile((dir / "nope.json").string(), missing));
    EXPECT_NE(missing.ToString().find("nope.json"), std::string::npos);

    std::FILE* f = std::fopen((dir / "broken.json").c_str(), "w");
    std::fputs("{\"device\": {\n  \"apiLevel\": 33,,\n}}", f);
    std::fclose(f);
    ContentErrors broken;
    EXPECT_FALSE(LoadSimulationProfile((dir / "broken.json").string(), broken));
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken.all()[0].reason.find("line 2"), std::string::npos) << broken.ToString();
}

TEST(SimulationProfiles, ContentCheckValidatesTheProfilesFolder) {
    // Validators left registered by another test would run as well and change the count below, and
    // the one added here must not leak into later tests.
    engine::content::ContentValidators::Clear();
    engine::RegisterSimulationProfileValidator();
    auto report =
        engine::content::CheckContentFolder(std::filesystem::path(SNIPER_FIXTURES_DIR) / "content");
    engine::content::ContentValidators::Clear();
    EXPECT_EQ(report.validated, 1) << "the profile fixture";
    // Other files of the content folder may have errors; just those whose path contains /profiles/
    // fail this test.
    for (const auto& e : report.errors.all())
        EXPECT_EQ(e.file.find("/profiles/"), std::string::npos) << e.message();
}

}  // namespace
