#include "frontend/InputRecording.h"

#include <cinttypes>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/GameDataHandler.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"

namespace frontend {

namespace {

using nlohmann::json;

struct Fnv {
    uint64_t value = 14695981039346656037ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(T v) {
        Bytes(&v, sizeof(v));
    }
    void Text(std::string_view t) {
        Bytes(t.data(), t.size());
        Value<uint8_t>(0xff);  // an end mark, so "ab"+"c" and "a"+"bc" differ
    }
};

void HashStore(Fnv& h) {
    for (const engine::PrefsEntry& e : engine::PlayerPrefs::store().Entries()) {
        h.Text(e.key);
        h.Text(engine::PrefTypeName(e.type));
        h.Text(e.ValueText());
    }
}

// The events a run needs played back again; 'p' and '+' need no pointer id.
void Apply(const InputEvent& e, engine::DesktopPlatform* platform) {
    const engine::Vector2 p(e.x, e.y);
    engine::EventSystem* es = engine::EventSystem::current();
    switch (e.kind) {
        case 'D':
        case 'M':
        case 'U':
            if (engine::UiAutomation* ui = engine::UiAutomation::Get()) ui->Feed(e.kind, e.id, p);
            break;
        case 'd':
        case 'm':
        case 'u':
            engine::Input::SetMousePosition(p);
            if (e.kind == 'd') engine::Input::PressMouseButton(0);
            if (e.kind == 'u') engine::Input::ReleaseMouseButton(0);
            if (es == nullptr) break;
            if (e.kind == 'd') es->PointerDown(engine::EventSystem::kMouseLeft, p);
            if (e.kind == 'm') es->PointerMove(engine::EventSystem::kMouseLeft, p);
            if (e.kind == 'u') es->PointerUp(engine::EventSystem::kMouseLeft, p);
            break;
        case 'p':
            engine::Input::SetMousePosition(p);
            break;
        case 'b':
            if (e.x != 0)
                engine::Input::PressMouseButton(e.id);
            else
                engine::Input::ReleaseMouseButton(e.id);
            break;
        case 'k':
            if (e.x != 0)
                engine::Input::PressKey(static_cast<engine::KeyCode>(e.id));
            else
                engine::Input::ReleaseKey(static_cast<engine::KeyCode>(e.id));
            break;
        case 'a':
            engine::Input::SetAxis(e.name, e.x);
            break;
        case '+':
            engine::Input::AddAxis(e.name, e.x);
            break;
        case 'f':
            if (platform == nullptr) break;
            if (e.x != 0)
                platform->Resume();
            else
                platform->Pause();
            break;
        case 'r': {
            engine::Screen::SetResolution(e.id, static_cast<int>(e.x));
            float sx = 0, sy = 0, sw = 0, sh = 0;
            if (std::sscanf(e.name.c_str(), "%f %f %f %f", &sx, &sy, &sw, &sh) == 4)
                engine::Screen::safeArea = engine::Rect(sx, sy, sw, sh);
            break;
        }
        case 'q':
            if (platform != nullptr) platform->PressDialogButton(e.id, static_cast<int>(e.x));
            break;
        default:
            break;
    }
}

std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64, v);
    return text;
}

// "<frames since the previous line> <kind> <id> <x> <y> <name>", fields left out from the end
// when they are zero or empty; checkpoints are "<delta> h <hash>".
void AppendEvent(std::string& out, int delta, char kind, int id, float x, float y,
                 std::string_view name) {
    char text[96];
    int n = 0;
    if (!name.empty())
        n = std::snprintf(text, sizeof(text), "%d %c %d %.9g %.9g ", delta, kind, id, x, y);
    else if (y != 0)
        n = std::snprintf(text, sizeof(text), "%d %c %d %.9g %.9g", delta, kind, id, x, y);
    else if (x != 0)
        n = std::snprintf(text, sizeof(text), "%d %c %d %.9g", delta, kind, id, x);
    else
        n = std::snprintf(text, sizeof(text), "%d %c %d", delta, kind, id);
    out.append(text, static_cast<size_t>(n));
    out.append(name);
    out.push_back('\n');
}

}  // namespace

uint64_t RunFingerprint::StateHash() {
    Fnv h;
    h.Value(engine::Time::frameCount);
    h.Value(engine::Time::unscaledTimeAsDouble);
    h.Value(engine::Time::timeAsDouble);
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        h.Text(engine::SceneManager::GetSceneAt(i)->name());
    if (GameManager* gm = GameManager::instance.get()) {
        h.Value(static_cast<int>(gm->gameplayState));
        h.Value(gm->TotalEnemiesKilled);
        h.Value(gm->TotalBulletFired);
        h.Value(gm->TotalBulletHit);
        h.Value(gm->NumberOfBullets);
        h.Value(gm->TotalEarning);
    }
    if (ControllerManager* c = ControllerManager::instance.get()) h.Value(c->GetHealth());
    if (engine::Camera* camera = engine::Camera::main()) {
        const engine::Vector3 p = camera->transform()->position();
        const engine::Vector3 e = camera->transform()->eulerAngles();
        h.Value(p.x), h.Value(p.y), h.Value(p.z);
        h.Value(e.x), h.Value(e.y), h.Value(e.z);
    }
    // What the player sees of the interface: a press the game has not acted on yet still shows.
    if (engine::UiAutomation* ui = engine::UiAutomation::Get())
        for (const std::string& text : ui->VisibleTexts())
            h.Text(text);
    HashStore(h);
    return h.value;
}

