// How a recording's body is coded, shared by the recorder that writes it and the reader that
// reads it back (which stays apart from the game, so a fuzz program can read recordings alone).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace frontend::recording_codec {

constexpr const char* kMagic = "sniper-recording";  // the first line's first word

inline bool KnownKind(char k) {
    return std::strchr("DMUdmupbka+frq", k) != nullptr && k != 0;
}

inline constexpr const char* kLookAxes[2] = {"Mouse X", "Mouse Y"};

inline int LookSlot(std::string_view name) {
    return name == kLookAxes[0] ? 0 : name == kLookAxes[1] ? 1 : -1;
}

inline uint32_t FloatBits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof(b));
    return b;
}

inline float FromBits(uint32_t b) {
    float v;
    std::memcpy(&v, &b, sizeof(v));
    return v;
}

inline uint64_t Zigzag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

inline int64_t Unzigzag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// A whole number of pixels, key state or button index: stored as a small integer.
constexpr float kExactInts = 16777216.0f;  // 2^24: every integer below is a float
inline bool Whole(float v) {
    return std::isfinite(v) && std::fabs(v) < kExactInts && v == std::trunc(v) &&
           !(v == 0.0f && std::signbit(v));
}

// What the next value of a look axis is likely to be: the bot's aim closes a share of the angle
// left each frame, so its values run in a near-geometric series; the last value times the last
// ratio shares its sign, exponent and first bits with the next one more often than the last
// value does. Float arithmetic on the bits alone: writer and reader compute the same.
inline uint32_t PredictLook(uint32_t last, uint32_t before) {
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
inline bool AsCounts(uint32_t bits, int64_t& n) {
    const float v = FromBits(bits);
    if (!std::isfinite(v) || std::fabs(v) >= kMostCounts * kLookCount) return false;
    const float c = v / kLookCount;
    if (c != std::trunc(c)) return false;
    n = static_cast<int64_t>(c);
    return FloatBits(static_cast<float>(n) * kLookCount) == bits;
}

}  // namespace frontend::recording_codec
