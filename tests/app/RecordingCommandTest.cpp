// Recorded play and replays through the program: a recorded mission replays to the hash its run
// printed, a replay that goes another way names the frame, and a file that is not a whole
// recording is refused without touching any data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/InputRecording.h"
#include "tests/app/ProgramRunner.h"

namespace {

using namespace app_testing;
using nlohmann::json;

std::string GameHash(const std::string& out) {
    const size_t at = out.find("game hash ");
    return at == std::string::npos ? std::string() : out.substr(at + 10, 16);
}

// One recorded mission shared by the tests below: the bot's input from the menu through Play,
// the walk, aiming, firing, the win screen and Next, back to the menu.
class RecordingCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder("sniper-recording");
        const Result r = RunSniper({"--data-dir", (*folder_ / "data").string(), "--seed", "2",
                                    "auto", "--missions", "1", "--hash", "--record",
                                    (*folder_ / "mission.rec").string()});
        ASSERT_EQ(r.code, 0) << r.err;
        hash_ = GameHash(r.out);
        runLine_ = r.out.substr(r.out.find("run hash"));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static fs::path Rec() { return *folder_ / "mission.rec"; }
    static TempFolder* folder_;
    static std::string hash_, runLine_;
};
TempFolder* RecordingCommand::folder_ = nullptr;
std::string RecordingCommand::hash_, RecordingCommand::runLine_;

