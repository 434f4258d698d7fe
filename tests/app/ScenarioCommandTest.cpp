// `sniper run`, the retired `sniper screenshot` and `sniper play` where no window can open, as
// a user meets them on the command line.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRunner.h"

namespace {

using namespace app_testing;
using nlohmann::json;

const std::string kMenu =
    R"({"do": "until", "condition": {"interactable": "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"}, "timeout": 60})";

// No display named, whatever the test's own environment has.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY="};

bool XvfbInstalled() {
    return ::access("/usr/bin/Xvfb", X_OK) == 0;
}

// What a user gets from a file that is not a scenario: exit 2 (never an abort), the reason,
// and a report that is still JSON.
TEST(ScenarioCommand, FilesThatAreNotScenariosExitTwoWithTheReasonAndAReport) {
    TempFolder folder("sniper-run-cmd");
    struct Case {
        std::string file, bytes, says;
    };
    const std::vector<Case> cases = {
        {"latin1.json", "{\"description\": \"caf\xe9\", \"steps\": [" + kMenu + "]}",
         "ill-formed UTF-8"},
        {"huge.json", "{\"seed\": 1e999, \"steps\": [" + kMenu + "]}", "number overflow"},
        {"empty-steps.json", "{\"steps\": []}", "field 'steps': is empty"},
        {"folder", "", "is a folder, not a scenario file"},
    };
    for (const Case& c : cases) {
        const fs::path file = folder / c.file;
        if (c.file == "folder")
            fs::create_directory(file);
        else
            std::ofstream(file, std::ios::binary) << c.bytes;
        const fs::path report = folder / (c.file + ".report.json");
        const Result r = RunSniper({"run", file.string(), "--report", report.string()});
        EXPECT_EQ(r.code, 2) << c.file << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        const json written = json::parse(ReadAll(report), nullptr, false);
        ASSERT_TRUE(written.is_object()) << ReadAll(report);
        EXPECT_EQ(written["passed"], false);
        EXPECT_NE(written["error"].get<std::string>().find(c.says), std::string::npos);
    }
}

// A picture's path is relative to the working directory; with no display the run brings its
// own Xvfb server, and with neither a display nor Xvfb it cannot run (exit 2, saying so).
TEST(ScenarioCommand, ScreenshotsLandUnderTheWorkingDirectoryWithOrWithoutADisplay) {
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    TempFolder cwd("sniper-run-cwd");
    std::ofstream(cwd / "shot.json") << R"({"screen": [320, 180], "steps": [)" << kMenu
                                     << R"(, {"do": "screenshot", "file": "out/a.png"}]})";
    RunOptions options;
    options.env = kNoDisplay;
    // Mesa keeps allocations for the life of the process and rasterises on threads of its own.
    options.env.push_back("ASAN_OPTIONS=detect_leaks=0");
    options.env.push_back("LP_NUM_THREADS=0");
    options.workingDirectory = cwd.path();
    const Result r = RunSniper({"run", "shot.json", "--report", "out/report.json"}, options);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(cwd / "out/a.png"));
    EXPECT_FALSE(fs::exists(cwd / "out/out/a.png"));
    EXPECT_EQ(json::parse(ReadAll(cwd / "out/report.json"))["screenshots"],
              json::array({"out/a.png"}));

    options.env.push_back("PATH=/nonexistent");
    const Result blind = RunSniper({"run", "shot.json", "--report", "blind.json"}, options);
    EXPECT_EQ(blind.code, 2);
    EXPECT_NE(blind.err.find("cannot take a screenshot: there is no display (DISPLAY is not "
                             "set) and Xvfb is not installed"),
              std::string::npos)
        << blind.err;
    EXPECT_EQ(json::parse(ReadAll(cwd / "blind.json"))["steps"][0]["held"], true);
}

TEST(ScenarioCommand, TheOldScreenshotCommandNamesTheNewWay) {
    const Result r = RunSniper({"screenshot", "s.json", "out.png"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("screenshot is a step of `sniper run`"), std::string::npos) << r.err;
}

// Asked for a window that cannot open, the program plays nothing on the player's save; plain
// `sniper` falls back to the bot and says why.
TEST(ScenarioCommand, PlayWithoutADisplay) {
    TempFolder data("sniper-no-window");
    RunOptions options;
    options.env = kNoDisplay;
    const Result window =
        RunSniper({"--data-dir", (data / "save").string(), "play", "--window"}, options);
    EXPECT_EQ(window.code, 2);
    EXPECT_NE(window.err.find("cannot play in a window: no display"), std::string::npos)
        << window.err;
    EXPECT_FALSE(fs::exists(data / "save")) << "the data folder was touched";

    Program plain({"--data-dir", (data / "plain").string()}, options);
    ASSERT_TRUE(plain.WaitForOutput("headless play, data in")) << plain.err();
    plain.Signal(SIGINT);
    plain.Wait();
    EXPECT_NE(plain.out().find("sniper: no display (DISPLAY and WAYLAND_DISPLAY are not set), so "
                               "the bot plays headless\nsniper: headless play, data in"),
              std::string::npos)
        << plain.out();
}

}  // namespace
