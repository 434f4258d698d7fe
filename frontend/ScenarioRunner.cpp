/*
 * Plays a JSON scenario against the whole game and reports what held. RunFile parses a file and
 * hands it to Run, which builds one ScenarioRun; its Go checks the document, opens a world on a
 * store and platform of its own, plays a recording first if one is named, then runs the steps in
 * order and stops at the first that fails. Steps act through UI automation, input and the
 * platform, and the game advances only in Frame, where recording and the caller's hook are
 * attached. Replay uses the same class without steps. Exit code 0 means passed, 1 that a step or
 * replay failed, 2 that the run could not be made. The engine's services are installed globally,
 * so a run has to be closed before another opens.
 */
#include "frontend/ScenarioRunner.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/UiAutomation.h"
#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DesktopPlatformSystem.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulationProfile.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "frontend/HeadlessBot.h"
#include "frontend/InputRecording.h"
#include "frontend/ScenarioCheck.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"
#include "scenes/ContentValidation.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "sdk/sim/SimSdks.h"
#include "services/CustomAdsScript.h"

namespace frontend {

namespace {
using nlohmann::json;

// Stands in for a scenario without a "store", so Open's loop over the entries simply has nothing
// to do.
const json kNoEntries = json::array();

constexpr const char* kFireArea =
    "MissionCanvas/MissionUi/ControllerCanves/ControllerHudBase/TouchFireBtn";
constexpr const char* kFireFace =
    "MissionCanvas/MissionUi/ControllerCanves/ControllerHudBase/MainFireBtn/FireButtonFace";

// The network as the profile says, unless a step took it away.
class SwitchableNetwork final : public engine::Network {
public:
    // Keeps only a reference: the network passed in, here the DesktopPlatform, has to outlive this
    // object. Halt therefore resets network_ before platform_.
    explicit SwitchableNetwork(engine::Network& inner) : inner_(inner) {}
    engine::NetworkReachability internetReachability() const override {
        // Only hides the profile's network, never improves it: with the flag off, a profile that
        // has no network still reports NotReachable.
        return offline ? engine::NetworkReachability::NotReachable : inner_.internetReachability();
    }
    std::unique_ptr<engine::Ping> StartPing(std::string_view address) override {
        return inner_.StartPing(address);
    }
    bool offline = false;

private:
    engine::Network& inner_;
};

const char* StateName(GameplayState s) {
    switch (s) {
        case GameplayState::OnGoing:
            return "OnGoing";
        case GameplayState::Won:
            return "Won";
        case GameplayState::Revive:
            return "Revive";
        case GameplayState::Lose:
            return "Lose";
    }
    // Reached only by a value outside the enum. The switch has no default, so the compiler can
    // warn when a state is added and not named here.
    return "?";
}

const char* StyleName(MissionStyleType s) {
    switch (s) {
        case MissionStyleType::Normal:
            return "Normal";
        case MissionStyleType::Hard:
            return "Hard";
        case MissionStyleType::VIP:
            return "VIP";
        case MissionStyleType::Boss:
            return "Boss";
        case MissionStyleType::BossHard:
            return "BossHard";
    }
    return "?";
}

// The session and player state QA looks at; what is not there (no mission running) is left out.
json SessionState() {
    json s = json::object();
    if (GameDataHandler* store = GameDataHandler::instance.get()) {
        s["level"] = store->GetCurrentLevel();
        s["gold"] = store->GetGoldValue();
    }
    if (GameManager* gm = GameManager::instance.get()) {
        s["gameplayState"] = StateName(gm->gameplayState);
        s["missionStyle"] = StyleName(gm->CurrentMissionType);
        s["totalEnemies"] = gm->TotalEnemies;
        s["enemiesKilled"] = gm->TotalEnemiesKilled;
        s["bossKilled"] = gm->TotalBossKilled;
        s["headShots"] = gm->TotalHeadShot;
        s["bulletsFired"] = gm->TotalBulletFired;
        s["bulletsHit"] = gm->TotalBulletHit;
        s["clip"] = gm->NumberOfBullets;
        s["clipSize"] = gm->TotalNumberOfBullets;
        s["medKits"] = gm->NumberOfHealthBox;
        s["earnings"] = gm->TotalEarning;
    }
    if (ControllerManager* c = ControllerManager::instance.get()) s["health"] = c->GetHealth();
    s["deviceTime"] = engine::DeviceClock::Format(engine::DeviceClock::Now());
    // Asks the installed network, which is the SwitchableNetwork, so an offline step shows here as
    // well as a profile without a connection.
    s["online"] = engine::Platform::network().internetReachability() !=
                  engine::NetworkReachability::NotReachable;
    return s;
}

// The remote values as the game holds them now (its defaults until a fetch was activated).
json RemoteValues() {
    json values = json::object();
    if (NorvaneMediation::CustomAdsScript* facade =
            NorvaneMediation::CustomAdsScript::Instance.get())
        for (const auto& [key, value] : facade->AddRemoteConfigDefaultValues())
            values[key] = value;
    return values;
}

// Keeps the entry's own type, so a string "5" in the store does not equal the number 5 in a
// condition.
json StoreValue(const engine::PrefsEntry& e) {
    switch (e.type) {
        case engine::PrefType::Int:
            return e.intValue;
        case engine::PrefType::Float:
            return e.floatValue;
        case engine::PrefType::String:
            return e.stringValue;
    }
    return nullptr;
}

std::string Shown(const json& v) {
    return v.is_null() ? std::string("nothing") : v.dump();
}

class ScenarioRun;

// What one kind of step does. A new kind is one entry of the table in Kinds() and one of the
// checks' table (ScenarioCheck.cpp), which says what fields it takes.
struct StepKind {
    // A pointer to a member of ScenarioRun. It returns whether the step held, and on false `why`
    // says what was wrong.
    bool (ScenarioRun::*run)(const json& step, std::string& why) = nullptr;
};

// One run from opening to closing. The run keeps references and raw pointers to what the caller
// owns: the scenario and the recording must live at least as long as it is being played.
class ScenarioRun {
public:
    ScenarioRun(const json& scenario, std::string source, const ScenarioOptions& options)
        : s_(scenario),
          source_(std::move(source)),
          folder_(options.dataFolder),
          openCamera_(options.openCamera),
          afterFrame_(options.afterFrame),
          recordFile_(options.record) {}
    // A replay, or a scenario that starts from one.
    // Bodies settle as they did in the recorded run (recordings made before runs nobody watched
    // settled them sooner saw them all); the caller's RagdollSight puts the setting back.
    void SetRecording(const Recording* recording, std::string file) {
        // Not owned. Replay keeps the recording alive in its own scope, Go in `loaded`.
        recording_ = recording;
        recordingFile_ = std::move(file);
        if (recording != nullptr)
            engine::Physics::ragdollsSeen = recording->start.value("ragdollsSeen", true);
    }
    // Go and Open return from many places, some with only half of the run set up; closing here
    // covers them all.
    ~ScenarioRun() { Close(); }

