#include "frontend/InputRecording.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/GameDataHandler.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/Application.h"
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
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"

namespace frontend {

namespace {

using nlohmann::json;

constexpr const char* kMagic = "sniper-recording";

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

// The hash of version 2 on: a word at a time, several times faster than FNV's byte at a time,
// which version 1 checkpoints keep.
struct Mix {
    uint64_t value = 0x243f6a8885a308d3ull;
    void Word(uint64_t w) {
        value = (value ^ w) * 0x9e3779b97f4a7c15ull;
        value ^= value >> 29;
    }
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; p += 8, n -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Word(w);
        }
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        // The tail's length in the top byte, so "ab"+"c" and "a"+"bc" differ.
        Word(w ^ (static_cast<uint64_t>(n) << 56));
    }
    template <class T>
    void Value(T v) {
        static_assert(sizeof(T) <= 8);
        uint64_t w = 0;
        std::memcpy(&w, &v, sizeof(v));
        Word(w);
    }
    void Text(std::string_view t) { Bytes(t.data(), t.size()); }
};

void HashStore(Fnv& h) {
    for (const engine::PrefsEntry& e : engine::PlayerPrefs::store().Entries()) {
        h.Text(e.key);
        h.Text(engine::PrefTypeName(e.type));
        h.Text(e.ValueText());
    }
}

// The session's counters and the main camera: what play changes frame by frame. Version 1 took
// the camera's Euler angles; later ones its rotation as it is kept, with no trigonometry.
template <class H>
void HashSession(H& h, int version) {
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
        h.Value(p.x), h.Value(p.y), h.Value(p.z);
        if (version == 1) {
            const engine::Vector3 e = camera->transform()->eulerAngles();
            h.Value(e.x), h.Value(e.y), h.Value(e.z);
        } else {
            const engine::Quaternion q = camera->transform()->rotation();
            h.Value(q.x), h.Value(q.y), h.Value(q.z), h.Value(q.w);
        }
    }
}

// The texts shown (active, not faded out), in drawing order, read in place: no copy, no dump.
template <class H>
void HashTextsUnder(H& h, engine::GameObject* go, bool isRoot) {
    if (!isRoot)
        if (auto* c = go->GetComponent<engine::Canvas>();
            c && c->isActiveAndEnabled() && c->overrideSorting)
            return;  // hashed in its own place in the sorting order
    if (!go->activeInHierarchy()) return;
    if (auto* text = go->GetComponent<engine::Text>())
        if (engine::CanvasGroup::Effective(go).alpha > 0.0f) h.Text(text->text);
    engine::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        HashTextsUnder(h, t->GetChild(i)->gameObject(), false);
}

template <class H>
void HashShownTexts(H& h) {
    engine::UiSystem* ui = engine::UiSystem::Get();
    if (ui == nullptr) return;
    const std::vector<engine::Canvas*>& roots = ui->SortedRoots();
    for (size_t i = 0; i < roots.size(); ++i)
        HashTextsUnder(h, roots[i]->gameObject(), true);
}

bool KnownKind(char k) {
    return std::strchr("DMUdmupbka+frq", k) != nullptr && k != 0;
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

constexpr const char* kLookAxes[2] = {"Mouse X", "Mouse Y"};

int LookSlot(std::string_view name) {
    return name == kLookAxes[0] ? 0 : name == kLookAxes[1] ? 1 : -1;
}

uint32_t FloatBits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof(b));
    return b;
}

float FromBits(uint32_t b) {
    float v;
    std::memcpy(&v, &b, sizeof(v));
    return v;
}

uint64_t Zigzag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

int64_t Unzigzag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// A whole number of pixels, key state or button index: stored as a small integer.
constexpr float kExactInts = 16777216.0f;  // 2^24: every integer below is a float
bool Whole(float v) {
    return std::isfinite(v) && std::fabs(v) < kExactInts && v == std::trunc(v) &&
           !(v == 0.0f && std::signbit(v));
}

// What the next value of a look axis is likely to be: the bot's aim closes a share of the angle
// left each frame, so its values run in a near-geometric series; the last value times the last
// ratio shares its sign, exponent and first bits with the next one more often than the last
// value does. Float arithmetic on the bits alone: writer and reader compute the same.
uint32_t PredictLook(uint32_t last, uint32_t before) {
    const float a = FromBits(last), b = FromBits(before);
    if (!std::isfinite(a) || !std::isfinite(b) || a == 0.0f || b == 0.0f) return last;
    const float ratio = a / b;
    const float next = a * ratio;
    return std::isfinite(ratio) && std::isfinite(next) ? FloatBits(next) : last;
}

