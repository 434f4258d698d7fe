#include "frontend/ScenarioRunner.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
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
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DesktopPlatformSystem.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulationProfile.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "frontend/HeadlessBot.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "sdk/sim/SimSdks.h"
#include "services/CustomAdsScript.h"

namespace frontend {

namespace {
using nlohmann::json;

// A scenario that cannot be run: which step (-1: the scenario itself), which field, why.
struct BadScenario {
    int step = -1;
    std::string field;
    std::string reason;
    std::string Message(const std::string& source) const {
        std::string where = source;
        if (step >= 0) where += ": step " + std::to_string(step);
        if (!field.empty()) where += ": field '" + field + "'";
        return where + ": " + reason;
    }
};

const std::set<std::string> kTopFields = {"description", "seed",    "frameTime", "store",
                                          "remote",      "profile", "steps"};
// The fields each step kind takes besides "do".
const std::map<std::string, std::set<std::string>> kStepFields = {
    {"frames", {"count"}},
    {"seconds", {"seconds"}},
    {"until", {"condition", "timeout"}},
    {"expect", {"condition"}},
    {"click", {"path"}},
    {"fire", {"hold", "path"}},
    {"look", {"x", "y", "frames"}},
    {"autoplay", {"timeout"}},
    {"pause", {}},
    {"resume", {}},
    {"offline", {}},
    {"online", {}},
    {"dialog", {"button"}},
    {"snapshot", {"name"}},
};
const std::set<std::string> kConditionKeys = {"scene", "visible", "interactable", "text",
                                              "store", "session", "remote"};
const std::set<std::string> kConditionFields = {"scene",    "visible", "interactable", "text",
                                                "store",    "session", "remote",       "equals",
                                                "contains", "atLeast", "not"};

constexpr const char* kFireArea =
    "MissionCanvas/MissionUi/ControllerCanves/ControllerHudBase/TouchFireBtn";
constexpr const char* kFireFace =
    "MissionCanvas/MissionUi/ControllerCanves/ControllerHudBase/MainFireBtn/FireButtonFace";

void Require(bool ok, int step, const std::string& field, const std::string& reason) {
    if (!ok) throw BadScenario{step, field, reason};
}

// A run is bounded: no step may ask for more than a day of frames or seconds.
constexpr double kMostFrames = 60.0 * 60 * 60 * 24;
constexpr double kMostSeconds = 60.0 * 60 * 24;

void CheckNumber(const json& step, int index, const char* field, bool whole, double min,
                 double max) {
    if (!step.contains(field)) return;
    const json& v = step[field];
    Require(v.is_number() && (!whole || v.is_number_integer()), index, field,
            whole ? "must be a whole number" : "must be a number");
    const double d = v.get<double>();
    Require(d >= min, index, field, "must be at least " + json(min).dump());
    Require(d <= max, index, field, "must be at most " + json(max).dump());
}

void CheckString(const json& step, int index, const char* field, bool required) {
    if (!step.contains(field)) {
        Require(!required, index, field, "is required");
        return;
    }
    Require(step[field].is_string() && !step[field].get<std::string>().empty(), index, field,
            "must be a non-empty string");
}

void CheckCondition(const json& c, int index, const std::string& field) {
    Require(c.is_object(), index, field, "must be an object");
    int keys = 0;
    for (auto it = c.begin(); it != c.end(); ++it) {
        Require(kConditionFields.count(it.key()) > 0, index, field + "." + it.key(),
                "is not a condition field (scene, visible, interactable, text, store, session, "
                "remote, equals, contains, atLeast, not)");
        if (kConditionKeys.count(it.key())) {
            ++keys;
            Require(it->is_string(), index, field + "." + it.key(), "must be a string");
        }
    }
    Require(keys == 1, index, field,
            "must name exactly one of scene, visible, interactable, text, store, session, remote");
    if (c.contains("contains"))
        Require(c["contains"].is_string(), index, field + ".contains", "must be a string");
    if (c.contains("atLeast"))
        Require(c["atLeast"].is_number(), index, field + ".atLeast", "must be a number");
    if (c.contains("not"))
        Require(c["not"].is_boolean(), index, field + ".not", "must be a boolean");
    if (c.contains("text") || c.contains("store") || c.contains("session") || c.contains("remote"))
        Require(c.contains("equals") || c.contains("contains") || c.contains("atLeast"), index,
                field, "needs equals, contains or atLeast");
}

void Validate(const json& s) {
    Require(s.is_object(), -1, "", "a scenario is a JSON object");
    for (auto it = s.begin(); it != s.end(); ++it)
        Require(kTopFields.count(it.key()) > 0, -1, it.key(),
                "unknown field (description, seed, frameTime, store, remote, profile, steps)");
    if (s.contains("seed"))
        Require(s["seed"].is_number_integer() && s["seed"].get<int64_t>() >= 0 &&
                    s["seed"].get<int64_t>() <= 0xffffffffll,
                -1, "seed", "must be a whole number from 0 to 4294967295");
    if (s.contains("frameTime"))
        Require(s["frameTime"].is_number() && s["frameTime"].get<double>() > 0 &&
                    s["frameTime"].get<double>() <= 1.0,
                -1, "frameTime", "must be a number of seconds above 0 and at most 1");
    if (s.contains("store")) {
        Require(s["store"].is_array(), -1, "store", "must be a list of {key, type, value}");
        for (size_t i = 0; i < s["store"].size(); ++i) {
            const json& e = s["store"][i];
            const std::string f = "store[" + std::to_string(i) + "]";
            Require(e.is_object() && e.contains("key") && e["key"].is_string() &&
                        e.contains("type") && e.contains("value") && e.size() == 3,
                    -1, f, "must be {\"key\": string, \"type\": int|float|string, \"value\": ...}");
            const std::string type = e["type"].is_string() ? e["type"].get<std::string>() : "";
            Require(type == "int" || type == "float" || type == "string", -1, f + ".type",
                    "must be \"int\", \"float\" or \"string\"");
            const json& v = e["value"];
            Require(type == "int"     ? v.is_number_integer()
                    : type == "float" ? v.is_number()
                                      : v.is_string(),
                    -1, f + ".value", "is not of type " + type);
        }
    }
    if (s.contains("remote")) Require(s["remote"].is_object(), -1, "remote", "must be an object");
    if (s.contains("profile"))
        Require(s["profile"].is_object(), -1, "profile", "must be a simulation profile object");
    Require(s.contains("steps") && s["steps"].is_array(), -1, "steps", "must be a list of steps");
    const json& steps = s["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const int n = static_cast<int>(i);
        const json& step = steps[i];
        Require(step.is_object(), n, "", "a step is an object with a \"do\" field");
        Require(step.contains("do") && step["do"].is_string(), n, "do",
                "is required: the step's kind");
        const std::string kind = step["do"];
        const auto known = kStepFields.find(kind);
        Require(known != kStepFields.end(), n, "do",
                "unknown step kind '" + kind +
                    "' (frames, seconds, until, expect, click, fire, look, autoplay, pause, "
                    "resume, offline, online, dialog, snapshot)");
        for (auto it = step.begin(); it != step.end(); ++it)
            Require(it.key() == "do" || known->second.count(it.key()) > 0, n, it.key(),
                    "is not a field of a '" + kind + "' step");
        if (kind == "frames") {
            Require(step.contains("count"), n, "count", "is required");
            CheckNumber(step, n, "count", true, 1, kMostFrames);
        } else if (kind == "seconds") {
            Require(step.contains("seconds"), n, "seconds", "is required");
            CheckNumber(step, n, "seconds", false, 0, kMostSeconds);
        } else if (kind == "until" || kind == "expect") {
            Require(step.contains("condition"), n, "condition", "is required");
            CheckCondition(step["condition"], n, "condition");
            CheckNumber(step, n, "timeout", false, 0, kMostSeconds);
        } else if (kind == "click") {
            CheckString(step, n, "path", true);
        } else if (kind == "fire") {
            CheckString(step, n, "path", false);
            CheckNumber(step, n, "hold", true, 1, kMostFrames);
        } else if (kind == "look") {
            CheckNumber(step, n, "x", false, -1000, 1000);
            CheckNumber(step, n, "y", false, -1000, 1000);
            CheckNumber(step, n, "frames", true, 1, kMostFrames);
        } else if (kind == "autoplay") {
            CheckNumber(step, n, "timeout", false, 1, kMostSeconds);
        } else if (kind == "dialog") {
            CheckString(step, n, "button", true);
        } else if (kind == "snapshot") {
            CheckString(step, n, "name", true);
        }
    }
}

// The network as the profile says, unless a step took it away.
class SwitchableNetwork final : public engine::Network {
public:
    explicit SwitchableNetwork(engine::Network& inner) : inner_(inner) {}
    engine::NetworkReachability internetReachability() const override {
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

class ScenarioRun {
public:
    ScenarioRun(const json& scenario, std::string source, std::filesystem::path folder)
        : s_(scenario), source_(std::move(source)), folder_(std::move(folder)) {}
    ~ScenarioRun() { Close(); }

    ScenarioOutcome Go() {
        ScenarioOutcome out;
        try {
            Validate(s_);
        } catch (const BadScenario& bad) {
            return Fail(out, 2, bad.Message(source_));
        }
        std::string error;
        if (!Open(error)) return Fail(out, 2, source_ + ": " + error);
        report_["scenario"] = source_;
        report_["steps"] = json::array();
        const json& steps = s_["steps"];
        for (size_t i = 0; i < steps.size(); ++i) {
            std::string why;
            const bool held = Step(steps[i], why);
            json r = {{"step", i}, {"do", steps[i]["do"]}, {"held", held}};
            if (!held) r["failure"] = why;
            report_["steps"].push_back(r);
            if (!held) {
                report_["failedStep"] = i;
                report_["snapshots"] = snapshots_;
                out.report = report_;
                return Fail(out, 1,
                            source_ + ": step " + std::to_string(i) + " (" +
                                steps[i]["do"].get<std::string>() + ") failed: " + why);
            }
        }
        report_["snapshots"] = snapshots_;
        report_["passed"] = true;
        out.report = report_;
        out.message = source_ + ": every step held";
        return out;
    }

private:
    ScenarioOutcome& Fail(ScenarioOutcome& out, int code, std::string message) {
        out.exitCode = code;
        out.message = std::move(message);
        if (out.report.is_null()) out.report = json{{"scenario", source_}, {"error", out.message}};
        out.report["passed"] = false;
        return out;
    }

    bool Open(std::string& error) {
        engine::content::ContentErrors errors;
        if (!GameContent::Load(errors)) {
            error = "the game's content has errors:\n" + errors.ToString();
            return false;
        }
        json profileDoc = s_.value("profile", json::object());
        if (s_.contains("remote")) {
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
        if (folder_.empty()) {
            static std::atomic<int> counter{0};
            folder_ = std::filesystem::temp_directory_path() /
                      ("sniper-run-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
            removeFolder_ = true;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        std::filesystem::remove(folder_ / engine::EventLog::kFileName, ec);
        store_ = engine::PrefsStore::InMemory();
        engine::PlayerPrefs::Install(store_.get());
        if (s_.contains("store"))
            for (const json& e : s_["store"]) {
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
        engine::WorldConfig config;
        config.seed = s_.value("seed", 1u);
        config.frameTime = s_.value("frameTime", 1.0 / 60.0);
        frameTime_ = config.frameTime;
        world_ = std::make_unique<engine::World>(config);
        platform_ =
            std::make_unique<engine::DesktopPlatform>(std::move(*profile), log_.get(), folder_);
        network_ = std::make_unique<SwitchableNetwork>(*platform_);
        engine::PlatformServices services = platform_->services();
        services.network = network_.get();
        engine::Platform::Install(services);
        sdks_ = std::make_unique<sdk::sim::SimSdks>(platform_->profile(), log_.get(), folder_);
        sdk::Sdks::Install(sdks_->services());
        world_->AddSystem<engine::DesktopPlatformSystem>(*platform_);
        scenes::RegisterScenes();
        engine::SceneManager::LoadScene(ToInt(SceneNames::Splash));
        return true;
    }

    void Close() {
        if (world_) world_->Shutdown();
        world_.reset();
        sdk::Sdks::Uninstall();
        sdks_.reset();
        engine::Platform::Uninstall();
        engine::EventLog::Install(nullptr);
        engine::PlayerPrefs::Install(nullptr);
        log_.reset();
        if (removeFolder_) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }

    void Frame() { world_->Step(); }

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
                value = values.contains(key) ? values[key] : json();
                seen = "remote value '" + key + "' is " + Shown(value);
            } else {
                const std::string field = c["session"];
                const json state = SessionState();
                value = state.contains(field) ? state[field] : json();
                seen = "session " + field + " is " + Shown(value);
            }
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
        if (c.value("not", false)) held = !held;
        return held;
    }

    static std::string Expected(const json& c) { return c.dump(); }

    bool Step(const json& step, std::string& why) {
        const std::string kind = step["do"];
        engine::UiAutomation* ui = engine::UiAutomation::Get();
        if (kind == "frames") {
            for (int i = 0; i < step["count"].get<int>(); ++i)
                Frame();
        } else if (kind == "seconds") {
            // Counted in frames, so a sum of frame times never adds or drops one.
            const double frames = step["seconds"].get<double>() / frameTime_;
            for (long i = 0, n = static_cast<long>(std::ceil(frames - 1e-6)); i < n; ++i)
                Frame();
        } else if (kind == "until") {
            const double timeout = step.value("timeout", 30.0);
            const double until = engine::Time::unscaledTimeAsDouble + timeout;
            std::string seen;
            while (!Holds(step["condition"], seen)) {
                if (engine::Time::unscaledTimeAsDouble >= until - 1e-9) {
                    why = "expected " + Expected(step["condition"]) + " within " +
                          json(timeout).dump() + " s; " + seen;
                    return false;
                }
                Frame();
            }
        } else if (kind == "expect") {
            std::string seen;
            if (!Holds(step["condition"], seen)) {
                why = "expected " + Expected(step["condition"]) + "; " + seen;
                return false;
            }
        } else if (kind == "click") {
            const std::string path = step["path"];
            if (engine::UiAutomation::Result r = ui->CanClick(path); !r) {
                why = "cannot click: " + r.error;
                return false;
            }
            engine::GameObject* go = ui->FindWidget(path);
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
            Frame();
        } else if (kind == "fire") {
            std::string path = step.value("path", "");
            if (path.empty()) path = ui->CanClick(kFireArea) ? kFireArea : kFireFace;
            engine::UiAutomation::Result r = ui->Press(path);
            if (!r) {
                why = "cannot press the fire control: " + r.error;
                return false;
            }
            for (int i = 0; i < step.value("hold", 40); ++i)
                Frame();
            ui->Release(r.pointerId);
            Frame();
        } else if (kind == "look") {
            const int frames = step.value("frames", 1);
            for (int i = 0; i < frames; ++i) {
                engine::Input::SetAxis("Mouse X", step.value("x", 0.0f));
                engine::Input::SetAxis("Mouse Y", step.value("y", 0.0f));
                Frame();
            }
            engine::Input::SetAxis("Mouse X", 0.0f);
            engine::Input::SetAxis("Mouse Y", 0.0f);
        } else if (kind == "autoplay") {
            const double timeout = step.value("timeout", 600.0);
            const double until = engine::Time::unscaledTimeAsDouble + timeout;
            HeadlessBot bot([](const std::string&) {});
            bot.SetDialogs([p = platform_.get()] {
                const engine::DesktopPlatform::DialogRecord* open = p->openDialog();
                return open != nullptr && !open->request.buttons.empty() &&
                       p->PressDialogButton(open->id, 0);
            });
            while (bot.missionsFinished() < 1) {
                if (engine::Time::unscaledTimeAsDouble >= until) {
                    why = "the bot did not finish a mission within " + json(timeout).dump() + " s";
                    return false;
                }
                Frame();
                bot.Act();
            }
        } else if (kind == "pause") {
            engine::Platform::lifecycle().Pause();
            Frame();
        } else if (kind == "resume") {
            engine::Platform::lifecycle().Resume();
            Frame();
        } else if (kind == "offline" || kind == "online") {
            network_->offline = kind == "offline";
            // The platform's own log line follows the profile; say what the step did.
            log_->Write("runner", kind);
            Frame();
        } else if (kind == "dialog") {
            const std::string button = step["button"];
            const engine::DesktopPlatform::DialogRecord* open = platform_->openDialog();
            if (open == nullptr) {
                why = "no dialog is open to press '" + button + "'";
                return false;
            }
            if (!platform_->PressDialogButton(button)) {
                why = "the open dialog '" + open->request.title + "' has no button '" + button +
                      "' (it has " + json(open->request.buttons).dump() + ")";
                return false;
            }
            Frame();
        } else if (kind == "snapshot") {
            snapshots_.push_back(Snapshot(step["name"]));
        }
        return true;
    }

    // What a listener would hear: each sound playing, its clip, the mixer group it goes to and
    // the level it arrives at (its volume through the group faders, in dB), and the faders.
    static json AudioState() {
        json playing = json::array();
        if (engine::AudioSystem* system = engine::AudioSystem::Find()) {
            for (const engine::AudioSource* s : system->sources()) {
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

    const json& s_;
    std::string source_;
    std::filesystem::path folder_;
    bool removeFolder_ = false;
    std::unique_ptr<engine::PrefsStore> store_;
    std::unique_ptr<engine::EventLog> log_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::DesktopPlatform> platform_;
    std::unique_ptr<SwitchableNetwork> network_;
    std::unique_ptr<sdk::sim::SimSdks> sdks_;
    json report_ = json::object();
    json snapshots_ = json::array();
    size_t eventsSeen_ = 0;
    double frameTime_ = 1.0 / 60.0;
};

}  // namespace

ScenarioOutcome ScenarioRunner::Run(const json& scenario, const std::string& source,
                                    const std::filesystem::path& dataFolder) {
    ScenarioRun run(scenario, source, dataFolder);
    return run.Go();
}

ScenarioOutcome ScenarioRunner::RunFile(const std::filesystem::path& file,
                                        const std::filesystem::path& dataFolder) {
    ScenarioOutcome out;
    std::ifstream in(file);
    if (!in) {
        out.exitCode = 2;
        out.message = file.string() + ": cannot be read";
        out.report = {{"scenario", file.string()}, {"error", out.message}, {"passed", false}};
        return out;
    }
    json doc;
    try {
        doc = json::parse(in, nullptr, true, true);
    } catch (const json::parse_error& e) {
        out.exitCode = 2;
        out.message = file.string() + ": not valid JSON: " + e.what();
        out.report = {{"scenario", file.string()}, {"error", out.message}, {"passed", false}};
        return out;
    }
    return Run(doc, file.string(), dataFolder);
}

}  // namespace frontend
