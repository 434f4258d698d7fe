// Screenshot steps of a scripted run drawn for real: the picture is what the game shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/ScenarioRunner.h"
#include "frontend/window/Offscreen.h"
#include "frontend/window/OffscreenCamera.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;

TEST(ScenarioPictures, AScreenshotStepWritesTheMenuAsAPictureThatIsNotBlank) {
    testing_support::TempFolder folder("sniper-pictures");
    const std::filesystem::path file = folder.path() / "shots" / "menu.png";
    const json scenario = {
        {"screen", {480, 270}},
        {"steps",
         {{{"do", "until"},
           {"condition", {{"interactable", "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"}}},
           {"timeout", 60}},
          {{"do", "screenshot"}, {"file", file.string()}}}}};
    frontend::ScenarioOptions options;
    // The camera comes from a factory in the options, so the run itself decides when to open it
    // and can report a failure to open as its own outcome.
    options.openCamera = frontend::OffscreenCamera::Open;
    const frontend::ScenarioOutcome out = frontend::ScenarioRunner::Run(scenario, "menu", options);
    // Exit code 2 also covers scenarios that are refused, so the message has to match as well
    // before the test is skipped. This check stands before the exit code assertion, which would
    // otherwise fail on a machine that cannot draw.
    if (out.exitCode == 2 && out.message.find("cannot take a screenshot") != std::string::npos)
        GTEST_SKIP() << out.message;
    ASSERT_EQ(out.exitCode, 0) << out.message;
    EXPECT_EQ(out.report["screenshots"], json::array({file.string()}));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(frontend::ReadPng(file.string(), w, h, rgba, error)) << error;
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 270);
    // A menu has a header, a map and buttons: many colours, not one cleared background.
    std::set<uint32_t> colours;
    // Four bytes make a pixel, and alpha is left out of the key: red 0x12, green 0x34, blue 0x56
    // becomes 0x123456. Adding 3 to the index, not subtracting it from the unsigned size, keeps an
    // empty buffer from wrapping round.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u);
}

}  // namespace