// Record kinds of the body. A first byte below 0x80 is a frame of the look axes; from 0x80 its
// bits 4-6 are one of these and bits 0-3 the frames since the record before (15: a number
// follows).
enum Record : uint8_t {
    kEndRecord = 0,
    kCheckpoint = 1,  // the low 32 bits of the state's hash
    kMark = 2,
    kPointer = 3,  // an automation finger down, moved or up
    kEvent = 4,
    kLift = 5,   // the last automation finger up where it last was: a tap's second half
    kMouse = 6,  // the window's pointer: d, m, u, p
};
// How a look axis is stored: not set, the same as its last value, or its bits XOR those of the
// value PredictLook expects, in the fewest low bytes that hold them (4, 3 or 2). Version 3 gives
// up the 2-byte form for a whole number of counts: a device's look input is whole pixels.
enum LookCode : uint8_t { kNotSet = 0, kSame = 1, kXor4 = 2, kXor3 = 3, kXor2 = 4, kLookCodes = 5 };
constexpr LookCode kCounts = kXor2;  // version 3: a signed varint n, the value n × kLookCount

// One count of the look axes in version 3: what one pixel of a swipe on the game's look pads
// adds to an axis. A value that is not a whole number of them is kept as its bits.
constexpr float kLookCount = 0.5f;
constexpr int64_t kMostCounts = 1 << 20;

// The counts `bits` is, exactly (-0 and anything off the grid are not).
bool AsCounts(uint32_t bits, int64_t& n) {
    const float v = FromBits(bits);
    if (!std::isfinite(v) || std::fabs(v) >= kMostCounts * kLookCount) return false;
    const float c = v / kLookCount;
    if (c != std::trunc(c)) return false;
    n = static_cast<int64_t>(c);
    return FloatBits(static_cast<float>(n) * kLookCount) == bits;
}

}  // namespace

// The body of a recording as it is written: every number as small as it goes, positions as
// steps from the one before, the look axes against their last values. Reused buffers: once
// warm it allocates nothing.
class RecordingEncoder {
public:
    RecordingEncoder() { out_.reserve(64 * 1024); }
    std::string& bytes() { return out_; }
    bool backwards() const { return backwards_; }

    void Begin(const json& start) {
        out_ += kMagic;
        out_ += " " + std::to_string(kRecordingVersion) + "\n" + start.dump() + "\n";
    }

    // The digest after frame `frame`; it rides on that frame's look record if one comes.
    void PendMark(int frame, uint8_t digest) {
        FlushMark();
        markPending_ = true;
        markFrame_ = frame;
        mark_ = digest;
    }

    void Look(int frame, const bool set[2], const uint32_t bits[2]) {
        if (markPending_ && markFrame_ != frame) FlushMark();
        const bool carry = markPending_;
        markPending_ = false;
        uint8_t code[2];
        uint32_t x[2];
        int64_t n[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            x[i] = bits[i] ^ PredictLook(look_[i], before_[i]);
            code[i] = !set[i]                   ? kNotSet
                      : bits[i] == look_[i]     ? kSame
                      : AsCounts(bits[i], n[i]) ? kCounts
                      : (x[i] >> 24) != 0       ? kXor4
                                                : kXor3;
            if (set[i]) {
                before_[i] = look_[i];
                look_[i] = bits[i];
            }
        }
        const int delta = Delta(frame);
        const bool one = delta == 1;
        out_.push_back(static_cast<char>(((code[0] * kLookCodes + code[1]) * 2 + carry) * 2 + one));
        if (!one) Varint(static_cast<uint64_t>(delta));
        for (int i = 0; i < 2; ++i) {
            if (code[i] == kCounts) {
                Varint(Zigzag(n[i]));
                continue;
            }
            for (int k = code[i] == kXor4 ? 4 : code[i] == kXor3 ? 3 : 0; k > 0; --k)
                out_.push_back(static_cast<char>(x[i] >> (8 * (k - 1))));
        }
        if (carry) out_.push_back(static_cast<char>(mark_));
    }

