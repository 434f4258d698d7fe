// Recorded play and replays through the program: a recorded mission replays to the hash its run
// printed, a replay that goes another way names the frame, and a file that is not a whole
// recording is refused without touching any data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRunner.h"

namespace {

using namespace app_testing;
using nlohmann::json;

std::string GameHash(const std::string& out) {
    const size_t at = out.find("game hash ");
    return at == std::string::npos ? std::string() : out.substr(at + 10, 16);
}

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(file));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines)
        out << line << "\n";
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

    const Result part = RunSniper({"replay", Rec().string(), "--until", "900"});
    EXPECT_EQ(part.code, 0) << part.err;
    EXPECT_NE(part.out.find("to frame 900, every checkpoint as recorded"), std::string::npos)
        << part.out;
}

// Without one tap the game goes another way; the replay says from which checkpoint on.
TEST_F(RecordingCommand, AReplayMissingOneInputNamesTheFirstFrameThatDiffers) {
    std::vector<std::string> lines = Lines(Rec());
    size_t tap = 0;
    int frame = 0, tapFrame = -1;
    for (size_t i = 2; i < lines.size() && tapFrame < 0; ++i) {
        frame += std::stoi(lines[i]);
        if (lines[i].find(" D ") != std::string::npos &&
            lines[i + 1].find(" U ") != std::string::npos) {
            tap = i;
            tapFrame = frame;
        }
    }
    ASSERT_GT(tap, 0u) << "no tap in the recording";
    // The tap's up goes; the next line's frame counts from the down, which stays.
    lines.erase(lines.begin() + static_cast<long>(tap) + 1);
    const fs::path edited = *folder_ / "edited.rec";
    WriteLines(edited, lines);
    const fs::path report = *folder_ / "edited.json";
    const Result r = RunSniper({"replay", edited.string(), "--report", report.string()});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.err.find("differs from the recording at frame"), std::string::npos) << r.err;
    const json j = json::parse(ReadAll(report));
    const int first = j["firstDifferentFrame"];
    EXPECT_GT(first, tapFrame);
    EXPECT_LE(first, tapFrame + 300) << "the first checkpoint after the missing tap";
    EXPECT_EQ(j["lastAgreeingFrame"].get<int>(), first - 300);
}

// A file that is not a whole recording of this version is refused with the reason (exit 2),
// and no data folder is made or changed.
TEST_F(RecordingCommand, FilesThatAreNotWholeRecordingsAreRefused) {
    const std::vector<std::string> lines = Lines(Rec());
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        std::string says;
    };
    std::vector<std::string> cut(lines.begin(), lines.end() - 1);
    std::vector<std::string> newer = lines;
    newer[0] = "sniper-recording 2";
    std::vector<std::string> damaged = lines;
    damaged[4] = "3 Z 1";
    std::vector<std::string> badStore = lines;
    badStore[1] =
        R"({"seed": 1, "frameTime": 0.0166, "store": [{"key": "Gold_", "type": "int", "value": "x"}]})";
    // Nested so deep that walking it once overflowed the stack.
    std::vector<std::string> deep = lines;
    deep[1] = R"({"seed": 1, "frameTime": 0.0166, "store": [)" + std::string(100000, '[') +
              std::string(100000, ']') + "]}";
    const std::vector<Case> cases = {
        {"cut.rec", cut, "cut short: the end line is missing"},
        {"deep.rec", deep, "damaged: line 2 is not the start of a run: nested deeper than 64"},
        {"newer.rec", newer, "made by a newer version of the game (recording version 2"},
        {"foreign.rec", {"{\"steps\": []}"}, "not a recording of this game"},
        {"damaged.rec", damaged, "damaged: line 5: unknown event kind 'Z'"},
        {"store.rec", badStore, "damaged: line 2: a store entry is not {key, type, value}"},
    };
    const fs::path data = *folder_ / "untouched";
    for (const Case& c : cases) {
        WriteLines(*folder_ / c.name, c.lines);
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

// A player's recording becomes a QA scenario: it plays to a frame, then the steps check.
TEST_F(RecordingCommand, AScenarioStartsFromARecording) {
    const std::vector<std::string> lines = Lines(Rec());
    const int frames = std::stoi(lines.back().substr(4));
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
