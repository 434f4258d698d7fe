// Recordings in their compact form: every input survives writing and reading bit for bit, a
// damaged or cut body is refused at the byte, a scripted run replays to its hash, an input taken
// out or changed is named at the very frame it first acts on, and the older text form still
// replays.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/InputRecording.h"
#include "frontend/ScenarioRunner.h"
#include "tests/support/TempFolder.h"

namespace {

using frontend::InputEvent;
using frontend::Recording;
using frontend::ScenarioOutcome;
using frontend::ScenarioRunner;
using nlohmann::json;
namespace fs = std::filesystem;

const std::string kFire =
    "MissionCanvas/MissionUi/ControllerCanves/ControllerHudBase/MainFireBtn/FireButtonFace";

uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof(b));
    return b;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

InputEvent Event(int frame, char kind, int id, float x, float y = 0, std::string name = {}) {
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    e.id = id;
    e.x = x;
    e.y = y;
    e.name = std::move(name);
    return e;
}

void ExpectSameEvents(const std::vector<InputEvent>& got, const std::vector<InputEvent>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(got[i].frame, want[i].frame);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_EQ(Bits(got[i].x), Bits(want[i].x)) << got[i].x << " against " << want[i].x;
        EXPECT_EQ(Bits(got[i].y), Bits(want[i].y)) << got[i].y << " against " << want[i].y;
        EXPECT_EQ(got[i].name, want[i].name);
    }
}