    static const std::map<std::string, StepKind>& Kinds();

    // Everything that can be refused gives exit code 2, and only a replay or a step that ran and
    // went otherwise gives 1. The report grows in report_ as the run goes on, so a failure still
    // carries the steps and snapshots that came before it.
    ScenarioOutcome Go() {
        ScenarioOutcome out;
        try {
            CheckScenario(s_);
        } catch (const BadScenario& bad) {
            return Fail(out, 2, bad.Message(source_));
        }
        std::string error;
        std::unique_ptr<Recording> loaded;
        if (s_.contains("replay")) {
            // Relative to the working directory, as the scenario's own path is.
            loaded = Recording::Read(s_["replay"].get<std::string>(), error);
            if (!loaded) return Fail(out, 2, source_ + ": field 'replay': " + error);
            SetRecording(loaded.get(), s_["replay"].get<std::string>());
        }
        // Comes after SetRecording, because Open takes the profile, store, screen, seed and frame
        // time from the recording when there is one.
        if (!Open(error)) return Fail(out, 2, source_ + ": " + error);
        report_["scenario"] = source_;
        if (recording_ != nullptr) {
            // -1 plays the whole recording. A frame past the end is refused here, while
            // ScenarioRunner::Replay leaves it to PlayRecording to cut it down.
            const int until = s_.value("until", -1);
            if (until > recording_->frames)
                return Fail(out, 2,
                            source_ + ": field 'until': frame " + std::to_string(until) +
                                " is past the recording's end (frame " +
                                std::to_string(recording_->frames) + ")");
            const ScenarioOutcome replayed = PlayRecording(until);
            report_["replay"] = replayed.report;
            if (replayed.exitCode != 0) {
                out.report = report_;
                return Fail(out, replayed.exitCode, source_ + ": " + replayed.message);
            }
        }
        report_["steps"] = json::array();
        const json& steps = s_["steps"];
        for (size_t i = 0; i < steps.size(); ++i) {
            std::string why;
            const std::string kind = steps[i]["do"];
            // Set anew for each step. DoScreenshot changes it to 2 when no camera can be opened.
            failCode_ = 1;
            // CheckScenario has made sure the kind is known to its own table. at() throws if
            // Kinds() lacks it, and nothing here catches that, so both tables need the same keys.
            const bool held = (this->*Kinds().at(kind).run)(steps[i], why);
            json r = {{"step", i}, {"do", kind}, {"held", held}};
            // The reason may quote text from the game or from the system. Bytes that are not UTF-8
            // would make the report's dump() throw.
            if (!held) r["failure"] = ScenarioRunner::Printable(why);
            report_["steps"].push_back(r);
            if (!held) {
                report_["failedStep"] = i;
                report_["snapshots"] = snapshots_;
                out.report = report_;
                return Fail(
                    out, failCode_,
                    source_ + ": step " + std::to_string(i) + " (" + kind + ") failed: " + why);
            }
        }
        report_["snapshots"] = snapshots_;
        report_["passed"] = true;
        out.report = report_;
        out.message = source_ + ": every step held";
        return out;
    }