TEST_F(RecordingCommand, AReplayEndsWithTheHashTheRunPrinted) {
    ASSERT_EQ(hash_.size(), 16u);
    // Recording watches the run; it must not change it.
    const Result plain = RunSniper({"--data-dir", (*folder_ / "plain").string(), "--seed", "2",
                                    "auto", "--missions", "1", "--hash"});
    EXPECT_EQ(plain.out.substr(plain.out.find("run hash")), runLine_);
    const fs::path report = *folder_ / "replay.json";
    const Result r = RunSniper({"replay", Rec().string(), "--report", report.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(GameHash(r.out), hash_) << r.out;
    const json j = json::parse(ReadAll(report));
    EXPECT_EQ(j["hash"], hash_);
    EXPECT_EQ(j["frames"], j["recordedFrames"]);
    EXPECT_GT(j["checkpointsCompared"].get<int>(), 5);
    // The bot's run showed nobody its falling bodies; its replay must settle them the same way.
    std::string error;
    const std::unique_ptr<frontend::Recording> rec = frontend::Recording::Read(Rec(), error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->start.value("ragdollsSeen", true), false);

    const Result part = RunSniper({"replay", Rec().string(), "--until", "900"});
    EXPECT_EQ(part.code, 0) << part.err;
    EXPECT_NE(part.out.find("to frame 900, every checkpoint as recorded"), std::string::npos)
        << part.out;
}

// Without one tap the game goes another way; the replay names the frame the tap's lift would
// have acted on, not the checkpoint after it.
TEST_F(RecordingCommand, AReplayMissingOneInputNamesTheFrameItActsOn) {
    std::string error;
    std::unique_ptr<frontend::Recording> r = frontend::Recording::Read(Rec(), error);
    ASSERT_TRUE(r) << error;
    size_t tap = 0;
    while (tap + 1 < r->events.size() &&
           !(r->events[tap].kind == 'D' && r->events[tap + 1].kind == 'U'))
        ++tap;
    ASSERT_LT(tap + 1, r->events.size()) << "no tap in the recording";
    const int tapFrame = r->events[tap].frame;
    r->events.erase(r->events.begin() + static_cast<long>(tap) + 1);
    const fs::path edited = *folder_ / "edited.rec";
    ASSERT_TRUE(r->Write(edited, error)) << error;
    const fs::path report = *folder_ / "edited.json";
    const Result out = RunSniper({"replay", edited.string(), "--report", report.string()});
    EXPECT_EQ(out.code, 1) << out.out;
    EXPECT_NE(out.err.find("differs from the recording at frame " + std::to_string(tapFrame + 1)),
              std::string::npos)
        << out.err;
    const json j = json::parse(ReadAll(report));
    EXPECT_EQ(j["firstDifferentFrame"], tapFrame + 1);
    EXPECT_EQ(j["foundBy"], "input");
    EXPECT_LT(j["lastAgreeingFrame"].get<int>(), tapFrame + 1);
}

// A file that is not a whole recording of a version this build reads is refused with the reason
// (exit 2), and no data folder is made or changed.
TEST_F(RecordingCommand, FilesThatAreNotWholeRecordingsAreRefused) {
    const std::string whole = ReadAll(Rec());
    const size_t startLine = whole.find('\n') + 1;
    const size_t body = whole.find('\n', startLine) + 1;
    struct Case {
        std::string name;
        std::string bytes;
        std::string says;
    };
    std::string damaged = whole;
    damaged[body] = static_cast<char>(0xf0);
    const std::string badStore =
        whole.substr(0, startLine) +
        R"({"seed": 1, "frameTime": 0.0166, "store": [{"key": "Gold_", "type": "int", "value": "x"}]})" +
        whole.substr(body - 1);
    // Nested so deep that walking it once overflowed the stack.
    const std::string deep =
        whole.substr(0, startLine) + R"({"seed": 1, "frameTime": 0.0166, "store": [)" +
        std::string(100000, '[') + std::string(100000, ']') + "]}" + whole.substr(body - 1);
    const std::vector<Case> cases = {
        {"cut.rec", whole.substr(0, whole.size() - 3), "cut short: the end record is missing"},
        {"deep.rec", deep, "damaged: line 2 is not the start of a run: nested deeper than 64"},
        {"newer.rec", "sniper-recording 4" + whole.substr(startLine - 1),
         "made by a newer version of the game (recording version 4"},
        {"foreign.rec", "{\"steps\": []}\n", "not a recording of this game"},
        {"damaged.rec", damaged, "damaged: byte " + std::to_string(body) + ": unknown record 7"},
        {"store.rec", badStore, "damaged: line 2: a store entry is not {key, type, value}"},
        {"sight.rec",
         whole.substr(0, startLine) +
             R"({"seed": 1, "frameTime": 0.0166, "store": [], "ragdollsSeen": 1})" +
             whole.substr(body - 1),
         "damaged: line 2: ragdollsSeen is not true or false"},
        {"text.rec", whole.substr(0, body) + "3 D 20 640 170\n2 Z 1\nend 9 0000000000000000\n",
         "damaged: line 4: unknown event kind 'Z'"},
    };
    const fs::path data = *folder_ / "untouched";
    for (Case c : cases) {
        if (c.name == "text.rec") c.bytes.replace(0, startLine - 1, "sniper-recording 1");
        std::ofstream(*folder_ / c.name, std::ios::binary) << c.bytes;
        const Result r =
            RunSniper({"--data-dir", data.string(), "replay", (*folder_ / c.name).string()});
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(data)) << c.name;
    }
    const Result dir = RunSniper({"replay", folder_->path().string()});
    EXPECT_EQ(dir.code, 2);
    EXPECT_NE(dir.err.find("is a folder, not a recording"), std::string::npos) << dir.err;
}

// The bot's mission, its look axes set in whole device counts every frame it turns, stays near
// its present size: a regression bound in bytes on this fixed seeded run of 65 s, about 600
// bytes when written (the look axes as floats took 1,650, the text form 15,000), with room for
// the bot's play to change (docs/recordings.md has figures).
TEST_F(RecordingCommand, ABotMissionRecordingStaysSmall) {
    EXPECT_LT(fs::file_size(Rec()), 1000u);
}

// A player's recording becomes a QA scenario: it plays to a frame, then the steps check.
TEST_F(RecordingCommand, AScenarioStartsFromARecording) {
    std::string error;
    const std::unique_ptr<frontend::Recording> recording = frontend::Recording::Read(Rec(), error);
    ASSERT_TRUE(recording) << error;
    const int frames = recording->frames;
    const fs::path scenario = *folder_ / "from-recording.json";
    std::ofstream(scenario) << json{{"replay", Rec().string()},
                                    {"until", frames},
                                    {"steps",
                                     {{{"do", "expect"},
                                       {"condition", {{"session", "level"}, {"equals", 2}}}}}}}
                                   .dump();
    const Result r = RunSniper({"run", scenario.string()});
    EXPECT_EQ(r.code, 0) << r.err;

    std::ofstream(scenario) << json{{"replay", Rec().string()},
                                    {"until", frames + 1},
                                    {"steps", {{{"do", "frames"}, {"count", 1}}}}}
                                   .dump();
    const Result past = RunSniper({"run", scenario.string()});
    EXPECT_EQ(past.code, 2);
    EXPECT_NE(past.err.find("is past the recording's end"), std::string::npos) << past.err;
}

}  // namespace