    void Event(int frame, char kind, int id, float x, float y, std::string_view name) {
        FlushMark();
        if ((kind == 'D' || kind == 'M' || kind == 'U') && name.empty()) {
            if (kind == 'U' && id == pointerId_ && Whole(x) && Whole(y) &&
                static_cast<int>(x) == pointerX_ && static_cast<int>(y) == pointerY_) {
                Header(kLift, frame);
                return;
            }
            Header(kPointer, frame);
            out_.push_back(kind);
            Varint(Zigzag(static_cast<int64_t>(id) - pointerId_));
            pointerId_ = id;
            Number(x, pointerX_);
            Number(y, pointerY_);
            return;
        }
        // The window's pointer moves step by step; other fields are small on their own.
        if (std::strchr("dmup", kind) != nullptr && id == 0 && name.empty()) {
            Header(kMouse, frame);
            out_.push_back(kind);
            Number(x, mouseX_);
            Number(y, mouseY_);
            return;
        }
        Header(kEvent, frame);
        out_.push_back(kind);
        Varint(Zigzag(id));
        int zeroX = 0, zeroY = 0;
        Number(x, zeroX);
        Number(y, zeroY);
        Name(name);
    }

    void Checkpoint(int frame, uint64_t hash) {
        FlushMark();
        Header(kCheckpoint, frame);
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<char>(hash >> (8 * i)));
    }

    void End(int frames, uint64_t hash) {
        FlushMark();
        Header(kEndRecord, frames);
        Fixed64(hash);
    }

private:
    void FlushMark() {
        if (!markPending_) return;
        markPending_ = false;
        Header(kMark, markFrame_);
        out_.push_back(static_cast<char>(mark_));
    }
    // A run whose frames start again (a relaunch) cannot be replayed: the file stays readable,
    // and the recorder says so.
    int Delta(int frame) {
        int delta = frame - last_;
        if (delta < 0) {
            backwards_ = true;
            delta = 0;
        }
        last_ = std::max(last_, frame);
        return delta;
    }
    void Header(uint8_t record, int frame) {
        const int delta = Delta(frame);
        const int inline_ = delta < 15 ? delta : 15;
        out_.push_back(static_cast<char>(0x80 | (record << 4) | inline_));
        if (inline_ == 15) Varint(static_cast<uint64_t>(delta));
    }
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<char>((v & 0x7f) | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<char>(v));
    }
    void Fixed64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            out_.push_back(static_cast<char>(v >> (8 * i)));
    }
    // A whole number as the step from `ref` (even), anything else as its four bytes (1, then
    // the bits).
    void Number(float v, int& ref) {
        if (Whole(v)) {
            const int n = static_cast<int>(v);
            Varint(Zigzag(static_cast<int64_t>(n) - ref) << 1);
            ref = n;
            return;
        }
        Varint(1);
        const uint32_t b = FloatBits(v);
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<char>(b >> (8 * i)));
    }
    // 0: none; k: the k-th name met; past them: a new one, its length and its bytes.
    void Name(std::string_view name) {
        if (name.empty()) {
            Varint(0);
            return;
        }
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) {
                Varint(i + 1);
                return;
            }
        names_.emplace_back(name);
        Varint(names_.size());
        Varint(name.size());
        out_.append(name);
    }

    std::string out_;
    int last_ = 0;
    bool backwards_ = false;
    uint32_t look_[2] = {0, 0}, before_[2] = {0, 0};
    bool markPending_ = false;
    int markFrame_ = 0;
    uint8_t mark_ = 0;
    int pointerId_ = 0, pointerX_ = 0, pointerY_ = 0, mouseX_ = 0, mouseY_ = 0;
    std::vector<std::string> names_;
};

