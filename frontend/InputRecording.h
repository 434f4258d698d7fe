#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class DesktopPlatform;
}

namespace frontend {

// The recording format this build writes; it reads this one and every one before
// (docs/recordings.md).
inline constexpr int kRecordingVersion = 3;

// A fingerprint of a run as the game shows it, taken on the simulated clock: a hash of the
// game's state every kCheckpointFrames frames, and at the end the frames played and the store
// left. The bot's own commentary is not in it, so a run and its replay (which has no bot) agree.
class RunFingerprint {
public:
    static constexpr int kCheckpointFrames = 300;

    // `version`: the recording format whose state hash to take. Version 1 read the shown
    // interface through the automation dump; later ones walk it directly, with no allocation.
    explicit RunFingerprint(int version = kRecordingVersion) : version_(version) {}

    // After each frame; a checkpoint's hash when this frame takes one, else 0.
    uint64_t Frame();
    // The run's hash: every checkpoint, the frame count and the store as it is now.
    uint64_t Final() const;
    int frames() const { return frames_; }

    // The state a checkpoint hashes: clock, scenes, the session's counters, the main camera,
    // the shown interface and the store.
    static uint64_t StateHash(int version = kRecordingVersion);
    // A cheap digest of the state input acts on at once, taken after every frame that was fed
    // input: clock, scenes, counters, camera, fingers and buttons held, keys' axes, the
    // screen. It tells at which frame a replay first goes another way.
    static uint8_t FrameDigest();

private:
    uint64_t chain_ = 14695981039346656037ull;
    int frames_ = 0;
    int version_;
};

// One input event as a front end fed it, at the frame after which it was fed. Kinds:
//   'D' 'M' 'U'  a finger down, moved, up through the automation path (id, x, y)
//   'd' 'm' 'u'  the mouse's left button down, moved, up through the window (x, y)
//   'p'          the mouse moved with no pointer event (right button held, dialog shown)
//   'b'          a mouse button (id: the button, x: 1 down, 0 up)
//   'k'          a key (id: the key code, x: 1 down, 0 up)
//   'a'          an axis set (name, x)
//   '+'          an axis moved (name, x: the delta)
//   'f'          the window's focus (x: 1 gained, 0 lost)
//   'r'          the window resized (id: width, x: height, name: the safe area "x y w h")
//   'q'          a dialog answered (id: the dialog, x: the button's index)
struct InputEvent {
    int frame = 0;
    char kind = 0;
    int id = 0;
    float x = 0, y = 0;
    std::string name;
};

struct Checkpoint {
    int frame = 0;
    uint64_t hash = 0;  // version 1: the whole hash; later: its low 32 bits
};

// A recorded run: what it started from and every input it was given. The file (docs/recordings.md)
// is the line "sniper-recording 3", a JSON line of the start (seed, frame time, screen, store,
// profile, device id), then a compact binary body: the events, a digest after every frame that
// took input, a checkpoint every kCheckpointFrames frames, and an end record with the frame
// count and the run's hash. Version 1 files (text, one line per event) and version 2 (look values
// as bits only) are still read.
struct Recording {
    static constexpr int kVersion = kRecordingVersion;

    int version = kVersion;
    nlohmann::json start;  // {"seed", "frameTime", "screen", "store", "profile", "deviceId"}
    std::vector<InputEvent> events;
    std::vector<Checkpoint> checkpoints;
    // After each frame that took input: RunFingerprint::FrameDigest (in `hash`). Version 2 on.
    std::vector<Checkpoint> marks;
    int frames = 0;
    uint64_t hash = 0;

    // Refuses (null, with the reason) a file that is not a recording, one of a newer version,
    // or one cut short (no end record, a damaged record).
    static std::unique_ptr<Recording> Read(const std::filesystem::path& file, std::string& error);
    // The same from an open stream; `name` is how errors name it.
    static std::unique_ptr<Recording> Parse(std::istream& in, const std::string& name,
                                            std::string& error);
    // Writes it in the current version, events, digests and checkpoints as they are (an edited
    // recording keeps the digests of the run it came from). A version 1 recording's checkpoints
    // hash the state another way: written so, it replays as differing.
    bool Write(const std::filesystem::path& file, std::string& error) const;
};

class RecordingEncoder;

// Writes a run's input to a recording file as it is fed, so a run that dies leaves a file that
// says it was cut short rather than nothing. Front ends call it where the input enters.
class InputRecorder {
public:
    // `start` as Recording::start.
    static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file,
                                               const nlohmann::json& start, std::string& error);
    ~InputRecorder();

    void Add(char kind, int id, float x, float y = 0, std::string_view name = {});
    // Before each frame: what a script or the bot fed the look axes since the last one.
    void SampleAxes();
    // After each frame: the checkpoint it takes, if it takes one.
    void FrameDone();
    // The end line; false (with the reason) when the file could not be written.
    bool Finish(std::string& error);

    uint64_t hash() const { return fingerprint_.Final(); }
    const RunFingerprint& fingerprint() const { return fingerprint_; }

    // Bytes written so far (the file's size once finished).
    size_t bytes() const { return bytes_; }

private:
    InputRecorder();
    void Flush();
    void Fed(int frame);

    std::FILE* file_ = nullptr;
    std::unique_ptr<RecordingEncoder> encoder_;
    size_t bytes_ = 0;
    // The first and last frame of the input fed since the last digest (-1: none).
    int fedFrom_ = -1, fedLast_ = -1;
    bool failed_ = false;
    RunFingerprint fingerprint_;
};

// The start of a recording for a run about to begin in the current world: its seed, frame time
// and screen, the store as it is now, the profile file's text (empty: the built-in one) and the
// platform's device id.
nlohmann::json RecordingStart(unsigned seed, double frameTime, const std::string& profileFile,
                              const engine::DesktopPlatform* platform, std::string& error);
// The same with the profile's document at hand.
nlohmann::json RecordingStart(unsigned seed, double frameTime, const nlohmann::json& profile,
                              const engine::DesktopPlatform* platform);

// Feeds a recording's events to the current world, frame by frame.
class InputPlayback {
public:
    InputPlayback(const Recording& recording, engine::DesktopPlatform* platform)
        : recording_(recording), platform_(platform) {}
    // Before each frame: the events fed after the frame that just ended.
    void BeforeFrame();

private:
    const Recording& recording_;
    engine::DesktopPlatform* platform_;
    size_t next_ = 0;
};

}  // namespace frontend
