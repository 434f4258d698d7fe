/*
 * Plays JSON scenarios through ScenarioRunner and checks what comes back: the exit code, the
 * message and the JSON report. Scenarios built in code go through RunSteps or straight to Run,
 * while those on disk go through RunFile. Tests that take pictures pass in a FakeCamera, which
 * logs its calls to a vector owned by the test, and they switch the process's working directory
 * for the length of the run because the picture names are relative. Exit code 0 means the steps
 * held, 1 that a step failed, and 2 that the scenario could not be run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/ScenarioRunner.h"
#include "tests/support/TempFolder.h"

using frontend::ScenarioOutcome;
using frontend::ScenarioRunner;
using nlohmann::json;

namespace {

// The macro must be defined by the build as a string literal. The format's document and the
// shipped scenarios are found under this root, whatever the working directory is.
const std::string kRoot = SNIPER_SOURCE_DIR;
// Used as step 0 wherever a test needs the main menu, which is why the step under test is so often
// step 1 in the expected messages. The timeout is in seconds.
const json kToMenu = {
    {"do", "until"},
    {"condition", {{"interactable", "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"}}},
    {"timeout", 60}};

// Stands in for the window's renderer: writes a few bytes where the picture would go.
class FakeCamera final : public frontend::ScenarioCamera {
public:
    // The vector is borrowed, not owned, so it has to outlive the run that uses the camera.
    explicit FakeCamera(std::vector<std::string>* shots) : shots_(shots) {}
    // A relative name is written under the current working directory, so the caller has to switch
    // folders before the run if the picture should not land elsewhere.
    bool Shoot(const std::filesystem::path& file, bool overlay, std::string&) override {
        std::ofstream(file) << "picture";
        shots_->push_back(file.string());
        // The marker follows its file name, so the order of entries shows which picture had the
        // overlay. Code that treats entries as files has to pass over it.
        if (overlay) shots_->push_back("(overlay)");
        return true;
    }

private:
    std::vector<std::string>* shots_;
};

// The lambda copies the pointer, not the vector, so cameras opened through these options append to
// the same list, in call order.
frontend::ScenarioOptions WithCamera(std::vector<std::string>* shots) {
    frontend::ScenarioOptions options;
    options.openCamera = [shots](std::string&) -> std::unique_ptr<frontend::ScenarioCamera> {
        return std::make_unique<FakeCamera>(shots);
    };
    return options;
}

// Top-level fields such as seed and store come in through extra, and a "steps" entry there would
// be overwritten. With the default options there is no camera, so a screenshot step ends the run
// with exit code 2.
ScenarioOutcome RunSteps(json steps, json extra = json::object(),
                         const frontend::ScenarioOptions& options = {}) {
    json s = extra;
    s["steps"] = std::move(steps);
    return ScenarioRunner::Run(s, "test.json", options);
}

// A file that cannot be opened gives an empty string, not an error, so callers need their own
// check that something was read.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every example of the format's document runs, with the exit code written above it.
TEST(ScenarioRunner, TheDocumentsExamplesRunAsTheySay) {
    const std::string doc = ReadAll(kRoot + "/docs/scenarios.md");
    // (No std::regex: GCC 12 warns inside it under the sanitizer presets.)
    int examples = 0;
    // An example is found by this marker followed by one digit, then the next JSON fence after it.
    // Prose may stand between the two.
    const std::string mark = "<!-- exit ";
    const std::string open = "```json\n";
    // Searching again from at + 1 steps past the marker just handled; starting at the same
    // position would find it for ever.
    for (size_t at = doc.find(mark); at != std::string::npos; at = doc.find(mark, at + 1)) {
        ++examples;
        // Reads a single character, so "<!-- exit 2" gives '2' - '0' = 2. A code of two digits
        // would be cut to its first.
        const int expected = doc[at + mark.size()] - '0';
        const size_t begin = doc.find(open, at);
        ASSERT_NE(begin, std::string::npos);
        // The search starts after the opening fence, since that fence begins with the same three
        // backticks and would be found as its own end.
        const size_t end = doc.find("```", begin + open.size());
        ASSERT_NE(end, std::string::npos);
        // The opening fence is 8 characters long, newline included. With begin at 100 and end at
        // 150, the text starts at 108 and is 150 - 100 - 8 = 42 characters long.
        const std::string text = doc.substr(begin + open.size(), end - begin - open.size());
        // Pictures land in a folder of their own, as a user's would in the working directory.
        testing_support::TempFolder cwd("sniper-doc-example");
        const std::filesystem::path was = std::filesystem::current_path();
        std::filesystem::current_path(cwd.path());
        std::vector<std::string> shots;
        const ScenarioOutcome out =
            ScenarioRunner::Run(json::parse(text), "example", WithCamera(&shots));
        // The old directory comes back before the checks and before the temporary folder object is
        // destroyed at the end of this pass, so the process is not left standing in it.
        std::filesystem::current_path(was);
        EXPECT_EQ(out.exitCode, expected) << text << "\n" << out.message;
        for (const std::string& shot : shots)
            if (shot != "(overlay)") {
                // The names are joined to the folder because the working directory has already
                // been changed back.
                EXPECT_TRUE(std::filesystem::exists(cwd.path() / shot)) << shot;
            }
    }
    // Without a lower bound, an unreadable document or a changed marker would give no passes
    // through the loop and a test that succeeds having checked nothing.
    EXPECT_GE(examples, 6);
}

// Each step kind that does its job, and a snapshot of what came of them.
TEST(ScenarioRunner, StepsThatHoldAndWhatASnapshotRecords) {
    // The first snapshot is taken at the menu and the second after the other steps, so the
    // differences between them show what those steps did. The store entry "Probe" is set up only
    // to see it come back in a snapshot.
    const ScenarioOutcome out = RunSteps(
        {kToMenu,
         {{"do", "snapshot"}, {"name", "first"}},
         {{"do", "frames"}, {"count", 3}},
         {{"do", "seconds"}, {"seconds", 0.5}},
         {{"do", "look"}, {"x", 1.0}, {"y", -1.0}, {"frames", 2}},
         {{"do", "pause"}},
         {{"do", "resume"}},
         {{"do", "offline"}},
         {{"do", "expect"}, {"condition", {{"session", "online"}, {"equals", false}}}},
         {{"do", "online"}},
         {{"do", "expect"},
          {"condition",
           {{"text", "MainMenuCanvas/MainMenu/MissionScreen/MissionNumber"},
            {"contains", "MISSION"}}}},
         {{"do", "expect"}, {"condition", {{"scene", "Splash"}, {"not", true}}}},
         {{"do", "snapshot"}, {"name", "second"}}},
        {{"seed", 4}, {"store", {{{"key", "Probe"}, {"type", "string"}, {"value", "x"}}}}});
    ASSERT_EQ(out.exitCode, 0) << out.message;
    const json& snaps = out.report["snapshots"];
    // An assertion, not an expectation, because reading past the end of a const JSON array is
    // undefined behaviour.
    ASSERT_EQ(snaps.size(), 2u);
    const json& first = snaps[0];
    const json& second = snaps[1];
    EXPECT_EQ(first["scenes"], json::array({"MainMenu"}));
    EXPECT_EQ(first["store"]["Probe"], "x");
    EXPECT_EQ(first["session"]["level"], 1);
    // Stays false both when the button is missing from the list and when it is listed but not
    // interactable, so one check covers both.
    bool sawPlay = false;
    for (const json& w : first["ui"])
        if (w["path"] == "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay")
            sawPlay = w["interactable"] == true;
    EXPECT_TRUE(sawPlay) << first["ui"].dump();
    // 3 frames, 30 frames of half a second, 2 of looking, one each for the four switches.
    EXPECT_EQ(second["frame"].get<int>() - first["frame"].get<int>(), 3 + 30 + 2 + 4);
    // Shows that resume undid the pause: time runs at normal speed again.
    EXPECT_EQ(second["timeScale"], 1.0);
    std::vector<std::string> events;
    for (const json& e : second["events"])
        events.push_back(e["event"]);
    // Only the presence of each event is checked, not the order or how often it came.
    for (const char* e : {"paused", "resumed", "offline", "online"})
        EXPECT_NE(std::find(events.begin(), events.end(), e), events.end())
            << e << " missing from " << second["events"].dump();
    EXPECT_FALSE(first["events"].empty()) << "start-up writes lines before the first snapshot";
}

// A mission heard through a snapshot: its music on the music group, the stored sound setting
// on the effects fader, and the weapon's shot on the effects group.
TEST(ScenarioRunner, ASnapshotSaysWhatPlaysOnWhichGroupAtWhichLevel) {
    const json fireFace = {
        {"interactable",
         "MissionCanvas/MissionUi/ControllerCanves/ControllerHudBase/MainFireBtn/FireButtonFace"}};
    // The fire button is awaited twice because it can be usable on arrival and then be hidden
    // during the walk to the first firing position. The snapshot follows only 2 frames after the
    // shot, so that the clip is still in the playing list.
    const ScenarioOutcome out =
        RunSteps({kToMenu,
                  {{"do", "snapshot"}, {"name", "menu"}},
                  {{"do", "click"}, {"path", "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"}},
                  {{"do", "until"}, {"condition", fireFace}, {"timeout", 60}},
                  {{"do", "seconds"}, {"seconds", 3}},
                  {{"do", "until"}, {"condition", fireFace}, {"timeout", 60}},
                  {{"do", "fire"}, {"hold", 40}},
                  {{"do", "frames"}, {"count", 2}},
                  {{"do", "snapshot"}, {"name", "mission"}}},
                 {{"seed", 3},
                  {"store",
                   {{{"key", "_IniAudioPref"}, {"type", "int"}, {"value", 1}},
                    {{"key", "_Sound"}, {"type", "float"}, {"value", 0.0001}},
                    {{"key", "_Music"}, {"type", "float"}, {"value", 1.0}}}}});
    ASSERT_EQ(out.exitCode, 0) << out.message;
    // Calling rfind with position 0 tests for a prefix without scanning the rest of the name. The
    // result is a copy, or a null value when no clip matches.
    auto find = [](const json& snap, const std::string& prefix) {
        for (const json& p : snap["audio"]["playing"])
            if (p["clip"].get<std::string>().rfind(prefix, 0) == 0) return p;
        return json();
    };
    const json& menu = out.report["snapshots"][0];
    const json& mission = out.report["snapshots"][1];
    // If no clip matches, indexing the temporary null value yields another null, so the comparison
    // fails and prints the audio section instead of throwing.
    EXPECT_EQ(find(menu, "MusicMenu")["group"], "Music") << menu["audio"].dump();
    const json music = find(mission, "MusicMission");
    // This must stop the test: music is const, and a const null value cannot be indexed by key.
    ASSERT_FALSE(music.is_null()) << mission["audio"].dump();
    EXPECT_EQ(music["group"], "Music");
    // The stored settings are linear and the groups are in decibels: 20 * log10(0.0001) = -80, and
    // 20 * log10(1.0) = 0 for the music.
    EXPECT_EQ(mission["audio"]["groups"]["Sound"], -80.0);
    EXPECT_EQ(mission["audio"]["groups"]["Music"], 0.0);
    // The level is checked inside a loop that may match nothing, so this flag makes a missing shot
    // a failure too.
    bool shot = false;
    for (const json& p : mission["audio"]["playing"])
        if (p["group"] == "Sound" &&
            p["clip"].get<std::string>().find("Shot") != std::string::npos) {
            shot = true;
            // The fader's -80 dB has to reach the clip's own level. A shot that ignored the group
            // and played near 0 dB would fail here, while the bound leaves 1 dB of room above -80.
            EXPECT_LT(p["levelDb"].get<double>(), -79.0) << p.dump();
        }
    EXPECT_TRUE(shot) << mission["audio"].dump();
}

// The menu's settings screen by taps alone: it opens, each toggle switches its setting and the
// store, and the pause screen of the next mission shows the same settings.
TEST(ScenarioRunner, SettingsTogglesWorkByTapsAndCarryIntoThePauseScreen) {
    const std::string menu = "MainMenuCanvas/MainMenu/";
    const std::string rows = menu + "SettingsScreen/SettingsRows/";
    const std::string pause = "MissionCanvas/MissionUi/PauseScreen/";
    auto click = [](const std::string& path) { return json{{"do", "click"}, {"path", path}}; };
    auto expect = [](json condition) { return json{{"do", "expect"}, {"condition", condition}}; };
    // The expected state goes into "not": visible(path, false) builds a condition with "not" set
    // to true, which holds while the widget is hidden. With true, "not" is false and the condition
    // reads plainly.
    auto visible = [](const std::string& path, bool shown) {
        return json{{"visible", path}, {"not", !shown}};
    };
    // The button on show names the change it makes, so SoundBtnOff is visible while sound is on.
    // Sound and vibration are switched off and music is switched off and on again, which leaves a
    // mixed state; the pause screen must then show SoundBtnOn, MusicBtnOff and VibrationOnBtn. A
    // pause screen that just showed defaults would not match. The sensitivity text is read one
    // frame after the plus button is clicked, and only has to differ from 0.40.
    const ScenarioOutcome out = RunSteps(
        {kToMenu,
         expect(visible(menu + "SettingsScreen", false)),
         click(menu + "MissionScreen/BtnSettings"),
         expect(visible(menu + "SettingsScreen", true)),
         expect(visible(rows + "SoundRow/SoundBtnOn", false)),
         click(rows + "SoundRow/SoundBtnOff"),
         // The stored float is 0.0001 as a float holds it.
         expect({{"store", "_Sound"}, {"atLeast", 0.001}, {"not", true}}),
         expect(visible(rows + "SoundRow/SoundBtnOn", true)),
         expect(visible(rows + "SoundRow/SoundBtnOff", false)),
         click(rows + "VibrationRow/VibrationOffBtn"),
         expect({{"store", "_$CanVibrate"}, {"equals", 0}}),
         expect(visible(rows + "VibrationRow/VibrationOnBtn", true)),
         click(rows + "MusicRow/MusicBtnOff"),
         click(rows + "MusicRow/MusicBtnOn"),
         expect({{"store", "_Music"}, {"equals", 1.0}}),
         click(menu + "SettingsScreen/BtnSettingsClose"),
         expect(visible(menu + "SettingsScreen", false)),
         click(menu + "MissionScreen/BtnPlay"),
         {{"do", "until"},
          {"condition", {{"interactable", "MissionCanvas/MissionUi/PauseBtn"}}},
          {"timeout", 60}},
         click("MissionCanvas/MissionUi/PauseBtn"),
         expect(visible(pause + "SettingsRows/SoundRow/SoundBtnOn", true)),
         expect(visible(pause + "SettingsRows/MusicRow/MusicBtnOff", true)),
         expect(visible(pause + "SettingsRows/VibrationRow/VibrationOnBtn", true)),
         expect({{"text", pause + "PistolSensitivityValue"}, {"equals", "0.40"}}),
         click(pause + "PistolSensitvitySliderPlusBtn"),
         {{"do", "frames"}, {"count", 1}},
         expect({{"text", pause + "PistolSensitivityValue"}, {"not", true}, {"equals", "0.40"}})},
        {{"seed", 2}});
    EXPECT_EQ(out.exitCode, 0) << out.message;
}

// A step that cannot do what it says fails the run (exit 1) and says why.
TEST(ScenarioRunner, FailingStepsSayWhatWasExpectedAndWhatWasSeen) {
    // The says field is a fragment of the message, not the whole text, so wording around it may
    // change freely.
    struct Case {
        json step;
        std::string says;
    };
    // Many fragments quote the value that was seen, so they also depend on the game's starting
    // data, such as level 1 and an AdTime of 20. The fire, dialog and autoplay cases fail because
    // the run is still at the menu. Timeouts are kept to a second or less, as these steps have to
    // run out before they fail.
    const std::vector<Case> cases = {
        {{{"do", "until"}, {"condition", {{"visible", "Nowhere/Widget"}}}, {"timeout", 0.5}},
         "within 0.5 s; no widget at 'Nowhere/Widget'"},
        {{{"do", "expect"}, {"condition", {{"store", "_Level"}, {"equals", 9}}}},
         "store key '_Level' is 1"},
        {{{"do", "expect"}, {"condition", {{"session", "gameplayState"}, {"equals", "Won"}}}},
         "session gameplayState is nothing"},
        {{{"do", "expect"}, {"condition", {{"remote", "AdTime"}, {"equals", 99}}}},
         "remote value 'AdTime' is 20"},
        {{{"do", "click"}, {"path", "LoadingCanvas/LoadingRoot/LoadScreenObject"}},
         "is hidden: 'LoadScreenObject' is inactive"},
        {{{"do", "click"}, {"path", "MainMenuCanvas/MainMenu/MissionScreen/MissionNumber"}},
         "cannot click: 'MainMenuCanvas/MainMenu/MissionScreen/MissionNumber' is covered by"},
        {{{"do", "fire"}}, "cannot press the fire control: no widget at"},
        {{{"do", "dialog"}, {"button", "OK"}}, "no dialog is open to press 'OK'"},
        {{{"do", "autoplay"}, {"timeout", 1}}, "did not finish a mission within 1.0 s"},
        {{{"do", "bot"}, {"until", {{"scene", "Mission"}}}, {"timeout", 1}},
         "the bot played 1.0 s and {\"scene\":\"Mission\"} did not hold; loaded scenes"},
        {{{"do", "press"}, {"path", "Nowhere/Button"}}, "cannot press 'Nowhere/Button': no widget"},
        {{{"do", "release"}}, "nothing is pressed"},
        {{{"do", "release"}, {"path", "A/B"}}, "'A/B' is not pressed by an earlier press step"},
        {{{"do", "drag"}, {"path", "Nowhere/Pad"}, {"by", {10, 0}}},
         "cannot drag 'Nowhere/Pad': no widget"},
    };
    for (const Case& c : cases) {
        // A new run for each case keeps one failure from affecting the next. The menu step comes
        // first and must hold, which puts the case at index 1.
        const ScenarioOutcome out = RunSteps({kToMenu, c.step});
        EXPECT_EQ(out.exitCode, 1) << c.step.dump() << ": " << out.message;
        // Step numbers in messages count from zero and carry the kind, for example "step 1 (click)
        // failed".
        EXPECT_NE(out.message.find("step 1 (" + c.step["do"].get<std::string>() + ") failed"),
                  std::string::npos)
            << out.message;
        EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
        EXPECT_EQ(out.report["failedStep"], 1);
        // The failing step has an entry of its own in the report, marked as not held, so the list
        // does not stop at the last success.
        EXPECT_EQ(out.report["steps"][1]["held"], false);
    }
}

// A scenario that cannot be run names the step and the field, and nothing is played (exit 2).
TEST(ScenarioRunner, BadScenariosNameTheStepAndTheField) {
    struct Case {
        json scenario;
        std::string says;
    };
    // A valid step, so that in the cases using it the fault lies elsewhere. Placed ahead of a bad
    // step, it also shows that the index in the message moves with the position.
    const json ok = {{"do", "frames"}, {"count", 1}};
    // Nested faults are named by their path, such as 'store[0].value' or 'condition.scene'.
    // Several cases have the right JSON type but a wrong range: 1e12 seconds is over the limit of
    // 86400, and 1e12 as an int is over 2147483647, the largest 32-bit value.
    const std::vector<Case> cases = {
        {{{"steps", {ok}}, {"sead", 3}}, "test.json: field 'sead': unknown field"},
        {{{"seed", "three"}, {"steps", {ok}}}, "field 'seed': must be a whole number"},
        {{{"frameTime", 0}, {"steps", {ok}}}, "field 'frameTime'"},
        {json::object(), "field 'steps': must be a list of steps"},
        {{{"steps", {ok, {{"do", "jump"}}}}}, "step 1: field 'do': unknown step kind 'jump'"},
        {{{"steps", {{{"count", 1}}}}}, "step 0: field 'do': is required"},
        {{{"steps", {{{"do", "frames"}, {"count", "ten"}}}}},
         "step 0: field 'count': must be a whole number"},
        {{{"steps", {ok, {{"do", "seconds"}, {"seconds", 1e12}}}}},
         "step 1: field 'seconds': must be at most 86400"},
        {{{"steps", {ok, ok, {{"do", "click"}, {"path", "A/B"}, {"hold", 3}}}}},
         "step 2: field 'hold': is not a field of a 'click' step"},
        {{{"steps", {{{"do", "until"}, {"condition", {{"scene", "A"}, {"visible", "B"}}}}}}},
         "step 0: field 'condition': must name exactly one of"},
        {{{"steps", {{{"do", "expect"}, {"condition", {{"store", "K"}}}}}}},
         "step 0: field 'condition': needs equals, contains or atLeast"},
        {{{"steps", {{{"do", "expect"}, {"condition", {{"scene", 3}}}}}}},
         "step 0: field 'condition.scene': must be a string"},
        {{{"store", {{{"key", "Gold_"}, {"type", "int"}, {"value", "lots"}}}}, {"steps", {ok}}},
         "field 'store[0].value': is not of type int"},
        {{{"profile", {{"device", {{"apiLevel", "high"}}}}}, {"steps", {ok}}}, "field 'profile'"},
        {{{"steps", json::array()}}, "field 'steps': is empty"},
        {{{"screen", {8, 8}}, {"steps", {ok}}}, "field 'screen': each must lie between 16"},
        {{{"steps", {{{"do", "screenshot"}}}}}, "step 0: field 'file': is required"},
        {{{"steps", {{{"do", "drag"}, {"path", "P"}}}}}, "step 0: field 'by': is required"},
        {{{"steps", {{{"do", "drag"}, {"path", "P"}, {"by", {1}}}}}},
         "step 0: field 'by': must be [dx, dy] in pixels"},
        {{{"steps", {{{"do", "bot"}, {"timeout", 5}}}}}, "step 0: field 'until': is required"},
        {{{"store", {{{"key", "Gold_"}, {"type", "int"}, {"value", 1e12}}}}, {"steps", {ok}}},
         "field 'store[0].value': is not of type int"},
    };
    for (const Case& c : cases) {
        // No menu step and no camera are supplied. The screenshot case still has to complain about
        // its missing file field, so the fields are checked before a camera matters.
        const ScenarioOutcome out = ScenarioRunner::Run(c.scenario, "test.json");
        EXPECT_EQ(out.exitCode, 2) << c.scenario.dump() << ": " << out.message;
        EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
        EXPECT_EQ(out.report["passed"], false);
    }
}

// A file the runner cannot take is refused with the reason (exit 2), and the report, which
// quotes it, can still be written as JSON.
TEST(ScenarioRunner, FilesThatAreNotScenariosAreRefusedWithAReportThatCanBeWritten) {
    testing_support::TempFolder folder("sniper-bad-scenarios");
    struct Case {
        std::string name, bytes;
        std::string says;
    };
    // The byte \xe9 is a complete letter in Latin-1, but in UTF-8 it opens a longer sequence that
    // the following quote breaks off. 1e999 is beyond the largest double, about 1.8e308. The
    // brackets in the deep case are balanced, so it is refused for its depth and not for its
    // syntax.
    const std::vector<Case> cases = {
        {"latin1.json", "{\"description\": \"caf\xe9\", \"steps\": []}", "ill-formed UTF-8"},
        {"huge.json", "{\"seed\": 1e999, \"steps\": [{\"do\": \"pause\"}]}",
         "number overflow parsing '1e999'"},
        {"cut.json", "{\"steps\": [{\"do\": ", "not valid JSON"},
        {"list.json", "[1, 2]", "a scenario is a JSON object"},
        // Ten thousand levels once overflowed the stack in the checks that walk a condition.
        {"deep.json",
         "{\"steps\": [{\"do\": \"expect\", \"condition\": {\"store\": \"Gold_\", \"equals\": " +
             std::string(10000, '[') + std::string(10000, ']') + "}}]}",
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before RunFile opens the file. Binary mode keeps them exactly as listed.
        std::ofstream(folder.path() / c.name, std::ios::binary) << c.bytes;
        const ScenarioOutcome out = ScenarioRunner::RunFile(folder.path() / c.name);
        EXPECT_EQ(out.exitCode, 2) << c.name << ": " << out.message;
        EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
        // The JSON library throws when it dumps a string that is not valid UTF-8, so a report that
        // quoted the Latin-1 file's raw bytes would fail here.
        EXPECT_NO_THROW(out.report.dump()) << c.name;
        EXPECT_EQ(out.report["passed"], false);
    }
    // The path exists but is not a regular file, and the message has to tell this apart from the
    // missing file below.
    const ScenarioOutcome dir = ScenarioRunner::RunFile(folder.path());
    EXPECT_EQ(dir.exitCode, 2);
    EXPECT_NE(dir.message.find("is a folder, not a scenario file"), std::string::npos)
        << dir.message;
    const ScenarioOutcome missing = ScenarioRunner::RunFile("/nonexistent/scenario.json");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.message.find("cannot be read"), std::string::npos) << missing.message;
}

// The pointer steps and the bot through a mission to its win screen, pictures on the way; a
// picture where none can be drawn is a run that cannot be done here (exit 2), never a pass.
TEST(ScenarioRunner, PointerStepsTheBotAndScreenshots) {
    const std::string hud = "MissionCanvas/MissionUi/ControllerCanves/";
    const std::string face = hud + "ControllerHudBase/MainFireBtn/FireButtonFace";
    // Press and release are separate steps so that the overlay picture is taken while the fire
    // control is held. The bullet count is checked before the bot starts, because the bot's own
    // shots would add to it. The bot stops once the win screen's button can be used, and only then
    // is the Won state expected.
    const json steps = {
        kToMenu,
        {{"do", "click"}, {"path", "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"}},
        {{"do", "until"}, {"condition", {{"interactable", face}}}, {"timeout", 60}},
        // The walk to the first firing position hides the controls for a while.
        {{"do", "seconds"}, {"seconds", 3}},
        {{"do", "until"}, {"condition", {{"interactable", face}}}, {"timeout", 60}},
        {{"do", "frames"}, {"count", 30}},
        {{"do", "drag"}, {"path", hud + "LookPad"}, {"by", {-60, 20}}, {"frames", 5}},
        {{"do", "press"}, {"path", face}},
        {{"do", "frames"}, {"count", 40}},
        {{"do", "screenshot"}, {"file", "scope.png"}, {"overlay", true}},
        {{"do", "release"}, {"path", face}},
        {{"do", "frames"}, {"count", 5}},
        {{"do", "expect"}, {"condition", {{"session", "bulletsFired"}, {"equals", 1}}}},
        {{"do", "bot"},
         {"until", {{"interactable", "MissionCanvas/MissionUi/WinScreen/BtnWinNext"}}},
         {"timeout", 400}},
        {{"do", "expect"}, {"condition", {{"session", "gameplayState"}, {"equals", "Won"}}}},
        {{"do", "screenshot"}, {"file", "win.png"}}};
    testing_support::TempFolder cwd("sniper-pointer-steps");
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    std::vector<std::string> shots;
    const ScenarioOutcome out = RunSteps(steps, json::object(), WithCamera(&shots));
    // Restored before the assertion, which returns from the test at once on failure and would
    // leave later tests in the temporary folder.
    std::filesystem::current_path(was);
    ASSERT_EQ(out.exitCode, 0) << out.message;
    // The marker follows scope.png alone, which shows that the overlay flag reaches the camera and
    // is off when a step leaves it out. The report lists just the files.
    EXPECT_EQ(shots, (std::vector<std::string>{"scope.png", "(overlay)", "win.png"}));
    EXPECT_EQ(out.report["screenshots"], json::array({"scope.png", "win.png"}));

    // RunSteps gets no options here, hence no camera. Unlike other steps that fail, this one gives
    // exit code 2 and not 1, though the message still names the step.
    const ScenarioOutcome blind = RunSteps({kToMenu, {{"do", "screenshot"}, {"file", "a.png"}}});
    EXPECT_EQ(blind.exitCode, 2) << blind.message;
    EXPECT_NE(blind.message.find("step 1 (screenshot) failed: cannot take a screenshot"),
              std::string::npos)
        << blind.message;
    EXPECT_EQ(blind.report["steps"][0]["held"], true) << "the steps before it are reported";
}

// A report with the calendar dates of scheduled notifications taken out: they follow the wall
// clock, as a phone's would, and so are the one thing that differs between two runs.
json WithoutDates(json j) {
    // The argument is a copy, so the caller's report stays whole. Erasing a key that is not there
    // does nothing, and the erase comes before the loop because it would disturb an iteration in
    // progress.
    if (j.is_object()) {
        j.erase("fireTime");
        for (auto& [k, v] : j.items())
            v = WithoutDates(v);
    } else if (j.is_array()) {
        for (auto& v : j)
            v = WithoutDates(v);
    }
    // Numbers, strings and other plain values come straight here unchanged, which ends the
    // recursion.
    return j;
}

// The shipped scenarios pass, and a seeded one repeats exactly: every snapshot the same.
TEST(ScenarioRunner, ShippedScenariosPassAndRepeatExactly) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(kRoot + "/scenarios"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // A directory is listed in no particular order, so sorting gives the same sequence of runs on
    // each machine.
    std::sort(files.begin(), files.end());
    // An empty folder would otherwise pass without a single run.
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        const ScenarioOutcome first = ScenarioRunner::RunFile(f);
        EXPECT_EQ(first.exitCode, 0) << first.message;
        // The second run happens in the same process, so state left over from the first would show
        // up as a difference as well as anything random.
        const ScenarioOutcome again = ScenarioRunner::RunFile(f);
        // Comparing the dumped text covers the whole report, not just the snapshots. Object keys
        // are kept sorted by the library, so their order cannot cause a mismatch.
        EXPECT_EQ(WithoutDates(first.report).dump(), WithoutDates(again.report).dump()) << f;
    }
}

}  // namespace