namespace {

// Version 1: text, one line per event or checkpoint, and "end FRAMES HASH".
bool ReadTextBody(std::istream& in, Recording& rec, const std::string& name, std::string& error) {
    Recording* r = &rec;
    std::string line;
    int frame = 0;
    bool ended = false;
    for (int number = 3; std::getline(in, line); ++number) {
        auto damaged = [&](const std::string& why) {
            error = name + ": damaged: line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (ended) return damaged("something follows the end line");
        if (line.rfind("end ", 0) == 0) {
            char hash[17] = {};
            if (std::sscanf(line.c_str(), "end %d %16s", &r->frames, hash) != 2 ||
                std::strlen(hash) != 16 || r->frames < frame)
                return damaged("the end line is not \"end FRAMES HASH\"");
            r->hash = std::strtoull(hash, nullptr, 16);
            ended = true;
            continue;
        }
        std::istringstream fields(line);
        int delta = -1;
        std::string kind;
        if (!(fields >> delta >> kind) || delta < 0 || kind.size() != 1)
            return damaged("not \"FRAMES KIND ...\"");
        if (delta > (1 << 30) - frame) return damaged("a frame beyond any run");
        frame += delta;
        if (kind == "h") {
            std::string hash;
            if (!(fields >> hash) || hash.size() != 16) return damaged("a checkpoint needs a hash");
            r->checkpoints.push_back({frame, std::strtoull(hash.c_str(), nullptr, 16)});
            continue;
        }
        InputEvent e;
        e.frame = frame;
        e.kind = kind[0];
        if (!KnownKind(e.kind)) return damaged("unknown event kind '" + kind + "'");
        if (!(fields >> e.id)) return damaged("an event needs an id");
        fields >> e.x;
        if (fields.fail()) {
            e.x = 0;
        } else {
            fields >> e.y;
            if (fields.fail()) e.y = 0;
        }
        fields.clear();
        std::getline(fields >> std::ws, e.name);
        if ((e.kind == 'a' || e.kind == '+' || e.kind == 'r') && e.name.empty())
            return damaged("this event needs a name");
        r->events.push_back(std::move(e));
    }
    if (!ended) {
        error = name + ": cut short: the end line is missing (the recording stopped mid-run)";
        return false;
    }
    return true;
}

// Reads the binary body; every damage is named by its byte offset in the file.
class BodyReader {
public:
    BodyReader(const std::string& body, size_t offset) : b_(body), offset_(offset) {}
    bool atEnd() const { return at_ >= b_.size(); }
    // Damage is named by the first byte of its record.
    void StartRecord() { record_ = at_; }
    bool Byte(uint8_t& v) {
        if (at_ >= b_.size()) return Short();
        v = static_cast<uint8_t>(b_[at_++]);
        return true;
    }
    bool Varint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t c;
            if (!Byte(c)) return false;
            v |= static_cast<uint64_t>(c & 0x7f) << shift;
            if ((c & 0x80) == 0) return true;
        }
        return Damaged("a number that does not end");
    }
    bool Fixed(uint64_t& v, int n) {
        v = 0;
        for (int i = 0; i < n; ++i) {
            uint8_t c;
            if (!Byte(c)) return false;
            v |= static_cast<uint64_t>(c) << (8 * i);
        }
        return true;
    }
    bool Number(float& v, int& ref) {
        uint64_t c;
        if (!Varint(c)) return false;
        if (c == 1) {
            uint64_t bits;
            if (!Fixed(bits, 4)) return false;
            v = FromBits(static_cast<uint32_t>(bits));
            return true;
        }
        if ((c & 1) != 0) return Damaged("not a number");
        const int64_t n = ref + Unzigzag(c >> 1);
        if (n <= -static_cast<int64_t>(kExactInts) || n >= static_cast<int64_t>(kExactInts))
            return Damaged("a number out of range");
        ref = static_cast<int>(n);
        v = static_cast<float>(n);
        return true;
    }
    bool Damaged(const std::string& why) {
        if (error.empty())
            error = "damaged: byte " + std::to_string(offset_ + record_) + ": " + why;
        return false;
    }
    bool Short() {
        if (error.empty())
            error = "cut short: the end record is missing (the recording stopped mid-run)";
        return false;
    }
    std::string error;

private:
    const std::string& b_;
    size_t offset_;
    size_t at_ = 0, record_ = 0;
};

