/*
 * Converts colours to and from HTML text. Parsing takes the hex path when the text starts with '#'
 * and otherwise searches a fixed table of names. Both paths go through Color32, so text carries 8
 * bits per channel, and formatting a colour that is not on such a step loses precision.
 */
#include "engine/math/Color.h"

#include <array>
#include <cstddef>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// The names the engine's parser knows, plus "gray" beside "grey", with their HTML values (not
// the Color constants).
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", {255, 0, 0, 255}},           {"cyan", {0, 255, 255, 255}},
    {"blue", {0, 0, 255, 255}},          {"darkblue", {0, 0, 160, 255}},
    {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},      {"lime", {0, 255, 0, 255}},
    {"fuchsia", {255, 0, 255, 255}},     {"white", {255, 255, 255, 255}},
    {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},      {"black", {0, 0, 0, 255}},
    {"orange", {255, 165, 0, 255}},      {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
    {"olive", {128, 128, 0, 255}},       {"navy", {0, 0, 128, 255}},
    {"teal", {0, 128, 128, 255}},        {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
}};

constexpr char ToLower(char c) {
    // Handles ASCII letters only and does not depend on the locale. Other bytes pass unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal sizes are required before the loop, which indexes both strings by the length of the
    // first.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    }
    return true;
}

// -1 for a character that is not a hex digit.
constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = ToLower(c);
    // Case is already folded here, so 'B' and 'b' both give 11.
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseHex(std::string_view digits, Color32& out) {
    const std::size_t n = digits.size();
    // Other lengths fail, including 0 from a lone '#'.
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = HexValue(digits[i]);
        if (values[i] < 0) return false;
    }
    // Alpha starts opaque and is replaced only when the text has 4 or 8 digits.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    if (n <= 4) {
        // Short forms double each digit: #f80 is #ff8800.
        for (std::size_t i = 0; i < n; ++i) {
            // 17 is 16 + 1, which puts the digit in both halves of the byte: f gives 15 * 17 = 255
            // and 8 gives 136.
            channels[i] = static_cast<std::uint8_t>(values[i] * 17);
        }
    } else {
        for (std::size_t i = 0; i < n / 2; ++i) {
            // The first digit of a pair is the high one: "A5" gives 10 * 16 + 5 = 165.
            channels[i] = static_cast<std::uint8_t>(values[2 * i] * 16 + values[2 * i + 1]);
        }
    }
    // Written only once all digits have passed, so a failed parse leaves `out` as it was.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendByte(std::string& s, std::uint8_t v) {
    // High half first, always two digits: 10 becomes "0A".
    s.push_back(kHexDigits[v >> 4]);
    s.push_back(kHexDigits[v & 0x0F]);
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view htmlString, Color& color) {
    Color32 parsed;
    if (!htmlString.empty() && htmlString.front() == '#') {
        if (!ParseHex(htmlString.substr(1), parsed)) return false;
        color = parsed;
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(htmlString, named.name)) {
            color = named.value;
            return true;
        }
    }
    return false;
}

std::string ColorUtility::ToHtmlStringRGB(Color color) {
    // The conversion clamps and rounds, so a channel of 2.0 prints as FF and a negative one as 00.
    const Color32 c = color;
    std::string s;
    AppendByte(s, c.r);
    AppendByte(s, c.g);
    AppendByte(s, c.b);
    return s;
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    const Color32 c = color;
    std::string s;
    AppendByte(s, c.r);
    AppendByte(s, c.g);
    AppendByte(s, c.b);
    AppendByte(s, c.a);
    return s;
}

}  // namespace engine