// Every kind of input, with the values that are hard to keep: negative zero, the smallest and
// largest floats, a NaN, whole numbers past what a float holds exactly, far jumps of the
// pointer, axes other than the look axes, frames far apart.
Recording EveryKindOfInput() {
    Recording r;
    r.start = {
        {"seed", 7}, {"frameTime", 1.0 / 60}, {"screen", {1280, 720}}, {"store", json::array()}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    r.events = {
        Event(0, 'D', 20, 640, 170),
        Event(0, 'U', 20, 640, 170),
        Event(11, 'D', 21, 80.5f, -3),
        Event(11, 'M', 21, 16777216.0f, 1e-40f),
        Event(12, 'U', 21, 90, 4),
        Event(12, 'D', 5, 90, 4),
        Event(12, 'U', 4, 90, 4),
        Event(13, 'a', 0, -32.8967323f, 0, "Mouse X"),
        Event(13, 'a', 0, 14.4934807f, 0, "Mouse Y"),
        Event(14, 'a', 0, -32.8967323f, 0, "Mouse X"),
        Event(14, 'a', 0, -0.0f, 0, "Mouse Y"),
        Event(15, 'a', 0, 9.52521191e-08f, 0, "Mouse Y"),
        Event(15, 'k', 119, 1),
        Event(15, 'a', 0, 1.0f, 0, "Mouse X"),
        Event(16, 'a', 0, 0.0f, 0, "Mouse X"),
        Event(16, 'a', 0, std::numeric_limits<float>::max(), 0, "Horizontal"),
        Event(17, 'd', 0, 50, 60),
        Event(17, 'm', 0, 60, 60),
        Event(17, 'u', 0, 59.75f, -60),
        Event(18, 'p', 0, nan, 2),
        Event(18, 'b', 1, 1),
        Event(18, '+', 0, 25, 0, "Viewer X"),
        Event(18, '+', 0, -7, 0, "Viewer Y"),
        Event(19, 'f', 0, 0),
        Event(19, 'f', 0, 1),
        // The look axes as the bot's aim sets them, a near-geometric series, and what breaks one:
        // an infinity, a NaN, a change of sign, numbers too small to be normal.
        Event(20, 'a', 0, 10.0f, 0, "Mouse X"),
        Event(21, 'a', 0, 4.0f, 0, "Mouse X"),
        Event(21, 'a', 0, 1e-39f, 0, "Mouse Y"),
        Event(22, 'a', 0, 1.6f, 0, "Mouse X"),
        Event(22, 'a', 0, 4e-40f, 0, "Mouse Y"),
        Event(23, 'a', 0, 0.6400001f, 0, "Mouse X"),
        Event(23, 'a', 0, 1.6e-40f, 0, "Mouse Y"),
        Event(24, 'a', 0, std::numeric_limits<float>::infinity(), 0, "Mouse X"),
        Event(25, 'a', 0, 0.25f, 0, "Mouse X"),
        Event(26, 'a', 0, -0.1f, 0, "Mouse X"),
        Event(27, 'a', 0, nan, 0, "Mouse X"),
        Event(28, 'a', 0, 3.0f, 0, "Mouse X"),
        Event(29, 'a', 0, 3.0f, 0, "Mouse X"),
        // Whole counts of a device (half units) and what is just off them or past their range.
        Event(30, 'a', 0, 1.5f, 0, "Mouse X"),
        Event(30, 'a', 0, -60.0f, 0, "Mouse Y"),
        Event(31, 'a', 0, 524287.5f, 0, "Mouse X"),
        Event(31, 'a', 0, -524288.0f, 0, "Mouse Y"),
        Event(32, 'a', 0, std::nextafter(1.5f, 2.0f), 0, "Mouse X"),
        Event(32, 'a', 0, 0.5f, 0, "Mouse Y"),
        Event(33, 'a', 0, 1e9f, 0, "Mouse X"),
        Event(33, 'a', 0, -0.0f, 0, "Mouse Y"),
        Event(100000, 'r', 800, 600, 0, "0 0 800 600"),
        Event(100000, 'q', 3, 1),
        Event(100001, 'k', -5, 0),
    };
    r.marks = {{1, 0}, {13, 255}, {14, 7}, {15, 1}, {100001, 200}};
    r.checkpoints = {{0, 0xdeadbeef}, {300, 1}, {100001, 0xffffffff}};
    r.frames = 100002;
    r.hash = 0x0123456789abcdefull;
    return r;
}

TEST(RecordingFormat, EveryInputSurvivesWritingAndReadingBitForBit) {
    testing_support::TempFolder folder("sniper-recording-format");
    const Recording r = EveryKindOfInput();
    std::string error;
    ASSERT_TRUE(r.Write(folder / "all.rec", error)) << error;
    const std::unique_ptr<Recording> back = Recording::Read(folder / "all.rec", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->version, frontend::kRecordingVersion);
    EXPECT_EQ(back->start, r.start);
    ExpectSameEvents(back->events, r.events);
    ASSERT_EQ(back->marks.size(), r.marks.size());
    for (size_t i = 0; i < r.marks.size(); ++i) {
        EXPECT_EQ(back->marks[i].frame, r.marks[i].frame);
        EXPECT_EQ(back->marks[i].hash, r.marks[i].hash);
    }
    ASSERT_EQ(back->checkpoints.size(), r.checkpoints.size());
    for (size_t i = 0; i < r.checkpoints.size(); ++i) {
        EXPECT_EQ(back->checkpoints[i].frame, r.checkpoints[i].frame);
        EXPECT_EQ(back->checkpoints[i].hash, r.checkpoints[i].hash);
    }
    EXPECT_EQ(back->frames, r.frames);
    EXPECT_EQ(back->hash, r.hash);
}

// A device's look input is whole counts: each axis of a frame costs the record's byte and a
// byte of counts, where a float of the same aim cost three or four bytes.
TEST(RecordingFormat, WholeCountsOfTheLookAxesCostAByteEach) {
    testing_support::TempFolder folder("sniper-recording-counts");
    Recording r = EveryKindOfInput();
    r.events.clear();
    r.marks.clear();
    r.checkpoints.clear();
    const int counts[] = {-120, 63, -64, 40, 28, 19, 13, 9, 6, 4, 3, 2, 1, -1, 1};
    int frame = 0;
    for (int c : counts) {
        ++frame;
        r.events.push_back(Event(frame, 'a', 0, 0.5f * static_cast<float>(c), 0, "Mouse X"));
        r.events.push_back(Event(frame, 'a', 0, -0.5f * static_cast<float>(c), 0, "Mouse Y"));
    }
    r.frames = frame + 1;
    std::string error;
    ASSERT_TRUE(r.Write(folder / "counts.rec", error)) << error;
    const std::string whole = ReadBytes(folder / "counts.rec");
    const size_t body = whole.find('\n', whole.find('\n') + 1) + 1;
    // A record byte and a byte an axis, but two for the counts from 64 and below -64 (three of
    // them), and the end record's nine bytes.
    EXPECT_EQ(whole.size() - body, std::size(counts) * 3 + 3 + 9);
    const std::unique_ptr<Recording> back = Recording::Read(folder / "counts.rec", error);
    ASSERT_TRUE(back) << error;
    ExpectSameEvents(back->events, r.events);
}

// A version 2 file keeps reading as it did: its 2-byte look form is not version 3's counts.
TEST(RecordingFormat, AVersion2LookRecordReadsAsBits) {
    testing_support::TempFolder folder("sniper-recording-v2");
    std::string bytes = "sniper-recording 2\n" + EveryKindOfInput().start.dump() + "\n";
    // Mouse X in the 2-byte form (code 4), 5 frames in; then the end record at frame 5.
    bytes += {static_cast<char>((4 * 5 + 0) * 2 * 2), 5, 0x12, 0x34};
    bytes += static_cast<char>(0x80);
    bytes += std::string(8, '\0');
    WriteBytes(folder / "v2.rec", bytes);
    std::string error;
    const std::unique_ptr<Recording> r = Recording::Read(folder / "v2.rec", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->version, 2);
    ASSERT_EQ(r->events.size(), 1u);
    EXPECT_EQ(r->events[0].frame, 5);
    EXPECT_EQ(r->events[0].name, "Mouse X");
    EXPECT_EQ(Bits(r->events[0].x), 0x1234u);
    EXPECT_EQ(r->frames, 5);
}

// Whatever is cut off or spoilt, the file is refused with the reason and the byte, never read
// as a shorter run.
TEST(RecordingFormat, ACutOrDamagedBodyIsRefusedAtTheByte) {
    testing_support::TempFolder folder("sniper-recording-damage");
    std::string error;
    ASSERT_TRUE(EveryKindOfInput().Write(folder / "all.rec", error)) << error;
    const std::string whole = ReadBytes(folder / "all.rec");
    const size_t body = whole.find('\n', whole.find('\n') + 1) + 1;
    for (size_t n = body; n < whole.size(); ++n) {
        WriteBytes(folder / "cut.rec", whole.substr(0, n));
        EXPECT_FALSE(Recording::Read(folder / "cut.rec", error)) << "cut at byte " << n;
        EXPECT_TRUE(error.find("cut short: the end record is missing") != std::string::npos ||
                    error.find("damaged: byte ") != std::string::npos)
            << "cut at byte " << n << ": " << error;
    }
    struct Case {
        std::string name;
        std::string bytes;
        std::string says;
    };
    std::string unknown = whole;
    unknown[body] = static_cast<char>(0xf0);
    std::string badLook = whole;
    badLook.insert(body, 1, static_cast<char>(0x7f));
    const std::vector<Case> cases = {
        {"after.rec", whole + "x", "something follows the end record"},
        {"unknown.rec", unknown, "damaged: byte " + std::to_string(body) + ": unknown record 7"},
        {"look.rec", badLook,
         "damaged: byte " + std::to_string(body) + ": not a record of the look axes"},
        {"newer.rec", "sniper-recording 4" + whole.substr(whole.find('\n')),
         "made by a newer version of the game (recording version 4; this one reads version 3)"},
    };
    for (const Case& c : cases) {
        WriteBytes(folder / c.name, c.bytes);
        EXPECT_FALSE(Recording::Read(folder / c.name, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

// A scripted run: the menu's Play, a look held, a drag on the look pad, a shot. Recorded once
// for the tests below.
const json kScripted = {
    {"seed", 3},
    {"steps",
     {{{"do", "until"},
       {"condition", {{"interactable", "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"}}},
       {"timeout", 60}},
      {{"do", "click"}, {"path", "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"}},
      {{"do", "until"}, {"condition", {{"interactable", kFire}}}, {"timeout", 60}},
      // At the first firing position: the view turns from here on.
      {{"do", "seconds"}, {"seconds", 3}},
      {{"do", "until"}, {"condition", {{"interactable", kFire}}}, {"timeout", 60}},
      {{"do", "frames"}, {"count", 30}},
      {{"do", "look"}, {"x", 2.5}, {"y", -0.75}, {"frames", 12}},
      {{"do", "drag"},
       {"path", "MissionCanvas/MissionUi/ControllerCanves/LookPad"},
       {"by", {-60, 20}},
       {"frames", 10}},
      {{"do", "fire"}, {"hold", 40}},
      {{"do", "frames"}, {"count", 120}}}}};

class ScriptedRecording : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new testing_support::TempFolder("sniper-scripted-recording");
        frontend::ScenarioOptions options;
        options.record = File();
        const ScenarioOutcome out = ScenarioRunner::Run(kScripted, "scripted.json", options);
        ASSERT_EQ(out.exitCode, 0) << out.message;
        std::string error;
        recording_ = Recording::Read(File(), error).release();
        ASSERT_NE(recording_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete recording_;
        recording_ = nullptr;
        delete folder_;
        folder_ = nullptr;
    }
    static fs::path File() { return *folder_ / "scripted.rec"; }

    // The recording with one change, replayed.
    static ScenarioOutcome ReplayEdited(const Recording& edited, const std::string& name) {
        std::string error;
        EXPECT_TRUE(edited.Write(*folder_ / name, error)) << error;
        return ScenarioRunner::Replay(*folder_ / name, -1);
    }

    static testing_support::TempFolder* folder_;
    static Recording* recording_;
};
testing_support::TempFolder* ScriptedRecording::folder_ = nullptr;
Recording* ScriptedRecording::recording_ = nullptr;

TEST_F(ScriptedRecording, ReplaysToTheHashItRecorded) {
    const ScenarioOutcome out = ScenarioRunner::Replay(File(), -1);
    ASSERT_EQ(out.exitCode, 0) << out.message;
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%016" PRIx64, recording_->hash);
    EXPECT_EQ(out.report["hash"], hex);
    EXPECT_EQ(out.report["frames"], recording_->frames);
    // A digest after every frame that took input, each one compared.
    EXPECT_GT(out.report["framesCompared"].get<int>(), 10);
    EXPECT_EQ(out.report["framesCompared"].get<size_t>(), recording_->marks.size());
    // Written again as read, it holds the same: nothing is lost or reordered on the way.
    std::string error;
    ASSERT_TRUE(recording_->Write(*folder_ / "again.rec", error)) << error;
    const std::unique_ptr<Recording> again = Recording::Read(*folder_ / "again.rec", error);
    ASSERT_TRUE(again) << error;
    ExpectSameEvents(again->events, recording_->events);
    EXPECT_EQ(again->marks.size(), recording_->marks.size());
    EXPECT_EQ(again->checkpoints.size(), recording_->checkpoints.size());
}

// Scripted play by hand is small: a regression bound on this fixed run, in bytes (about 320
// when written, half of it the start line).
TEST_F(ScriptedRecording, ScriptedPlayStaysSmall) {
    const double minutes = recording_->frames / 60.0 / 60.0;
    const auto bytes = static_cast<double>(fs::file_size(File()));
    EXPECT_LT(bytes, 400.0) << bytes / minutes << " bytes a minute";
}

// One input left out or changed: the replay names the frame that first took the difference,
// not the checkpoint after it.
TEST_F(ScriptedRecording, AnInputLeftOutOrChangedIsNamedAtTheFrameItActsOn) {
    struct Case {
        const char* what;
        char kind;    // the first event of this kind...
        int nth;      // ...counted from 0
        bool remove;  // else its x is doubled
    };
    const std::vector<Case> cases = {
        {"the Play tap's up left out", 'U', 0, true},
        {"the fire control's up left out", 'U', 2, true},
        {"the look pad's drag moved elsewhere", 'M', 3, false},
        {"a look frame's axis changed", 'a', 9, false},
        {"the fire control's down left out", 'D', 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recording edited = *recording_;
        int seen = 0;
        size_t at = edited.events.size();
        for (size_t i = 0; i < edited.events.size() && at == edited.events.size(); ++i)
            if (edited.events[i].kind == c.kind && seen++ == c.nth) at = i;
        ASSERT_LT(at, edited.events.size()) << "no such event in the recording";
        const int frame = edited.events[at].frame;
        if (c.remove)
            edited.events.erase(edited.events.begin() + static_cast<long>(at));
        else
            edited.events[at].x *= 2;
        const ScenarioOutcome out = ReplayEdited(edited, "edited.rec");
        ASSERT_EQ(out.exitCode, 1) << out.message;
        EXPECT_EQ(out.report["firstDifferentFrame"], frame + 1) << out.message;
        EXPECT_EQ(out.report["foundBy"], "input");
        EXPECT_LT(out.report["lastAgreeingFrame"].get<int>(), frame + 1);
        EXPECT_NE(
            out.message.find("differs from the recording at frame " + std::to_string(frame + 1)),
            std::string::npos)
            << out.message;
    }
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", v);
    return text;
}

// A recording of the older text form (version 1) still replays, checked against its own
// checkpoints. The file is made here from the run above: its input, with the version 1
// checkpoints a replay takes of it.
TEST_F(ScriptedRecording, TheOlderTextFormStillReplays) {
    frontend::RunFingerprint v1(1);
    std::vector<frontend::Checkpoint> checkpoints;
    uint64_t final = 0;
    frontend::ScenarioOptions options;
    options.afterFrame = [&] {
        if (const uint64_t h = v1.Frame(); h != 0) checkpoints.push_back({v1.frames(), h});
        if (v1.frames() == recording_->frames) final = v1.Final();
        return true;
    };
    ASSERT_EQ(ScenarioRunner::Replay(File(), -1, options).exitCode, 0);
    ASSERT_FALSE(checkpoints.empty());

    std::string text = "sniper-recording 1\n" + recording_->start.dump() + "\n";
    int last = 0;
    size_t c = 0;
    auto line = [&](int frame, const std::string& rest) {
        text += std::to_string(frame - last) + " " + rest + "\n";
        last = frame;
    };
    for (const InputEvent& e : recording_->events) {
        for (; c < checkpoints.size() && checkpoints[c].frame <= e.frame; ++c) {
            char hash[17];
            std::snprintf(hash, sizeof(hash), "%016" PRIx64, checkpoints[c].hash);
            line(checkpoints[c].frame, std::string("h ") + hash);
        }
        line(e.frame, std::string(1, e.kind) + " " + std::to_string(e.id) + " " + Number(e.x) +
                          " " + Number(e.y) + (e.name.empty() ? "" : " " + e.name));
    }
    for (; c < checkpoints.size(); ++c) {
        char hash[17];
        std::snprintf(hash, sizeof(hash), "%016" PRIx64, checkpoints[c].hash);
        line(checkpoints[c].frame, std::string("h ") + hash);
    }
    char hash[17];
    std::snprintf(hash, sizeof(hash), "%016" PRIx64, final);
    text += "end " + std::to_string(recording_->frames) + " " + hash + "\n";
    WriteBytes(*folder_ / "v1.rec", text);

    const ScenarioOutcome out = ScenarioRunner::Replay(*folder_ / "v1.rec", -1);
    ASSERT_EQ(out.exitCode, 0) << out.message;
    EXPECT_EQ(out.report["version"], 1);
    EXPECT_EQ(out.report["hash"], hash);
    EXPECT_EQ(out.report["checkpointsCompared"].get<size_t>(), checkpoints.size());
}

}  // namespace