bool ReadBinaryBody(std::istream& in, Recording& r, const std::string& name, std::string& error) {
    // Version 3 keeps a whole number of look counts where version 2 kept two bytes of bits.
    const bool counts = r.version >= 3;
    const size_t offset = static_cast<size_t>(in.tellg());
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BodyReader read(body, offset);
    auto fail = [&] {
        error = name + ": " + read.error;
        return false;
    };
    std::vector<std::string> names;
    uint32_t look[2] = {0, 0}, before[2] = {0, 0};
    int pointerId = 0, pointerX = 0, pointerY = 0, mouseX = 0, mouseY = 0;
    int64_t frame = 0;
    constexpr int64_t kLongest = 1 << 30;
    auto step = [&](uint64_t delta) {
        if (delta > static_cast<uint64_t>(kLongest - frame))
            return read.Damaged("a frame beyond any run");
        frame += static_cast<int64_t>(delta);
        return true;
    };
    while (!read.atEnd()) {
        read.StartRecord();
        uint8_t head;
        if (!read.Byte(head)) return fail();
        if (head < 0x80) {
            const bool one = (head & 1) != 0, carry = (head & 2) != 0;
            const int combo = head >> 2;
            if (combo >= kLookCodes * kLookCodes || combo == 0)
                return read.Damaged("not a record of the look axes"), fail();
            uint64_t delta = 1;
            if (!one && !read.Varint(delta)) return fail();
            if (!step(delta)) return fail();
            const int code[2] = {combo / kLookCodes, combo % kLookCodes};
            for (int i = 0; i < 2; ++i) {
                if (code[i] == kNotSet) continue;
                uint32_t value = look[i];
                if (counts && code[i] == kCounts) {
                    uint64_t z;
                    if (!read.Varint(z)) return fail();
                    const int64_t n = Unzigzag(z);
                    if (n <= -kMostCounts || n >= kMostCounts)
                        return read.Damaged("a look value out of range"), fail();
                    value = FloatBits(static_cast<float>(n) * kLookCount);
                } else if (code[i] != kSame) {
                    const int n = code[i] == kXor4 ? 4 : code[i] == kXor3 ? 3 : 2;
                    uint32_t x = 0;
                    for (int k = 0; k < n; ++k) {
                        uint8_t c;
                        if (!read.Byte(c)) return fail();
                        x = (x << 8) | c;
                    }
                    value = PredictLook(look[i], before[i]) ^ x;
                }
                before[i] = look[i];
                look[i] = value;
                InputEvent e;
                e.frame = static_cast<int>(frame);
                e.kind = 'a';
                e.x = FromBits(look[i]);
                e.name = kLookAxes[i];
                r.events.push_back(std::move(e));
            }
            if (carry) {
                uint8_t digest;
                if (!read.Byte(digest)) return fail();
                r.marks.push_back({static_cast<int>(frame), digest});
            }
            continue;
        }
        const int record = (head >> 4) & 7;
        uint64_t delta = head & 15;
        if (delta == 15 && !read.Varint(delta)) return fail();
        if (!step(delta)) return fail();
        const int at = static_cast<int>(frame);
        switch (record) {
            case kEndRecord: {
                r.frames = at;
                if (!read.Fixed(r.hash, 8)) return fail();
                if (!read.atEnd()) return read.Damaged("something follows the end record"), fail();
                return true;
            }
            case kCheckpoint: {
                uint64_t hash;
                if (!read.Fixed(hash, 4)) return fail();
                r.checkpoints.push_back({at, hash});
                break;
            }
            case kMark: {
                uint8_t digest;
                if (!read.Byte(digest)) return fail();
                r.marks.push_back({at, digest});
                break;
            }
            case kLift: {
                InputEvent e;
                e.frame = at;
                e.kind = 'U';
                e.id = pointerId;
                e.x = static_cast<float>(pointerX);
                e.y = static_cast<float>(pointerY);
                r.events.push_back(std::move(e));
                break;
            }
            case kMouse: {
                InputEvent e;
                e.frame = at;
                uint8_t kind;
                if (!read.Byte(kind)) return fail();
                e.kind = static_cast<char>(kind);
                if (kind == 0 || std::strchr("dmup", e.kind) == nullptr)
                    return read.Damaged("unknown event kind '" + std::string(1, e.kind) + "'"),
                           fail();
                if (!read.Number(e.x, mouseX) || !read.Number(e.y, mouseY)) return fail();
                r.events.push_back(std::move(e));
                break;
            }
            case kPointer:
            case kEvent: {
                InputEvent e;
                e.frame = at;
                uint8_t kind;
                if (!read.Byte(kind)) return fail();
                e.kind = static_cast<char>(kind);
                if (!KnownKind(e.kind) ||
                    (record == kPointer && std::strchr("DMU", e.kind) == nullptr))
                    return read.Damaged("unknown event kind '" + std::string(1, e.kind) + "'"),
                           fail();
                uint64_t id;
                if (!read.Varint(id)) return fail();
                int64_t value = Unzigzag(id) + (record == kPointer ? pointerId : 0);
                if (value < INT_MIN || value > INT_MAX)
                    return read.Damaged("an id out of range"), fail();
                e.id = static_cast<int>(value);
                if (record == kPointer) {
                    pointerId = e.id;
                    if (!read.Number(e.x, pointerX) || !read.Number(e.y, pointerY)) return fail();
                } else {
                    int zeroX = 0, zeroY = 0;
                    if (!read.Number(e.x, zeroX) || !read.Number(e.y, zeroY)) return fail();
                    uint64_t index;
                    if (!read.Varint(index)) return fail();
                    if (index == names.size() + 1) {
                        uint64_t length;
                        if (!read.Varint(length)) return fail();
                        if (length == 0 || length > 256)
                            return read.Damaged("a name's length"), fail();
                        std::string text;
                        for (uint64_t k = 0; k < length; ++k) {
                            uint8_t c;
                            if (!read.Byte(c)) return fail();
                            text.push_back(static_cast<char>(c));
                        }
                        names.push_back(std::move(text));
                    } else if (index > names.size()) {
                        return read.Damaged("a name never given"), fail();
                    }
                    if (index > 0) e.name = names[index - 1];
                }
                if ((e.kind == 'a' || e.kind == '+' || e.kind == 'r') && e.name.empty())
                    return read.Damaged("this event needs a name"), fail();
                r.events.push_back(std::move(e));
                break;
            }
            default:
                return read.Damaged("unknown record " + std::to_string(record)), fail();
        }
    }
    read.Short();
    return fail();
}

}  // namespace

