/*
 * Turns a run's input into a compact stream of records, with hashes of the game's state between
 * them, and feeds such input back in. RecordingStart takes the settings and stored values a run
 * begins from. The recorder then stamps input with the current frame number, and its end-of-frame
 * call adds digests and checkpoints, until Finish closes the stream with a hash over the run.
 * Writing a finished Recording goes through the same encoder. Most records are steps from earlier
 * ones, so a reader has to take them in order from the first.
 */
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
#include "engine/physics/Physics.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "frontend/RecordingCodec.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"

namespace frontend {

namespace {

using nlohmann::json;

using namespace recording_codec;

struct Fnv {
    uint64_t value = 14695981039346656037ull;
    // Order matters: each byte is XORed in before the multiplication, which makes this the FNV-1a
    // variant.
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(T v) {
        // Hashes the value's bytes as they lie in memory, so its type counts as well as its
        // number: widening an int field to 64 bits changes every hash it enters.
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
    // A product's low bits depend on nothing but the low bits of its factors, so the shift brings
    // the high half down for the next word to spread.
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
        // Up to seven bytes are left here, and a tail word goes in even when none are: an empty
        // text still changes the hash, and an 8-byte one takes two words.
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        // The tail's length in the top byte, so "ab"+"c" and "a"+"bc" differ.
        Word(w ^ (static_cast<uint64_t>(n) << 56));
    }
    template <class T>
    void Value(T v) {
        static_assert(sizeof(T) <= 8);
        // The unused bytes stay zero rather than extending the sign, so an int of -1 enters as
        // four 0xff bytes and four zero bytes.
        uint64_t w = 0;
        std::memcpy(&w, &v, sizeof(v));
        Word(w);
    }
    void Text(std::string_view t) { Bytes(t.data(), t.size()); }
};

void HashStore(Fnv& h) {
    // The entries are hashed in the order the store lists them, so two stores with the same
    // content in another order give different results.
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
    // A missing manager or camera adds nothing, not zeros. The order and types of the values here
    // are part of what recorded hashes mean, so a change to them makes older checkpoints disagree.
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
    // An inactive object ends the walk for its whole subtree, while a text faded to alpha 0 leaves
    // out just itself: its children are still visited.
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

// The events a run needs played back again; 'p' and '+' need no pointer id.
void Apply(const InputEvent& e, engine::DesktopPlatform* platform) {
    const engine::Vector2 p(e.x, e.y);
    engine::EventSystem* es = engine::EventSystem::current();
    switch (e.kind) {
        case 'D':
        case 'M':
        case 'U':
            // Kinds in capitals go in through UiAutomation with their own pointer id; the small
            // ones below are the window's left mouse button.
            if (engine::UiAutomation* ui = engine::UiAutomation::Get()) ui->Feed(e.kind, e.id, p);
            break;
        case 'd':
        case 'm':
        case 'u':
            // The position is set before the button changes, so a press is seen at its own place.
            // The Input state is updated even when no EventSystem is there to take the pointer
            // event.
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
            // For buttons, keys and focus, x is a flag: anything but 0 means down, or resumed.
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
            // 'a' replaces the axis value and '+' adds to it, so repeated '+' events must each be
            // applied.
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
            // The width travels in the id, the height in x and the safe area as four numbers in
            // the name. When the four do not all parse, the safe area stays as it was.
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

}  // namespace

// The body of a recording as it is written: every number as small as it goes, positions as
// steps from the one before, the look axes against their last values. Reused buffers: once
// warm it allocates nothing.
class RecordingEncoder {
public:
    RecordingEncoder() { out_.reserve(64 * 1024); }
    std::string& bytes() { return out_; }
    bool backwards() const { return backwards_; }

    // dump() without an indent escapes line breaks inside strings, so the start fills one line and
    // the binary records begin right after it.
    void Begin(const json& start) {
        out_ += kMagic;
        out_ += " " + std::to_string(kRecordingVersion) + "\n" + start.dump() + "\n";
    }

    // The digest after frame `frame`; it rides on that frame's look record if one comes.
    void PendMark(int frame, uint8_t digest) {
        // One digest at most is held back. An earlier one that no look record took is written as
        // its own record first, which keeps the frames in order.
        FlushMark();
        markPending_ = true;
        markFrame_ = frame;
        mark_ = digest;
    }

    // Writes both look axes of a frame as one record: a packed first byte, the frame step unless
    // it is 1, each axis's data, then the digest if it belongs to this frame.
    void Look(int frame, const bool set[2], const uint32_t bits[2]) {
        if (markPending_ && markFrame_ != frame) FlushMark();
        const bool carry = markPending_;
        markPending_ = false;
        uint8_t code[2];
        uint32_t x[2];
        int64_t n[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            // The XOR against the predicted bits leaves leading zeros when the guess is close, and
            // those need not be written.
            x[i] = bits[i] ^ PredictLook(look_[i], before_[i]);
            // The cheapest form that fits wins. A repeated value costs no bytes beyond its code, a
            // whole count one number, and the rest the XOR's low three bytes, or all four if the
            // top one is not zero. An XOR of 0x00012345 goes out as 01 23 45.
            code[i] = !set[i]                   ? kNotSet
                      : bits[i] == look_[i]     ? kSame
                      : AsCounts(bits[i], n[i]) ? kCounts
                      : (x[i] >> 24) != 0       ? kXor4
                                                : kXor3;
            // An axis that is not set keeps its history. A reader must update its own copies by
            // the same rule, or its predictions drift from these.
            if (set[i]) {
                before_[i] = look_[i];
                look_[i] = bits[i];
            }
        }
        const int delta = Delta(frame);
        const bool one = delta == 1;
        // This byte has to stay below 0x80, which marks the other kinds of record. Five codes
        // reach ((4*5+4)*2+1)*2+1 = 99; a sixth would overrun the limit.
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

    // Picks the shortest of the forms for an event. A waiting digest goes out first, because it
    // describes the frame before this input took effect.
    void Event(int frame, char kind, int id, float x, float y, std::string_view name) {
        FlushMark();
        if ((kind == 'D' || kind == 'M' || kind == 'U') && name.empty()) {
            // A finger lifted where its last whole position was needs no more than a header; the
            // reader still has the id and the place.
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
            // The id is not written: this form is taken for id 0 alone.
            Header(kMouse, frame);
            out_.push_back(kind);
            Number(x, mouseX_);
            Number(y, mouseY_);
            return;
        }
        Header(kEvent, frame);
        out_.push_back(kind);
        Varint(Zigzag(id));
        // Throwaway references of 0 make Number write the plain value, without touching the
        // pointer or mouse positions that later steps count from.
        int zeroX = 0, zeroY = 0;
        Number(x, zeroX);
        Number(y, zeroY);
        Name(name);
    }

    // Keeps the low 32 bits of the hash, so a comparison with a recomputed one must cut that down
    // too. The end record holds all 64.
    void Checkpoint(int frame, uint64_t hash) {
        FlushMark();
        Header(kCheckpoint, frame);
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<char>(hash >> (8 * i)));
    }

    void End(int frames, uint64_t hash) {
        FlushMark();
        // The frame count stands in the place of a frame number. If it were below the last
        // record's frame, Delta would take it for a run that started again.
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
        // After frame 12, a record for frame 10 gets step 0 and last_ stays at 12, so the steps
        // written remain zero or more.
        if (delta < 0) {
            backwards_ = true;
            delta = 0;
        }
        last_ = std::max(last_, frame);
        return delta;
    }
    // One byte holds the 0x80 mark, three bits of record kind and a step of 0 to 14. The value 15
    // says that the full step follows: kind 2 with step 3 is A3, with step 20 it is AF 14.
    void Header(uint8_t record, int frame) {
        const int delta = Delta(frame);
        const int inline_ = delta < 15 ? delta : 15;
        out_.push_back(static_cast<char>(0x80 | (record << 4) | inline_));
        if (inline_ == 15) Varint(static_cast<uint64_t>(delta));
    }
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes AC
    // 02.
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
        // The low bit of the first number tells the two forms apart. Moving from 100 to 103 is a
        // step of 3, zigzag 6, written as 12. The subtraction is done in 64 bits since two ints
        // can lie further apart than an int holds. A fractional value leaves `ref` alone.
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
        // A first name "Fire" is written as 1, 4 and its four letters; the next time as just 1.
        // The reader knows a new name by a number one above its own count.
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

    // This buffer is emptied between flushes, but the fields below must last for the whole stream,
    // since later records are written relative to them.
    std::string out_;
    int last_ = 0;
    bool backwards_ = false;
    // The last value of each look axis and the one before it, as float bits. Both start at +0, and
    // a reader has to start there too.
    uint32_t look_[2] = {0, 0}, before_[2] = {0, 0};
    bool markPending_ = false;
    int markFrame_ = 0;
    uint8_t mark_ = 0;
    int pointerId_ = 0, pointerX_ = 0, pointerY_ = 0, mouseX_ = 0, mouseY_ = 0;
    std::vector<std::string> names_;
};

// Hashes the state as it stands now, reading it all from the engine's and the game's globals.
// Version 1 must keep its exact sequence, or recordings made with it no longer match.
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
    // Times go in bit for bit, so even a rounding difference between a run and its replay shows.
    h.Value(engine::Time::unscaledTimeAsDouble);
    h.Value(engine::Time::timeAsDouble);
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        h.Text(engine::SceneManager::GetSceneAt(i)->name());
    HashSession(h, version);
    HashShownTexts(h);
    h.Value(engine::PlayerPrefs::store().ContentHash());
    return h.value;
}

// A cheap check for single frames, with the input state added to what a checkpoint sees of play.
// It uses the current version's rules whatever version a fingerprint was made for.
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
    // XORs all eight bytes into one. Two different states share a digest about once in 256, so the
    // digests narrow down where a replay departs and the checkpoints confirm it.
    const uint64_t v = h.value;
    return static_cast<uint8_t>(v ^ (v >> 8) ^ (v >> 16) ^ (v >> 24) ^ (v >> 32) ^ (v >> 40) ^
                                (v >> 48) ^ (v >> 56));
}

// Must run once for every frame, because the checkpoints fall on its own count: the first comes
// with call number kCheckpointFrames, and the calls between return 0.
uint64_t RunFingerprint::Frame() {
    ++frames_;
    if (frames_ % kCheckpointFrames != 0) return 0;
    uint64_t state = StateHash(version_);
    // Never 0: that means "no checkpoint this frame".
    if (state == 0) state = 1;
    // Continues the FNV hash from the previous link, so the chain depends on every checkpoint so
    // far and on their order.
    Fnv h;
    h.value = chain_;
    h.Value(state);
    chain_ = h.value;
    return state;
}

// Frames since the last checkpoint enter through their count and the stored values alone, as the
// chain does not cover them yet.
uint64_t RunFingerprint::Final() const {
    Fnv h;
    h.value = chain_;
    h.Value(frames_);
    HashStore(h);
    return h.value;
}

// Merges three lists by looking at the front of each, so marks and checkpoints need to be in frame
// order as well. Everything is encoded in memory before the file is opened, so a refusal over
// event order leaves an existing file untouched.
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
        // Stands for the frame of a list that has run out, so it sorts behind all others; the loop
        // ends when all three have.
        const int inf = INT_MAX;
        const int fm = m < marks.size() ? marks[m].frame : inf;
        const int fc = c < checkpoints.size() ? checkpoints[c].frame : inf;
        const int fe = e < events.size() ? events[e].frame : inf;
        if (fm == inf && fc == inf && fe == inf) break;
        // On equal frames a mark goes before a checkpoint, and both before events.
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
                // An axis that comes twice in a frame closes the record: X, Y, X gives one record
                // of both and a second with the last X. A value of +0 goes out as an ordinary
                // event.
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

// The encoder's type is complete in this source file alone, so the constructor and destructor that
// manage the pointer have to be defined here.
InputRecorder::InputRecorder() : encoder_(std::make_unique<RecordingEncoder>()) {}

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file,
                                                   const json& start, std::string& error) {
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    std::error_code ec;
    // This form reports through `ec` instead of throwing; if the check itself fails, the open
    // below gives the error.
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
    // The start reaches the file at once, so a run that ends before its first checkpoint still
    // leaves it there.
    r->Flush();
    return r;
}

// Saves what is buffered but adds no end record; that comes from Finish, which also clears file_
// so nothing is closed twice.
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

// fedFrom_ is the first frame whose input still awaits a digest, -1 for none; fedLast_ is the
// latest frame with input.
void InputRecorder::Fed(int frame) {
    if (fedFrom_ < 0) fedFrom_ = frame;
    fedLast_ = frame;
}

// Reads the values waiting on the look axes, so it has to run after they are set and before the
// frame consumes them. The test is on bits, so a -0 is kept.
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
        // Input from frame 41 gets its digest at the end of frame 42. If more was fed during 42,
        // fedFrom_ becomes 42 and another digest follows after 43.
        fedFrom_ = fedLast_ >= frame ? frame : -1;
    }
    if (checkpoint == 0) return;
    // Comes after PendMark on purpose: writing the checkpoint pushes out the waiting digest, so
    // the flush below includes it.
    encoder_->Checkpoint(frame, checkpoint);
    // Written at every checkpoint: a run that dies keeps all but its last seconds.
    Flush();
}