    // Plays the recording's input frame by frame, comparing as they come the digest after each
    // frame that took input and the checkpoints.
    ScenarioOutcome PlayRecording(int until) {
        ScenarioOutcome out;
        const Recording& r = *recording_;
        // A negative `until` means the whole recording; one past the end is cut to the last frame.
        const int end = until >= 0 ? std::min(until, r.frames) : r.frames;
        InputPlayback playback(r, platform_.get());
        RunFingerprint fingerprint(r.version);
        // Cursors into the checkpoints and marks. They only move forward, so both lists have to be
        // in order of frame; entries behind the current frame are skipped.
        size_t c = 0, m = 0;
        int agreed = 0, differs = -1, compared = 0, marksCompared = 0;
        bool byMark = false;
        // Goes on after a difference is found, so the frame count and the hash in the report cover
        // the whole stretch. It ends early only when the afterFrame hook asked to stop.
        while (fingerprint.frames() < end && !stopped_) {
            // The recorded input has to be in place before the world steps, and the fingerprint is
            // taken after it, so each digest shows what the game made of that frame's input.
            playback.BeforeFrame();
            Frame();
            const uint64_t h = fingerprint.Frame();
            const int frame = fingerprint.frames();
            bool checked = false, same = true;
            while (m < r.marks.size() && r.marks[m].frame < frame)
                ++m;
            // Marks are compared only until the first difference. From then on the game is in
            // another state, and further mismatches would say nothing new.
            if (differs < 0 && m < r.marks.size() && r.marks[m].frame == frame) {
                ++marksCompared;
                checked = true;
                same = r.marks[m].hash == RunFingerprint::FrameDigest();
                if (!same) byMark = true;
            }
            // Zero means there is no checkpoint value at this frame.
            if (h != 0) {
                while (c < r.checkpoints.size() && r.checkpoints[c].frame < frame)
                    ++c;
                if (c < r.checkpoints.size() && r.checkpoints[c].frame == frame) {
                    ++compared;
                    checked = true;
                    // Version 1 recordings keep all 64 bits of a checkpoint, the others the low
                    // 32: a hash of 0x1122334455667788 is compared as 0x55667788.
                    const uint64_t kept = r.version == 1 ? h : h & 0xffffffffu;
                    if (r.checkpoints[c].hash != kept) same = false;
                }
            }
            // Narrows the place down. With marks at 12 and 40 where only the first matches,
            // `agreed` is 12 and `differs` 40, so the fault lies in frames 13 to 40. Frames with
            // nothing to compare change neither, and after the first difference both stay as they
            // are.
            if (!checked || differs >= 0) continue;
            if (same)
                agreed = frame;
            else
                differs = frame;
        }
        // The recorded hash belongs to the full length, so it can only be compared when the replay
        // got there.
        const bool whole = fingerprint.frames() == r.frames;
        const uint64_t hash = fingerprint.Final();
        // Sixteen hex digits and the terminator. The hashes are written as text because many JSON
        // readers hold numbers as doubles and would lose the low digits.
        char hex[17];
        std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(hash));
        char recorded[17];
        std::snprintf(recorded, sizeof(recorded), "%016llx",
                      static_cast<unsigned long long>(r.hash));
        out.report = {{"recording", recordingFile_},
                      {"version", r.version},
                      {"frames", fingerprint.frames()},
                      {"recordedFrames", r.frames},
                      {"checkpointsCompared", compared},
                      {"framesCompared", marksCompared},
                      {"hash", hex},
                      {"recordedHash", recorded}};
        // All that was compared on the way agreed and yet the end differs: the last frame is then
        // the only one that can be named.
        if (whole && differs < 0 && hash != r.hash) differs = r.frames;
        if (differs >= 0) {
            out.exitCode = 1;
            out.report["firstDifferentFrame"] = differs;
            out.report["lastAgreeingFrame"] = agreed;
            out.report["foundBy"] = byMark ? "input" : "checkpoint";
            out.message = "the replay of " + recordingFile_ +
                          " differs from the recording at frame " + std::to_string(differs) +
                          (byMark ? " (the first frame that took input and went otherwise; "
                                    "it agreed at frame "
                                  : " (the first checkpoint that differs; it agreed at frame ") +
                          std::to_string(agreed) + ")";
        } else {
            out.message = "replayed " + recordingFile_ + " to frame " +
                          std::to_string(fingerprint.frames()) +
                          (whole ? std::string(", game hash ") + hex + " as recorded"
                                 : ", every checkpoint as recorded");
        }
        out.report["passed"] = out.exitCode == 0;
        return out;
    }

    // Used without a scenario document, so CheckScenario is not called; it would refuse the empty
    // object for having no steps.
    ScenarioOutcome ReplayOnly(int until) {
        ScenarioOutcome out;
        std::string error;
        if (!Open(error)) return Fail(out, 2, recordingFile_ + ": " + error);
        return PlayRecording(until);
    }

private:
    ScenarioOutcome& Fail(ScenarioOutcome& out, int code, std::string message) {
        out.exitCode = code;
        out.message = ScenarioRunner::Printable(message);
        // A report that already holds the steps is kept and gets only "passed"; the "error" field
        // appears only where the run had nothing to report yet.
        if (out.report.is_null()) out.report = json{{"scenario", source_}, {"error", out.message}};
        out.report["passed"] = false;
        return out;
    }