uint64_t RunFingerprint::StateHash(int version) {
    if (version == 1) {
        Fnv h;
        h.Value(engine::Time::frameCount);
        h.Value(engine::Time::unscaledTimeAsDouble);
        h.Value(engine::Time::timeAsDouble);
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            h.Text(engine::SceneManager::GetSceneAt(i)->name());
        HashSession(h, 1);
        // What the player sees of the interface: a press the game has not acted on yet still
        // shows.
        if (engine::UiAutomation* ui = engine::UiAutomation::Get())
            for (const std::string& text : ui->VisibleTexts())
                h.Text(text);
        HashStore(h);
        return h.value;
    }
    Mix h;
    h.Value(engine::Time::frameCount);
    h.Value(engine::Time::unscaledTimeAsDouble);
    h.Value(engine::Time::timeAsDouble);
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        h.Text(engine::SceneManager::GetSceneAt(i)->name());
    HashSession(h, version);
    HashShownTexts(h);
    h.Value(engine::PlayerPrefs::store().ContentHash());
    return h.value;
}

uint8_t RunFingerprint::FrameDigest() {
    Mix h;
    h.Value(engine::Time::frameCount);
    h.Value(engine::Time::unscaledTimeAsDouble);
    h.Value(engine::Time::timeAsDouble);
    h.Value(engine::Application::isPaused);
    h.Value(engine::Screen::width);
    h.Value(engine::Screen::height);
    h.Value(engine::SceneManager::sceneCount());
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        h.Text(engine::SceneManager::GetSceneAt(i)->name());
    HashSession(h, kRecordingVersion);
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        h.Value(t.fingerId);
        h.Value(static_cast<int>(t.phase));
        h.Value(t.position.x), h.Value(t.position.y);
    }
    const engine::Vector3 mouse = engine::Input::mousePosition();
    h.Value(mouse.x), h.Value(mouse.y);
    h.Value(engine::Input::GetMouseButton(0)), h.Value(engine::Input::GetMouseButton(1));
    h.Value(engine::Input::GetAxisRaw("Horizontal")),
        h.Value(engine::Input::GetAxisRaw("Vertical"));
    // Fingers as the interface took them; not its queue, which input fed at the end of a frame
    // (a drag's steps) fills before the digest in a run and after it in a replay.
    if (engine::EventSystem* es = engine::EventSystem::current()) {
        h.Value(es->IsPointerDown(engine::EventSystem::kMouseLeft));
        if (engine::UiAutomation* ui = engine::UiAutomation::Get())
            for (int i = 0; i < 10; ++i)
                h.Value(es->IsPointerDown(ui->firstPointerId + i));
    }
    const uint64_t v = h.value;
    return static_cast<uint8_t>(v ^ (v >> 8) ^ (v >> 16) ^ (v >> 24) ^ (v >> 32) ^ (v >> 40) ^
                                (v >> 48) ^ (v >> 56));
}