// A failed write is remembered rather than reported, and recording goes on; Finish gives the
// result.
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
    // Closing can still fail on bytes the C library held back. The handle is gone either way, so
    // it is cleared for the destructor.
    if (file_ != nullptr && std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) error = "the recording could not be written in full";
    // A write failure takes precedence, so its message is not replaced by this one.
    if (!failed_ && encoder_->backwards()) {
        failed_ = true;
        error = "the run's frames started again (a relaunch): the recording cannot replay it";
    }
    return !failed_;
}

// Take this before the first frame: the stored values are copied as they are now, and a replay has
// to begin from the same ones.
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
        // The type is kept beside the value because a JSON number alone does not say whether the
        // store held an int or a float.
        store.push_back({{"key", e.key}, {"type", engine::PrefTypeName(e.type)}, {"value", v}});
    }
    start["store"] = store;
    start["profile"] = profile.is_object() ? profile : json::object();
    // Bodies nobody watches settle sooner; a replay must settle them as this run does.
    start["ragdollsSeen"] = engine::Physics::ragdollsSeen;
    if (platform != nullptr) start["deviceId"] = platform->deviceUniqueIdentifier();
    return start;
}

json RecordingStart(unsigned seed, double frameTime, const std::string& profileFile,
                    const engine::DesktopPlatform* platform, std::string& error) {
    json profile = json::object();
    if (!profileFile.empty()) {
        std::ifstream in(profileFile, std::ios::binary);
        // Parses with exceptions off and comments allowed. A missing or malformed file then gives
        // a value that is not an object, which the next check turns into an error and a null
        // result.
        profile = json::parse(in, nullptr, false, true);
        if (!profile.is_object()) {
            error = profileFile + ": cannot be kept in the recording";
            return nullptr;
        }
    }
    return RecordingStart(seed, frameTime, profile, platform);
}

// Call just before each frame, while frameCount still names the one before: an event stamped 41
// goes in ahead of frame 42. Testing for "up to" rather than "equal" also delivers events from
// frames already passed, in their recorded order.
void InputPlayback::BeforeFrame() {
    const int frame = engine::Time::frameCount;
    const std::vector<InputEvent>& events = recording_.events;
    while (next_ < events.size() && events[next_].frame <= frame)
        Apply(events[next_++], platform_);
}

}  // namespace frontend