    // The order is fixed by what needs what: the content and profile can be refused before
    // anything is installed, the store and log have to exist before the game boots, the recorder
    // needs the platform that Boot makes, and the clock needs the new world. On false, `error`
    // says why, and the destructor undoes what had been set up.
    bool Open(std::string& error) {
        engine::content::ContentErrors errors;
        if (!scenes::LoadCheckedContent(errors)) {
            error = "the game's content has errors:\n" + errors.ToString();
            return false;
        }
        json profileDoc = s_.value("profile", json::object());
        if (recording_ != nullptr) {
            profileDoc = recording_->start.value("profile", json::object());
            // The device the run had, not one of this folder's own.
            if (recording_->start.contains("deviceId") && profileDoc.is_object())
                profileDoc["device"]["deviceId"] = recording_->start["deviceId"];
        }
        if (s_.contains("remote")) {
            // The scenario's remote values are laid over the profile's: {"a": 1} in the profile
            // and {"a": 2, "b": 3} in "remote" give 2 and 3. This changes a copy, not the caller's
            // document. A replay never has "remote", as CheckScenario forbids the two together.
            json& rc = profileDoc["remoteConfig"];
            if (!rc.is_object()) rc = json::object();
            for (auto it = s_["remote"].begin(); it != s_["remote"].end(); ++it)
                rc["values"][it.key()] = it.value();
        }
        auto profile = engine::SimulationProfile::Parse(profileDoc, source_ + " (profile)", errors);
        if (!profile) {
            error = "field 'profile': " + errors.ToString();
            return false;
        }
        // With no folder given, the run makes its own under the system's temporary directory. The
        // process id keeps programs apart, the counter the runs within one. Only such a folder is
        // deleted in Close; one the caller named stays.
        if (folder_.empty()) {
            static std::atomic<int> counter{0};
            folder_ = std::filesystem::temp_directory_path() /
                      ("sniper-run-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
            removeFolder_ = true;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        // A folder that was used before may still hold a log. Without this, the first snapshot
        // could list an earlier run's events.
        std::filesystem::remove(folder_ / engine::EventLog::kFileName, ec);
        // PlayerPrefs lives in memory for the run, so the game starts from the entries below and
        // not from a player's saved progress. It is filled before Boot because the game may read
        // it as soon as it starts.
        store_ = engine::PrefsStore::InMemory();
        engine::PlayerPrefs::Install(store_.get());
        // The reference is bound to a temporary copy whichever side is chosen, and keeps it alive
        // through the loop.
        const json& seeded =
            recording_ != nullptr ? recording_->start["store"] : s_.value("store", kNoEntries);
        for (const json& e : seeded)
            if (e.is_object() && e.contains("key") && e.contains("type") && e.contains("value")) {
                const std::string key = e["key"];
                const std::string type = e["type"];
                if (type == "int") engine::PlayerPrefs::SetInt(key, e["value"].get<int>());
                if (type == "float") engine::PlayerPrefs::SetFloat(key, e["value"].get<float>());
                if (type == "string")
                    engine::PlayerPrefs::SetString(key, e["value"].get<std::string>());
            }
        std::string logError;
        log_ = engine::EventLog::Open(folder_ / engine::EventLog::kFileName, logError);
        if (!log_) {
            error = "cannot write the event log: " + logError;
            return false;
        }
        engine::EventLog::Install(log_.get());
        // The screen a picture shows; the same for every run, so layouts (and runs) repeat.
        const json& from = recording_ != nullptr ? recording_->start : s_;
        const json screen = from.value("screen", json::array({1280, 720}));
        engine::Screen::SetResolution(screen[0].get<int>(), screen[1].get<int>());
        // Without a seed or frame time the run still gets fixed ones, 1 and a sixtieth of a
        // second, so the same scenario repeats the same way.
        config_.seed = from.value("seed", 1u);
        config_.frameTime = from.value("frameTime", 1.0 / 60.0);
        frameTime_ = config_.frameTime;
        // Kept as a member, as Boot reads it again at every relaunch.
        profile_ = std::move(*profile);
        Boot();
        if (!recordFile_.empty()) {
            recorder_ = InputRecorder::Open(
                recordFile_,
                RecordingStart(config_.seed, config_.frameTime, profileDoc, platform_.get()),
                error);
            if (!recorder_) return false;
            // The hook holds the recorder's bare pointer. Close clears it before the recorder
            // goes, or the next event fed would reach a dead object.
            engine::UiAutomation::Get()->onFeed = [r = recorder_.get()](char kind, int id,
                                                                        engine::Vector2 p) {
                r->Add(kind, id, p.x, p.y);
            };
        }
        // The device's date: the profile's, else a fixed one, never the real day. Set once the
        // world exists, as its time starts at 0.
        if (profile_.device.dateTime)
            engine::DeviceClock::StartAt(*profile_.device.dateTime);
        else
            engine::DeviceClock::Reset();
        return true;
    }

    // One launch of the game on the scenario's store and data folder.
    void Boot() {
        world_ = std::make_unique<engine::World>(config_);
        platform_ = std::make_unique<engine::DesktopPlatform>(profile_, log_.get(), folder_);
        // A new switch starts with offline false, so after a relaunch an earlier offline step no
        // longer counts and has to be given again.
        network_ = std::make_unique<SwitchableNetwork>(*platform_);
        engine::PlatformServices services = platform_->services();
        // Has to be replaced before Install, or the game would get the platform's own network and
        // the offline step would have no effect.
        services.network = network_.get();
        engine::Platform::Install(services);
        sdks_ = std::make_unique<sdk::sim::SimSdks>(platform_->profile(), log_.get(), folder_);
        sdk::Sdks::Install(sdks_->services());
        world_->AddSystem<engine::DesktopPlatformSystem>(*platform_);
        scenes::RegisterScenes();
        engine::SceneManager::LoadScene(ToInt(SceneNames::Splash));
    }

    // The game is closed and started again `hours` later on the device's clock, with the same
    // saved progress and data folder (a player coming back the next day).
    void Relaunch(double hours) {
        // Read before Halt takes the world away, because the device clock runs on the world's
        // time. 24 hours add 86400 seconds and 0.5 adds 1800; a fraction of a second is dropped.
        const int64_t resumeAt = engine::DeviceClock::Now() + static_cast<int64_t>(hours * 3600);
        // The camera's renderer holds the world's meshes and textures: it goes with the world.
        camera_.reset();
        Halt();
        // store_ and log_ are not touched by Halt, which is what carries the progress over and
        // keeps one log across launches.
        log_->Write("runner", "relaunch", {{"hours", hours}});
        Boot();
        engine::DeviceClock::StartAt(resumeAt);  // after the new world: its time starts at 0
    }

    // Takes down in the reverse order of Boot. The world shuts down first, while the SDKs and
    // platform are still installed, so objects that call them on their way out still find them.
    // The network wrapper goes before the platform it refers to.
    void Halt() {
        if (world_) world_->Shutdown();
        world_.reset();
        sdk::Sdks::Uninstall();
        sdks_.reset();
        engine::Platform::Uninstall();
        network_.reset();
        platform_.reset();
    }

    // Also runs after an Open that failed halfway, so a missing world or recorder has to be
    // allowed for. Unlike Halt it also ends the recording and lets go of the store and the log.
    void Close() {
        // The camera's renderer holds the world's meshes and textures: it goes first.
        camera_.reset();
        if (recorder_) {
            engine::UiAutomation::Get()->onFeed = nullptr;
            std::string error;
            recorder_->Finish(error);
            recorder_.reset();
        }
        if (world_) world_->Shutdown();
        world_.reset();
        sdk::Sdks::Uninstall();
        sdks_.reset();
        engine::Platform::Uninstall();
        // The global pointers to the log and the store are cleared before their owners go.
        engine::EventLog::Install(nullptr);
        engine::PlayerPrefs::Install(nullptr);
        log_.reset();
        if (removeFolder_) {
            std::error_code ec;
            // Comes last, after the log in the folder has been closed. An error is ignored: a
            // folder left behind does not change the run's result.
            std::filesystem::remove_all(folder_, ec);
        }
    }

    // The one place that steps the world, for steps and replays alike. The axes are sampled before
    // the step, as that is what the frame will see, and the recorder closes the frame after it.
    // The hook runs last, so a window shows the finished frame; when it returns false, stopped_
    // ends a replay.
    void Frame() {
        if (recorder_) recorder_->SampleAxes();
        world_->Step();
        if (recorder_) recorder_->FrameDone();
        if (afterFrame_ && !afterFrame_()) stopped_ = true;
    }

    // Whether the condition holds now, and what was there instead.
    bool Holds(const json& c, std::string& seen) {
        engine::UiAutomation* ui = engine::UiAutomation::Get();
        bool held = false;
        json value;
        if (c.contains("scene")) {
            const std::string name = c["scene"];
            held = engine::SceneManager::GetSceneByName(name) != nullptr;
            json loaded = json::array();
            for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
                loaded.push_back(engine::SceneManager::GetSceneAt(i)->name());
            seen = "loaded scenes " + loaded.dump();
        } else if (c.contains("visible")) {
            const std::string path = c["visible"];
            engine::GameObject* go = ui->FindWidget(path);
            // A widget that does not exist counts as not visible. With "not", a path that matches
            // nothing therefore holds as well.
            held = go != nullptr && go->activeInHierarchy();
            seen = go == nullptr ? "no widget at '" + path + "'"
                                 : "'" + path + "' is " + (held ? "shown" : "hidden");
        } else if (c.contains("interactable")) {
            const engine::UiAutomation::Result r =
                ui->CanClick(c["interactable"].get<std::string>());
            held = r.ok;
            seen = r.ok ? "it can be clicked" : r.error;
        } else {
            if (c.contains("text")) {
                const std::string path = c["text"];
                value = ui->FindWidget(path) ? json(ui->TextOf(path)) : json();
                seen = "text of '" + path + "' is " + Shown(value);
            } else if (c.contains("store")) {
                const std::string key = c["store"];
                for (const engine::PrefsEntry& e : engine::PlayerPrefs::store().Entries())
                    if (e.key == key) value = StoreValue(e);
                seen = "store key '" + key + "' is " + Shown(value);
            } else if (c.contains("remote")) {
                const std::string key = c["remote"];
                const json values = RemoteValues();
                // What is not there stays null. {"equals": null} thus holds for a missing key,
                // while contains and atLeast fail on it.
                value = values.contains(key) ? values[key] : json();
                seen = "remote value '" + key + "' is " + Shown(value);
            } else {
                const std::string field = c["session"];
                const json state = SessionState();
                value = state.contains(field) ? state[field] : json();
                seen = "session " + field + " is " + Shown(value);
            }
            // Only one comparison is used: equals before contains before atLeast. Numbers compare
            // by value, so 3 equals 3.0. A float from the store is widened to double first: 0.5
            // matches exactly, but 0.1f becomes 0.10000000149 and does not equal 0.1.
            if (c.contains("equals")) {
                held = value == c["equals"] || (value.is_number() && c["equals"].is_number() &&
                                                value.get<double>() == c["equals"].get<double>());
            } else if (c.contains("contains")) {
                held = value.is_string() &&
                       value.get<std::string>().find(c["contains"].get<std::string>()) !=
                           std::string::npos;
            } else {
                held = value.is_number() && value.get<double>() >= c["atLeast"].get<double>();
            }
        }
        // Turns the result around after the comparison, so it also makes a missing value pass.
        if (c.value("not", false)) held = !held;
        return held;
    }

    static std::string Expected(const json& c) { return c.dump(); }

    // A bot that plays as the headless run does, pressing a dialog's first button.
    std::unique_ptr<HeadlessBot> MakeBot() {
        auto bot = std::make_unique<HeadlessBot>([](const std::string&) {});
        // Copies the bare pointers of the platform and the recorder. The bot must not outlive the
        // step it is made for, as a relaunch replaces the platform.
        bot->SetDialogs([p = platform_.get(), r = recorder_.get()] {
            const engine::DesktopPlatform::DialogRecord* open = p->openDialog();
            if (open == nullptr || open->request.buttons.empty()) return false;
            // Read before the press, which may close the dialog that `open` points to. The press
            // is recorded only once it has worked.
            const int id = open->id;
            if (!p->PressDialogButton(id, 0)) return false;
            if (r != nullptr) r->Add('q', id, 0);
            return true;
        });
        return bot;
    }

    bool DoFrames(const json& step, std::string&) {
        for (int i = 0; i < step["count"].get<int>(); ++i)
            Frame();
        return true;
    }

    bool DoSeconds(const json& step, std::string&) {
        // Counted in frames, so a sum of frame times never adds or drops one.
        const double frames = step["seconds"].get<double>() / frameTime_;
        for (long i = 0, n = static_cast<long>(std::ceil(frames - 1e-6)); i < n; ++i)
            Frame();
        return true;
    }

    bool DoUntil(const json& step, std::string& why) {
        const double timeout = step.value("timeout", 30.0);
        // Measured in unscaled time, so a game that slows or stops timeScale does not stretch the
        // wait.
        const double until = engine::Time::unscaledTimeAsDouble + timeout;
        std::string seen;
        // Asked before the first frame, so a condition that holds already costs no time, and asked
        // once more after the last one. A timeout of 0 is a single look. The 1e-9 keeps rounding
        // in the summed time from adding a frame.
        while (!Holds(step["condition"], seen)) {
            if (engine::Time::unscaledTimeAsDouble >= until - 1e-9) {
                why = "expected " + Expected(step["condition"]) + " within " +
                      json(timeout).dump() + " s; " + seen;
                return false;
            }
            Frame();
        }
        return true;
    }

    // Looks once and runs no frame, so several expect steps in a row judge the same moment.
    bool DoExpect(const json& step, std::string& why) {
        std::string seen;
        if (Holds(step["condition"], seen)) return true;
        why = "expected " + Expected(step["condition"]) + "; " + seen;
        return false;
    }

    // A tap that does nothing would let the scenario go on and fail later in a place that explains
    // little. So besides CanClick this asks whether something would answer it.
    bool DoClick(const json& step, std::string& why) {
        engine::UiAutomation* ui = engine::UiAutomation::Get();
        const std::string path = step["path"];
        if (engine::UiAutomation::Result r = ui->CanClick(path); !r) {
            why = "cannot click: " + r.error;
            return false;
        }
        engine::GameObject* go = ui->FindWidget(path);
        // The path may name a label or image inside the button, so the button is looked for
        // upwards. None at all is fine here; the next test covers widgets with handlers of their
        // own.
        if (auto* b = go->GetComponentInParent<engine::Button>();
            b != nullptr && b->onClick.GetListenerCount() == 0) {
            why = "cannot click: '" + engine::UiAutomation::PathOf(b->gameObject()) +
                  "' is a button with nothing wired to it";
            return false;
        }
        if (engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(go) == nullptr &&
            engine::EventSystem::GetEventHandler<engine::IPointerDownHandler>(go) == nullptr) {
            why = "cannot click: nothing at '" + path + "' answers a tap";
            return false;
        }
        ui->Click(path);
        // The frame lets the game take the tap before the next step looks.
        Frame();
        return true;
    }

    bool DoFire(const json& step, std::string& why) {
        engine::UiAutomation* ui = engine::UiAutomation::Get();
        std::string path = step.value("path", "");
        // With no path given, the touch area is used if it can be clicked now, else the button's
        // face.
        if (path.empty()) path = ui->CanClick(kFireArea) ? kFireArea : kFireFace;
        engine::UiAutomation::Result r = ui->Press(path);
        if (!r) {
            why = "cannot press the fire control: " + r.error;
            return false;
        }
        // Held for 40 frames unless the step says otherwise, then released by the pointer the
        // press was given, with one more frame so that the release is seen.
        for (int i = 0; i < step.value("hold", 40); ++i)
            Frame();
        ui->Release(r.pointerId);
        Frame();
        return true;
    }

    bool DoPress(const json& step, std::string& why) {
        const std::string path = step["path"];
        const engine::UiAutomation::Result r = engine::UiAutomation::Get()->Press(path);
        if (!r) {
            why = "cannot press '" + path + "': " + r.error;
            return false;
        }
        // Remembered until a release step names the path or names none. Pressing the same path
        // twice makes two entries, each with its own pointer.
        held_.push_back({path, r.pointerId});
        Frame();
        return true;
    }

    bool DoRelease(const json& step, std::string& why) {
        const std::string path = step.value("path", "");
        bool any = false;
        // The index moves only when nothing was erased, as the next entry slides into the freed
        // place. With fire, menu, fire held, releasing fire removes the first, skips menu and
        // removes the last.
        for (size_t i = 0; i < held_.size();) {
            if (path.empty() || held_[i].first == path) {
                engine::UiAutomation::Get()->Release(held_[i].second);
                held_.erase(held_.begin() + static_cast<long>(i));
                any = true;
            } else {
                ++i;
            }
        }
        // Releasing what is not held is a failure, so a scenario with its press and release out of
        // step is noticed.
        if (!any) {
            why = path.empty() ? std::string("nothing is pressed")
                               : "'" + path + "' is not pressed by an earlier press step";
            return false;
        }
        Frame();
        return true;
    }

    bool DoDrag(const json& step, std::string& why) {
        const std::string path = step["path"];
        const json& by = step["by"];
        const int frames = step.value("frames", 10);
        const engine::UiAutomation::Result r = engine::UiAutomation::Get()->Drag(
            path, engine::Vector2(by[0].get<float>(), by[1].get<float>()), frames);
        if (!r) {
            why = "cannot drag '" + path + "': " + r.error;
            return false;
        }
        // The drag's last event lands at the start of the frame after its last step.
        for (int i = 0; i <= frames + 1; ++i)
            Frame();
        return true;
    }

    bool DoLook(const json& step, std::string&) {
        const int frames = step.value("frames", 1);
        for (int i = 0; i < frames; ++i) {
            // An axis the step leaves out is set to 0, so nothing from before is mixed in.
            engine::Input::SetAxis("Mouse X", step.value("x", 0.0f));
            engine::Input::SetAxis("Mouse Y", step.value("y", 0.0f));
            Frame();
        }
        // Put back so that the look ends with this step; no frame is run for it.
        engine::Input::SetAxis("Mouse X", 0.0f);
        engine::Input::SetAxis("Mouse Y", 0.0f);
        return true;
    }

    bool DoAutoplay(const json& step, std::string& why) {
        const double timeout = step.value("timeout", 600.0);
        const double until = engine::Time::unscaledTimeAsDouble + timeout;
        // A new bot for each step, so missions finished in earlier steps do not count.
        std::unique_ptr<HeadlessBot> bot = MakeBot();
        while (bot->missionsFinished() < 1) {
            if (engine::Time::unscaledTimeAsDouble >= until) {
                why = "the bot did not finish a mission within " + json(timeout).dump() + " s";
                return false;
            }
            // The frame comes first, so the bot acts on what the game shows after it.
            Frame();
            bot->Act();
        }
        return true;
    }

    bool DoBot(const json& step, std::string& why) {
        const double timeout = step.value("timeout", 600.0);
        const double until = engine::Time::unscaledTimeAsDouble + timeout;
        std::unique_ptr<HeadlessBot> bot = MakeBot();
        std::string seen;
        // The bot acts only while the condition does not hold, so it never takes the action
        // the scenario stops to take itself (the win screen's Next, say).
        while (!Holds(step["until"], seen)) {
            if (engine::Time::unscaledTimeAsDouble >= until - 1e-9) {
                why = "the bot played " + json(timeout).dump() + " s and " +
                      Expected(step["until"]) + " did not hold; " + seen;
                return false;
            }
            Frame();
            // Asked again right after the frame, because the condition may have come true in it
            // and the bot must not act then.
            if (!Holds(step["until"], seen)) bot->Act();
        }
        return true;
    }

    bool DoPause(const json&, std::string&) {
        engine::Platform::lifecycle().Pause();
        Frame();
        return true;
    }

    bool DoResume(const json&, std::string&) {
        engine::Platform::lifecycle().Resume();
        Frame();
        return true;
    }

    bool DoNetwork(const json& step, std::string&) {
        const std::string kind = step["do"];
        // "online" only takes the switch away; whether there is a network is then again up to the
        // profile.
        network_->offline = kind == "offline";
        // The platform's own log line follows the profile; say what the step did.
        log_->Write("runner", kind);
        Frame();
        return true;
    }

    bool DoDialog(const json& step, std::string& why) {
        const std::string button = step["button"];
        const engine::DesktopPlatform::DialogRecord* open = platform_->openDialog();
        if (open == nullptr) {
            why = "no dialog is open to press '" + button + "'";
            return false;
        }
        // The id and the button's place are taken before the press, as the dialog may be gone
        // after it and the recorder needs both.
        const int id = open->id;
        const auto& labels = open->request.buttons;
        // One past the last label when there is no such button, but then the press below fails and
        // the number is not used.
        const long index = std::find(labels.begin(), labels.end(), button) - labels.begin();
        if (!platform_->PressDialogButton(button)) {
            why = "the open dialog '" + open->request.title + "' has no button '" + button +
                  "' (it has " + json(open->request.buttons).dump() + ")";
            return false;
        }
        if (recorder_) recorder_->Add('q', id, static_cast<float>(index));
        Frame();
        return true;
    }

    bool DoRelaunch(const json& step, std::string&) {
        Relaunch(step.value("hours", 0.0));
        Frame();
        return true;
    }

    bool DoSnapshot(const json& step, std::string&) {
        // No frame is run, so the snapshot shows the state the step before it left.
        snapshots_.push_back(Snapshot(step["name"]));
        return true;
    }

    bool DoScreenshot(const json& step, std::string& why) {
        // Opened at the first screenshot, so scenarios without one need no graphics, then kept for
        // the next. A relaunch drops it, and the next screenshot opens a new one.
        if (!camera_) {
            std::string error = "this program cannot draw pictures";
            if (openCamera_) camera_ = openCamera_(error);
            if (!camera_) {
                // Not the game's fault: the scenario cannot be run on this machine.
                failCode_ = 2;
                why = "cannot take a screenshot: " + error;
                return false;
            }
        }
        // Relative to the working directory, as every command-line tool's paths are.
        const std::filesystem::path file = step["file"].get<std::string>();
        std::error_code ec;
        // An error is not looked at here: if the folder is missing, Shoot cannot write the file
        // and says so.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        std::string error;
        if (!camera_->Shoot(file, step.value("overlay", false), error)) {
            why = "cannot write " + file.string() + ": " + error;
            return false;
        }
        // The list does not exist before the first picture; push_back on a null json makes it an
        // array.
        report_["screenshots"].push_back(file.string());
        return true;
    }

    // What a listener would hear: each sound playing, its clip, the mixer group it goes to and
    // the level it arrives at (its volume through the group faders, in dB), and the faders.
    static json AudioState() {
        json playing = json::array();
        if (engine::AudioSystem* system = engine::AudioSystem::Find()) {
            for (const engine::AudioSource* s : system->sources()) {
                // A source may be silent itself while one-shots started on it still sound, so
                // either is enough to be listed.
                if (s == nullptr || !(s->isPlaying() || s->oneShotsPlaying() > 0)) continue;
                const float gain = s->effectiveGain();
                json v = {{"object", s->gameObject()->name},
                          {"clip", s->clip ? s->clip->name : std::string()},
                          {"group", s->outputAudioMixerGroup ? s->outputAudioMixerGroup->name()
                                                             : std::string("Master")},
                          {"levelDb", gain > 1e-5f ? 20.0f * std::log10(gain) : -100.0f}};
                if (s->oneShotsPlaying() > 0) v["oneShots"] = s->oneShotsPlaying();
                playing.push_back(v);
            }
        }
        json faders = json::object();
        if (engine::AudioMixerPtr mixer = engine::AudioMixer::Find("Main"))
            for (const engine::AudioMixerGroupPtr& g : mixer->groups())
                faders[g->name()] = g->volume();
        return {{"playing", playing}, {"groups", faders}};
    }

    json Snapshot(const std::string& name) {
        json snap;
        snap["name"] = name;
        snap["frame"] = engine::Time::frameCount;
        snap["time"] = engine::Time::time;
        snap["unscaledTime"] = engine::Time::unscaledTimeAsDouble;
        snap["timeScale"] = engine::Time::timeScale;
        json scenes = json::array();
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            scenes.push_back(engine::SceneManager::GetSceneAt(i)->name());
        snap["scenes"] = scenes;
        snap["session"] = SessionState();
        snap["remote"] = RemoteValues();
        json widgets = json::array();
        const json dump = engine::UiAutomation::Get()->Dump(false);
        for (const json& w : dump["widgets"]) {
            // Fully transparent widgets are left out, as a player would not see them; one without
            // an alpha counts as opaque.
            if (w.value("alpha", 1.0f) <= 0.0f) continue;
            json v = {{"path", w["path"]}};
            if (w.contains("text")) v["text"] = w["text"];
            if (w.contains("interactable")) v["interactable"] = w["interactable"];
            widgets.push_back(v);
        }
        snap["ui"] = widgets;
        snap["audio"] = AudioState();
        json store = json::object();
        for (const engine::PrefsEntry& e : engine::PlayerPrefs::store().Entries())
            store[e.key] = StoreValue(e);
        snap["store"] = store;
        engine::content::ContentErrors errors;
        const std::vector<json> lines = engine::EventLog::ReadFile(log_->file(), errors);
        json events = json::array();
        for (size_t i = eventsSeen_; i < lines.size(); ++i)
            events.push_back(lines[i]);
        eventsSeen_ = lines.size();
        snap["events"] = events;
        return snap;
    }

    // A reference, not a copy, so the document passed in must outlive the run.
    const json& s_;
    std::string source_;
    std::filesystem::path folder_;
    std::function<std::unique_ptr<ScenarioCamera>(std::string&)> openCamera_;
    std::function<bool()> afterFrame_;
    std::filesystem::path recordFile_;
    std::unique_ptr<InputRecorder> recorder_;
    const Recording* recording_ = nullptr;
    std::string recordingFile_;
    bool stopped_ = false;
    bool removeFolder_ = false;
    std::unique_ptr<engine::PrefsStore> store_;
    std::unique_ptr<engine::EventLog> log_;
    std::unique_ptr<engine::World> world_;
    engine::WorldConfig config_;
    engine::SimulationProfile profile_;
    std::unique_ptr<engine::DesktopPlatform> platform_;
    // Declared after platform_ and so destroyed before it, as it holds a reference to it.
    std::unique_ptr<SwitchableNetwork> network_;
    std::unique_ptr<sdk::sim::SimSdks> sdks_;
    std::unique_ptr<ScenarioCamera> camera_;
    std::vector<std::pair<std::string, int>> held_;  // press steps not yet released
    json report_ = json::object();
    json snapshots_ = json::array();
    // Log lines already handed out in a snapshot.
    size_t eventsSeen_ = 0;
    double frameTime_ = 1.0 / 60.0;
    int failCode_ = 1;
};

// Defined after the class because it needs the addresses of its members. "offline" and "online"
// share one method, which tells them apart by the step's "do".
const std::map<std::string, StepKind>& ScenarioRun::Kinds() {
    static const std::map<std::string, StepKind> kinds = {
        {"frames", {&ScenarioRun::DoFrames}},     {"seconds", {&ScenarioRun::DoSeconds}},
        {"until", {&ScenarioRun::DoUntil}},       {"expect", {&ScenarioRun::DoExpect}},
        {"click", {&ScenarioRun::DoClick}},       {"fire", {&ScenarioRun::DoFire}},
        {"press", {&ScenarioRun::DoPress}},       {"release", {&ScenarioRun::DoRelease}},
        {"drag", {&ScenarioRun::DoDrag}},         {"look", {&ScenarioRun::DoLook}},
        {"autoplay", {&ScenarioRun::DoAutoplay}}, {"bot", {&ScenarioRun::DoBot}},
        {"pause", {&ScenarioRun::DoPause}},       {"resume", {&ScenarioRun::DoResume}},
        {"offline", {&ScenarioRun::DoNetwork}},   {"online", {&ScenarioRun::DoNetwork}},
        {"dialog", {&ScenarioRun::DoDialog}},     {"snapshot", {&ScenarioRun::DoSnapshot}},
        {"relaunch", {&ScenarioRun::DoRelaunch}}, {"screenshot", {&ScenarioRun::DoScreenshot}},
    };
    return kinds;
}

}  // namespace

ScenarioOutcome ScenarioRunner::Run(const json& scenario, const std::string& source,
                                    const ScenarioOptions& options) {
    // A run with no window and no pictures to take shows nobody a falling body.
    const bool shown = options.afterFrame || options.openCamera;
    // Switches the setting off for an unseen run but never on when the caller had it off. Declared
    // before `run`, so it is destroyed after it and the setting is put back only once the run has
    // closed. A scenario that starts from a recording then takes the recording's value in
    // SetRecording.
    const engine::RagdollSight sight(shown && engine::Physics::ragdollsSeen);
    ScenarioRun run(scenario, source, options);
    return run.Go();
}

ScenarioOutcome ScenarioRunner::Replay(const std::filesystem::path& file, int until,
                                       const ScenarioOptions& options) {
    ScenarioOutcome out;
    std::string error;
    const std::unique_ptr<Recording> recording = Recording::Read(file, error);
    if (!recording) {
        out.exitCode = 2;
        out.message = Printable(error);
        out.report = {
            {"recording", Printable(file.string())}, {"error", out.message}, {"passed", false}};
        return out;
    }
    // The run keeps a reference to this, so it has to be declared before `run`. Being empty, it
    // leaves profile, store and screen to the recording.
    const json none = json::object();
    // Always a folder of its own: a replay never touches the player's data.
    ScenarioOptions own = options;
    own.dataFolder.clear();
    const engine::RagdollSight sight(engine::Physics::ragdollsSeen);  // the recording's, below
    ScenarioRun run(none, Printable(file.string()), own);
    run.SetRecording(recording.get(), Printable(file.string()));
    return run.ReplayOnly(until);
}

ScenarioOutcome ScenarioRunner::RunFile(const std::filesystem::path& file,
                                        const ScenarioOptions& options) {
    ScenarioOutcome out;
    const std::string name = Printable(file.string());
    // Fills `out` for a file that never became a scenario, with the same report fields as a
    // refused run, so a reader of reports needs no special case.
    auto refuse = [&](const std::string& why) {
        out.exitCode = 2;
        out.message = Printable(name + ": " + why);
        out.report = {{"scenario", name}, {"error", out.message}, {"passed", false}};
        return out;
    };
    std::error_code ec;
    // A stream opens a folder without complaint and fails only at the first read.
    if (std::filesystem::is_directory(file, ec))
        return refuse("is a folder, not a scenario file (a .json file in it, say)");
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse("cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return refuse("cannot be read");
    json doc;
    try {
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {
        // Parse errors, bytes that are not UTF-8 and numbers beyond the double range alike.
        return refuse(std::string("not valid JSON: ") + e.what());
    }
    return Run(doc, name, options);
}

}  // namespace frontend