uint64_t RunFingerprint::Frame() {
    ++frames_;
    if (frames_ % kCheckpointFrames != 0) return 0;
    uint64_t state = StateHash(version_);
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

std::unique_ptr<Recording> Recording::Read(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = name + ": is a folder, not a recording";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read";
        return nullptr;
    }
    std::string line;
    if (!std::getline(in, line) || line.rfind(kMagic, 0) != 0) {
        error = name + ": not a recording of this game (it does not start with \"" + kMagic + "\")";
        return nullptr;
    }
    int version = 0;
    if (std::sscanf(line.c_str() + std::strlen(kMagic), " %d", &version) != 1 || version < 1) {
        error = name + ": damaged: line 1 has no version number";
        return nullptr;
    }
    if (version > kVersion) {
        error = name + ": made by a newer version of the game (recording version " +
                std::to_string(version) + "; this one reads version " + std::to_string(kVersion) +
                ")";
        return nullptr;
    }
    auto r = std::make_unique<Recording>();
    if (!std::getline(in, line)) {
        error = name + ": cut short: the start of the run is missing";
        return nullptr;
    }
    r->start = json::parse(line, nullptr, false);
    if (!r->start.is_object() || !r->start.contains("seed") ||
        !r->start["seed"].is_number_unsigned() || !r->start.contains("frameTime") ||
        !r->start["frameTime"].is_number() ||
        !(r->start["frameTime"].get<double>() > 0 && r->start["frameTime"].get<double>() <= 1) ||
        !r->start.contains("store") || !r->start["store"].is_array() ||
        (r->start.contains("screen") &&
         !(r->start["screen"].is_array() && r->start["screen"].size() == 2 &&
           r->start["screen"][0].is_number_integer() &&
           r->start["screen"][1].is_number_integer()))) {
        error =
            name + ": damaged: line 2 is not the start of a run (seed, frameTime, screen, store)";
        return nullptr;
    }
    if (r->start.contains("screen"))
        for (const json& side : r->start["screen"])
            if (side.get<int64_t>() < 16 || side.get<int64_t>() > 8192) {
                error = name + ": damaged: line 2: the screen must be 16 to 8192 pixels a side";
                return nullptr;
            }
    for (const json& e : r->start["store"]) {
        const std::string type = e.is_object() && e.contains("type") && e["type"].is_string()
                                     ? e["type"].get<std::string>()
                                     : "";
        const bool ok = e.is_object() && e.contains("key") && e["key"].is_string() &&
                        e.contains("value") &&
                        (type == "int" ? e["value"].is_number_integer() &&
                                             e["value"].get<int64_t>() >= INT32_MIN &&
                                             e["value"].get<int64_t>() <= INT32_MAX
                         : type == "float"  ? e["value"].is_number()
                         : type == "string" ? e["value"].is_string()
                                            : false);
        if (!ok) {
            error = name + ": damaged: line 2: a store entry is not {key, type, value}: " +
                    e.dump(-1, ' ', false, json::error_handler_t::replace);
            return nullptr;
        }
    }
    if (r->start.contains("profile") && !r->start["profile"].is_object()) {
        error = name + ": damaged: line 2: the profile is not an object";
        return nullptr;
    }
    r->version = version;
    const bool read =
        version == 1 ? ReadTextBody(in, *r, name, error) : ReadBinaryBody(in, *r, name, error);
    if (!read) return nullptr;
    return r;
}

