// Reading a recording back: kept apart from the recorder and the replay, so a fuzz program can
// read recordings without the game around it.
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/content/ContentFiles.h"
#include "frontend/InputRecording.h"
#include "frontend/RecordingCodec.h"

namespace frontend {

namespace {

using nlohmann::json;
using namespace recording_codec;

// Version 1: text, one line per event or checkpoint, and "end FRAMES HASH".
bool ReadTextBody(std::istream& in, Recording& rec, const std::string& name, std::string& error) {
    Recording* r = &rec;
    std::string line;
    // Lines hold the frames since the line before, so this running sum turns them into absolute
    // frames: deltas 5, 0 and 3 give frames 5, 5 and 8.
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
            // The width in %16s keeps the scan inside the 17-byte buffer, and the length check
            // then refuses a shorter hash. An end frame before the last event's is damage too; one
            // equal to it is fine.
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
        // Written as a subtraction because frame + delta could overflow an int. With frame at
        // 1000000000, a delta up to 73741824 still passes.
        if (delta > (1 << 30) - frame) return damaged("a frame beyond any run");
        frame += delta;
        if (kind == "h") {
            std::string hash;
            if (!(fields >> hash) || hash.size() != 16) return damaged("a checkpoint needs a hash");
            // Text checkpoints keep all 64 bits of the hash, while the binary body stores 32.
            r->checkpoints.push_back({frame, std::strtoull(hash.c_str(), nullptr, 16)});
            continue;
        }
        InputEvent e;
        e.frame = frame;
        e.kind = kind[0];
        if (!KnownKind(e.kind)) return damaged("unknown event kind '" + kind + "'");
        if (!(fields >> e.id)) return damaged("an event needs an id");
        // Both coordinates are optional and fall back to 0; y is tried only when x was read. The
        // failed read leaves the stream in an error state, which must be cleared below before the
        // rest of the line can be taken as the name.
        fields >> e.x;
        if (fields.fail()) {
            e.x = 0;
        } else {
            fields >> e.y;
            if (fields.fail()) e.y = 0;
        }
        fields.clear();
        std::getline(fields >> std::ws, e.name);
        // These kinds keep part of their meaning in the name: which axis, or the safe area of a
        // resize.
        if ((e.kind == 'a' || e.kind == '+' || e.kind == 'r') && e.name.empty())
            return damaged("this event needs a name");
        r->events.push_back(std::move(e));
    }
    // Only the end line supplies the frame count and the run's hash, so a body without it is
    // refused even if every line in it was good.
    if (!ended) {
        error = name + ": cut short: the end line is missing (the recording stopped mid-run)";
        return false;
    }
    return true;
}

// Reads the binary body; every damage is named by its byte offset in the file.
class BodyReader {
public:
    // Keeps a reference, so the body must outlive the reader. The offset is where the body begins
    // in the file and is added to positions in errors.
    BodyReader(const std::string& body, size_t offset) : b_(body), offset_(offset) {}
    bool atEnd() const { return at_ >= b_.size(); }
    // Damage is named by the first byte of its record.
    void StartRecord() { record_ = at_; }
    // The one place that checks for the end of the data: the other reads all fetch their bytes
    // through it, so none can run past the body.
    bool Byte(uint8_t& v) {
        if (at_ >= b_.size()) return Short();
        v = static_cast<uint8_t>(b_[at_++]);
        return true;
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow: AC 02 is 44 + (2 <<
    // 7) = 300. Ten bytes cover 64 bits; if the tenth still asks for another, the number is
    // refused.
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
    // Lowest byte first: 34 12 with n = 2 gives 0x1234. At most 8 bytes fit in v.
    bool Fixed(uint64_t& v, int n) {
        v = 0;
        for (int i = 0; i < n; ++i) {
            uint8_t c;
            if (!Byte(c)) return false;
            v |= static_cast<uint64_t>(c) << (8 * i);
        }
        return true;
    }
    // An even code is a zigzag difference from `ref`, doubled: with ref 100, code 12 halves to 6,
    // which unzigzags to 3, so the value is 103 and becomes the new ref. Code 1 means the raw
    // float bits follow, and ref stays as it was. Other odd codes are refused.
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
        // Strictly inside 2^24 either way, so the casts to int and to float below are both exact.
        if (n <= -static_cast<int64_t>(kExactInts) || n >= static_cast<int64_t>(kExactInts))
            return Damaged("a number out of range");
        ref = static_cast<int>(n);
        v = static_cast<float>(n);
        return true;
    }
    // Only the first error is kept, since later ones are likely to follow from it. The result is
    // false so that a read can return it directly.
    bool Damaged(const std::string& why) {
        if (error.empty())
            error = "damaged: byte " + std::to_string(offset_ + record_) + ": " + why;
        return false;
    }
    // Running out of bytes gets its own message, so a recording that stopped early can be told
    // from one with wrong contents.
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

// Most records are coded against state left by earlier ones (frame, look values, pointer
// positions, names), so they can only be decoded in order from the start, and every update here
// must match what the writer did.
bool ReadBinaryBody(std::istream& in, Recording& r, const std::string& name, std::string& error) {
    // Version 3 keeps a whole number of look counts where version 2 kept two bytes of bits.
    const bool counts = r.version >= 3;
    // Has to be taken before the next line drains the stream.
    const size_t offset = static_cast<size_t>(in.tellg());
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BodyReader read(body, offset);
    // Puts the file's name before the reader's reason. In "return read.Damaged(...), fail()" the
    // comma makes sure the reason is set before fail copies it.
    auto fail = [&] {
        error = name + ": " + read.error;
        return false;
    };
    // Each name is spelled out once and referred to by its position from then on.
    std::vector<std::string> names;
    // The last two values of each axis as float bits, the history PredictLook works from. While
    // either is zero it returns the last value, so the first XOR on an axis is against 0 and holds
    // the plain bits.
    uint32_t look[2] = {0, 0}, before[2] = {0, 0};
    int pointerId = 0, pointerX = 0, pointerY = 0, mouseX = 0, mouseY = 0;
    int64_t frame = 0;
    constexpr int64_t kLongest = 1 << 30;
    auto step = [&](uint64_t delta) {
        // The frame never passes the limit, so the difference is not negative and the unsigned
        // comparison holds even for a delta near 2^64. It also makes the casts of frame to int
        // safe.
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
            // Bit 0 says the record is one frame after the last, bit 1 that a digest ends it, and
            // the rest is the X code times 5 plus the Y code. Head 0x1B is combo 6 with both bits
            // set: one frame on, both axes the same as before, digest at the end.
            const bool one = (head & 1) != 0, carry = (head & 2) != 0;
            const int combo = head >> 2;
            // Combo 0 would set neither axis, so it is refused along with those past the 25 pairs.
            if (combo >= kLookCodes * kLookCodes || combo == 0)
                return read.Damaged("not a record of the look axes"), fail();
            uint64_t delta = 1;
            if (!one && !read.Varint(delta)) return fail();
            if (!step(delta)) return fail();
            const int code[2] = {combo / kLookCodes, combo % kLookCodes};
            for (int i = 0; i < 2; ++i) {
                // An axis that was not set gives no event and leaves its history alone.
                if (code[i] == kNotSet) continue;
                uint32_t value = look[i];
                // The same code means two bytes of XOR in version 2 and a count here. A stored 5
                // unzigzags to -3, which is -1.5 on the axis.
                if (counts && code[i] == kCounts) {
                    uint64_t z;
                    if (!read.Varint(z)) return fail();
                    const int64_t n = Unzigzag(z);
                    if (n <= -kMostCounts || n >= kMostCounts)
                        return read.Damaged("a look value out of range"), fail();
                    value = FloatBits(static_cast<float>(n) * kLookCount);
                } else if (code[i] != kSame) {
                    // These bytes come highest first, unlike those of Fixed. The bytes left out
                    // are zero in the XOR, so they are taken from the prediction: 0x3F800000 with
                    // 12 34 gives 0x3F801234.
                    const int n = code[i] == kXor4 ? 4 : code[i] == kXor3 ? 3 : 2;
                    uint32_t x = 0;
                    for (int k = 0; k < n; ++k) {
                        uint8_t c;
                        if (!read.Byte(c)) return fail();
                        x = (x << 8) | c;
                    }
                    value = PredictLook(look[i], before[i]) ^ x;
                }
                // The history moves on even when the value is unchanged, and only after the
                // prediction has used it. Skipping or reordering this would spoil every later XOR
                // on the axis.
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
        // Up to 14 frames fit in the head; 15 means the real delta follows and replaces it. Head
        // 0xB3 is record 3, three frames on; 0xBF is record 3 with a number after it.
        uint64_t delta = head & 15;
        if (delta == 15 && !read.Varint(delta)) return fail();
        if (!step(delta)) return fail();
        const int at = static_cast<int>(frame);
        switch (record) {
            // The record's own frame is the length of the run. Nothing may come after the hash, as
            // in the text format.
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
            // Has no fields of its own: finger and place come from the pointer state, so a down at
            // 100, 200 followed by this gives an up at 100, 200.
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
                // Zero is tested apart because strchr also finds the string's terminator.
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
                // A pointer record stores its id as the difference from the last pointer's, other
                // events store it whole. The range is checked before narrowing to int.
                int64_t value = Unzigzag(id) + (record == kPointer ? pointerId : 0);
                if (value < INT_MIN || value > INT_MAX)
                    return read.Damaged("an id out of range"), fail();
                e.id = static_cast<int>(value);
                if (record == kPointer) {
                    pointerId = e.id;
                    if (!read.Number(e.x, pointerX) || !read.Number(e.y, pointerY)) return fail();
                } else {
                    // Fresh zeros as references make these coordinates absolute, where pointer and
                    // mouse records continue from their last position.
                    int zeroX = 0, zeroY = 0;
                    if (!read.Number(e.x, zeroX) || !read.Number(e.y, zeroY)) return fail();
                    uint64_t index;
                    if (!read.Varint(index)) return fail();
                    // Index 0 is no name, 1 to the table's size a known one, and one past that a
                    // new name spelled out here. The first named event has index 1 with its text;
                    // a later one with the same name has just the 1.
                    if (index == names.size() + 1) {
                        uint64_t length;
                        if (!read.Varint(length)) return fail();
                        // The limit keeps a damaged length from building a huge string; an empty
                        // name is refused because index 0 already says that.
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
    // Getting here means the data ended neatly between two records but without an end record, so
    // it counts as cut short.
    read.Short();
    return fail();
}

}  // namespace

std::unique_ptr<Recording> Recording::Read(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::error_code ec;
    // Tested first because on some systems a folder opens like a file and fails only when read.
    // With the error code the call does not throw; a path it cannot examine goes on to the open
    // below.
    if (std::filesystem::is_directory(file, ec)) {
        error = name + ": is a folder, not a recording";
        return nullptr;
    }
    // Binary mode matters: on Windows, text mode would alter body bytes that look like line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read";
        return nullptr;
    }
    return Parse(in, name, error);
}

// Takes the two header lines, checks all of the start, then hands the stream, now at the first
// byte of the body, to the reader for its version.
std::unique_ptr<Recording> Recording::Parse(std::istream& in, const std::string& name,
                                            std::string& error) {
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
    // The content reader, for its nesting limit: a start nested thousands deep would overflow
    // the stack of whatever walks it next.
    engine::content::ContentErrors startErrors;
    std::optional<json> start = engine::content::ParseJson(line, name, startErrors);
    if (!start || !startErrors.ok()) {
        error = name + ": damaged: line 2 is not the start of a run: " +
                (startErrors.ok() ? std::string("not JSON") : startErrors.all()[0].reason);
        return nullptr;
    }
    r->start = std::move(*start);
    // The order counts: each key is looked up only once the start is known to be an object holding
    // it, as operator[] throws on other types and would insert a missing key.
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
        // A missing or non-text type became empty above and matches no branch. An int must fit 32
        // bits, so 3000000000 is refused, while a float may be written as a whole number.
        const bool ok = e.is_object() && e.contains("key") && e["key"].is_string() &&
                        e.contains("value") &&
                        (type == "int" ? e["value"].is_number_integer() &&
                                             e["value"].get<int64_t>() >= INT32_MIN &&
                                             e["value"].get<int64_t>() <= INT32_MAX
                         : type == "float"  ? e["value"].is_number()
                         : type == "string" ? e["value"].is_string()
                                            : false);
        if (!ok) {
            // The replace handler is needed because a plain dump throws on text that is not valid
            // UTF-8.
            error = name + ": damaged: line 2: a store entry is not {key, type, value}: " +
                    e.dump(-1, ' ', false, json::error_handler_t::replace);
            return nullptr;
        }
    }
    // This field and the next are optional: absent is accepted, the wrong type is not.
    if (r->start.contains("profile") && !r->start["profile"].is_object()) {
        error = name + ": damaged: line 2: the profile is not an object";
        return nullptr;
    }
    if (r->start.contains("ragdollsSeen") && !r->start["ragdollsSeen"].is_boolean()) {
        error = name + ": damaged: line 2: ragdollsSeen is not true or false";
        return nullptr;
    }
    // Must be set before the body is read, since ReadBinaryBody picks the meaning of the look
    // codes from it.
    r->version = version;
    const bool read =
        version == 1 ? ReadTextBody(in, *r, name, error) : ReadBinaryBody(in, *r, name, error);
    // Whatever was read so far is dropped with r, so a caller never gets a partly filled
    // recording.
    if (!read) return nullptr;
    return r;
}

}  // namespace frontend