uint64_t RunFingerprint::Frame() {
    ++frames_;
    if (frames_ % kCheckpointFrames != 0) return 0;
    uint64_t state = StateHash();
    // Never 0: that means "no checkpoint this frame".
    if (state == 0) state = 1;
    Fnv h;
    h.value = chain_;
    h.Value(state);
    chain_ = h.value;
    return state;
}

uint64_t RunFingerprint::Final() const {
    Fnv h;
    h.value = chain_;
    h.Value(frames_);
    HashStore(h);
    return h.value;
}

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file,
                                                   const json& start, std::string& error) {
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "cannot record to " + file.string() + ": it is a folder";
        return nullptr;
    }
    r->file_ = std::fopen(file.c_str(), "wb");
    if (r->file_ == nullptr) {
        error = "cannot record to " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    r->buffer_.reserve(8192);
    r->buffer_ = std::string(Recording::kMagic) + " " + std::to_string(Recording::kVersion) + "\n" +
                 start.dump() + "\n";
    r->Flush();
    return r;
}

InputRecorder::~InputRecorder() {
    if (file_ != nullptr) {
        Flush();
        std::fclose(file_);
    }
}

void InputRecorder::Add(char kind, int id, float x, float y, std::string_view name) {
    const int frame = engine::Time::frameCount;
    AppendEvent(buffer_, frame - lastFrame_, kind, id, x, y, name);
    lastFrame_ = frame;
}

void InputRecorder::SampleAxes() {
    engine::InputSystem* in = engine::InputSystem::Find();
    if (in == nullptr) return;
    for (const char* axis : {"Mouse X", "Mouse Y"}) {
        float v = 0;
        if (in->PendingAxis(axis, v)) Add('a', 0, v, 0, axis);
    }
}

void InputRecorder::FrameDone() {
    const uint64_t checkpoint = fingerprint_.Frame();
    if (checkpoint == 0) return;
    const int frame = engine::Time::frameCount;
    buffer_ += std::to_string(frame - lastFrame_) + " h " + Hex(checkpoint) + "\n";
    lastFrame_ = frame;
    // Written at every checkpoint: a run that dies keeps all but its last seconds.
    Flush();
}

void InputRecorder::Flush() {
    if (file_ == nullptr || buffer_.empty()) return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size() ||
        std::fflush(file_) != 0)
        failed_ = true;
    buffer_.clear();
}

bool InputRecorder::Finish(std::string& error) {
    buffer_ +=
        "end " + std::to_string(fingerprint_.frames()) + " " + Hex(fingerprint_.Final()) + "\n";
    Flush();
    if (file_ != nullptr && std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) error = "the recording could not be written in full";
    return !failed_;
}

json RecordingStart(unsigned seed, double frameTime, const json& profile,
                    const engine::DesktopPlatform* platform) {
    json start = {{"seed", seed},
                  {"frameTime", frameTime},
                  {"screen", {engine::Screen::width, engine::Screen::height}}};
    json store = json::array();
    for (const engine::PrefsEntry& e : engine::PlayerPrefs::store().Entries()) {
        json v;
        switch (e.type) {
            case engine::PrefType::Int:
                v = e.intValue;
                break;
            case engine::PrefType::Float:
                v = e.floatValue;
                break;
            case engine::PrefType::String:
                v = e.stringValue;
                break;
        }
        store.push_back({{"key", e.key}, {"type", engine::PrefTypeName(e.type)}, {"value", v}});
    }
    start["store"] = store;
    start["profile"] = profile.is_object() ? profile : json::object();
    if (platform != nullptr) start["deviceId"] = platform->deviceUniqueIdentifier();
    return start;
}

json RecordingStart(unsigned seed, double frameTime, const std::string& profileFile,
                    const engine::DesktopPlatform* platform, std::string& error) {
    json profile = json::object();
    if (!profileFile.empty()) {
        std::ifstream in(profileFile, std::ios::binary);
        profile = json::parse(in, nullptr, false, true);
        if (!profile.is_object()) {
            error = profileFile + ": cannot be kept in the recording";
            return nullptr;
        }
    }
    return RecordingStart(seed, frameTime, profile, platform);
}

void InputPlayback::BeforeFrame() {
    const int frame = engine::Time::frameCount;
    const std::vector<InputEvent>& events = recording_.events;
    while (next_ < events.size() && events[next_].frame <= frame)
        Apply(events[next_++], platform_);
}

}  // namespace frontend