bool Recording::Write(const std::filesystem::path& file, std::string& error) const {
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].frame < events[i - 1].frame) {
            error = "cannot write " + file.string() + ": its events are not in frame order";
            return false;
        }
    RecordingEncoder out;
    out.Begin(start);
    // In the order a recorder meets them: after a frame its digest and checkpoint, then the
    // input fed before the next one.
    size_t e = 0, m = 0, c = 0;
    for (;;) {
        const int inf = INT_MAX;
        const int fm = m < marks.size() ? marks[m].frame : inf;
        const int fc = c < checkpoints.size() ? checkpoints[c].frame : inf;
        const int fe = e < events.size() ? events[e].frame : inf;
        if (fm == inf && fc == inf && fe == inf) break;
        if (fm <= fc && fm <= fe) {
            out.PendMark(fm, static_cast<uint8_t>(marks[m++].hash));
        } else if (fc <= fe) {
            out.Checkpoint(fc, checkpoints[c++].hash);
        } else {
            // The look axes of one frame go together, as the recorder writes them.
            bool set[2] = {false, false};
            uint32_t bits[2] = {0, 0};
            while (e < events.size() && events[e].frame == fe) {
                const InputEvent& ev = events[e];
                const int slot = ev.kind == 'a' ? LookSlot(ev.name) : -1;
                if (slot >= 0 && !set[slot] && FloatBits(ev.x) != 0) {
                    set[slot] = true;
                    bits[slot] = FloatBits(ev.x);
                    ++e;
                    continue;
                }
                if (set[0] || set[1]) break;
                out.Event(fe, ev.kind, ev.id, ev.x, ev.y, ev.name);
                ++e;
            }
            if (set[0] || set[1]) out.Look(fe, set, bits);
        }
    }
    out.End(frames, hash);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool ok =
        std::fwrite(out.bytes().data(), 1, out.bytes().size(), f) == out.bytes().size() &&
        std::fclose(f) == 0;
    if (!ok) error = "cannot write " + file.string() + " in full";
    return ok;
}

InputRecorder::InputRecorder() : encoder_(std::make_unique<RecordingEncoder>()) {}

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
    r->encoder_->Begin(start);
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
    Fed(frame);
    encoder_->Event(frame, kind, id, x, y, name);
}

void InputRecorder::Fed(int frame) {
    if (fedFrom_ < 0) fedFrom_ = frame;
    fedLast_ = frame;
}

void InputRecorder::SampleAxes() {
    engine::InputSystem* in = engine::InputSystem::Find();
    if (in == nullptr) return;
    bool set[2] = {false, false};
    uint32_t bits[2] = {0, 0};
    for (int slot = 0; slot < 2; ++slot) {
        float v = 0;
        // Set to +0 is what the frame sees of an axis nobody set: nothing to keep.
        if (in->PendingAxis(kLookAxes[slot], v) && FloatBits(v) != 0) {
            set[slot] = true;
            bits[slot] = FloatBits(v);
        }
    }
    if (!set[0] && !set[1]) return;
    Fed(engine::Time::frameCount);
    encoder_->Look(engine::Time::frameCount, set, bits);
}

void InputRecorder::FrameDone() {
    const uint64_t checkpoint = fingerprint_.Frame();
    const int frame = engine::Time::frameCount;
    // Input kept as fed after frame F reaches the game in frame F + 1 (a replay feeds it just
    // before): the digest after that frame shows what it did. Input fed during this frame's
    // end (a drag's steps) waits for the next one.
    if (fedFrom_ >= 0 && fedFrom_ < frame) {
        encoder_->PendMark(frame, RunFingerprint::FrameDigest());
        fedFrom_ = fedLast_ >= frame ? frame : -1;
    }
    if (checkpoint == 0) return;
    encoder_->Checkpoint(frame, checkpoint);
    // Written at every checkpoint: a run that dies keeps all but its last seconds.
    Flush();
}

void InputRecorder::Flush() {
    std::string& buffer = encoder_->bytes();
    if (file_ == nullptr || buffer.empty()) return;
    if (std::fwrite(buffer.data(), 1, buffer.size(), file_) != buffer.size() ||
        std::fflush(file_) != 0)
        failed_ = true;
    bytes_ += buffer.size();
    // Keeps its capacity: once warm, recording allocates nothing.
    buffer.clear();
}

bool InputRecorder::Finish(std::string& error) {
    encoder_->End(fingerprint_.frames(), fingerprint_.Final());
    Flush();
    if (file_ != nullptr && std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) error = "the recording could not be written in full";
    if (!failed_ && encoder_->backwards()) {
        failed_ = true;
        error = "the run's frames started again (a relaunch): the recording cannot replay it";
    }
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
