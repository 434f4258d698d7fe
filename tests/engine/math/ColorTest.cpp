/*
 * Checks colour constants, arithmetic, interpolation, conversion to bytes, and parsing and
 * printing of hex strings. Many tests compare through Color32, so float results are judged by the
 * bytes they round to. The parsing tests pre-fill the output with a known colour, which shows
 * whether a call wrote to it, and the last test feeds a printed string back to the parser.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "tests/engine/math/MathTestUtil.h"

namespace {

using namespace engine;
using mathtest::IsNear;

TEST(ColorConstants, HaveTheEngineValues) {
    // The engine's yellow is not pure: 235 / 255 is about 0.92 and 4 / 255 about 0.016.
    EXPECT_EQ(Color32(Color::yellow), Color32(255, 235, 4, 255));
    EXPECT_NEAR(Color::yellow.g, 0.92f, 0.002f);
    EXPECT_NEAR(Color::yellow.b, 0.016f, 0.001f);
    EXPECT_THAT(Color::grey, IsNear(Color(0.5f, 0.5f, 0.5f, 1), 0.0f));
    EXPECT_THAT(Color::gray, IsNear(Color::grey, 0.0f));
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color::black.a, 1.0f);
    EXPECT_EQ(Color(0.2f, 0.3f, 0.4f).a, 1.0f);  // opaque unless told otherwise
    EXPECT_EQ(Color().a, 0.0f);
}

TEST(ColorArithmetic, WorksOnEveryChannelIncludingAlpha) {
    const Color c(0.2f, 0.4f, 0.6f, 0.8f);
    EXPECT_THAT(c * 0.5f, IsNear(Color(0.1f, 0.2f, 0.3f, 0.4f), 1e-6f));
    EXPECT_THAT(0.5f * c, IsNear(Color(0.1f, 0.2f, 0.3f, 0.4f), 1e-6f));
    EXPECT_THAT(c / 2.0f, IsNear(Color(0.1f, 0.2f, 0.3f, 0.4f), 1e-6f));
    EXPECT_THAT(c * Color(0.5f, 0.5f, 1, 0), IsNear(Color(0.1f, 0.2f, 0.6f, 0), 1e-6f));
    EXPECT_THAT(c + Color(0.1f, 0.1f, 0.1f, 0.1f), IsNear(Color(0.3f, 0.5f, 0.7f, 0.9f), 1e-6f));
    EXPECT_THAT(c - c, IsNear(Color::clear, 0.0f));
    // Equality is approximate: a difference of a millionth passes, one of a hundredth does not.
    EXPECT_TRUE(c == Color(0.2f, 0.4f, 0.6f, 0.800001f));
    EXPECT_FALSE(c == Color(0.2f, 0.4f, 0.6f, 0.81f));
}

TEST(ColorArithmetic, LerpClampsAndLerpUnclampedExtrapolates) {
    const Color a(0, 0, 0, 0), b(1, 0.5f, 0.25f, 1);
    EXPECT_THAT(Color::Lerp(a, b, 0.5f), IsNear(Color(0.5f, 0.25f, 0.125f, 0.5f), 1e-6f));
    // A factor of 2 is clamped to 1 and gives b itself, while the unclamped form below goes on to
    // twice b.
    EXPECT_THAT(Color::Lerp(a, b, 2.0f), IsNear(b, 1e-6f));
    EXPECT_THAT(Color::LerpUnclamped(a, b, 2.0f), IsNear(Color(2, 1, 0.5f, 2), 1e-6f));
    // The byte version truncates: halfway is 127.5 and becomes 127, where converting a float 0.5
    // gives 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f),
              Color32(127, 127, 127, 127));
}

TEST(Color32Conversion, RoundsToNearestAndClampsOutOfRange) {
    // 0.5 * 255 is 127.5 and rounds to 128; the other channels show the clamp at both ends and NaN
    // turning into 0.
    EXPECT_EQ(Color32(Color(0.5f, 1.5f, -0.25f, std::numeric_limits<float>::quiet_NaN())),
              Color32(128, 255, 0, 0));
    // 0.3f * 255 is exactly 76.5 in float, and halves go to even as in the engine.
    EXPECT_EQ(Color32(Color(0.1f, 0.2f, 0.3f, 0.4f)), Color32(26, 51, 76, 102));
    // Every byte survives the trip through float.
    for (int v = 0; v < 256; ++v) {
        // The loop counts in int because a byte would wrap from 255 to 0 and never end.
        const auto b = static_cast<std::uint8_t>(v);
        const Color c = Color32(b, b, b, b);
        ASSERT_EQ(Color32(c), Color32(b, b, b, b)) << v;
    }
}

TEST(ColorParsing, AcceptsHexFormsAndTheEngineNames) {
    struct Case {
        std::string text;
        Color32 expected;
    };
    // In the short forms each digit is doubled, so 8 becomes 0x88, which is 136. Names ignore case
    // and follow the HTML table: green is 128 and yellow is pure, unlike Color::yellow.
    const std::vector<Case> cases = {
        {"#F00", {255, 0, 0, 255}},
        {"#f80", {255, 136, 0, 255}},
        {"#f808", {255, 136, 0, 136}},
        {"#FF8000", {255, 128, 0, 255}},
        {"#aBcDeF", {171, 205, 239, 255}},
        {"#FF000080", {255, 0, 0, 128}},
        {"#12345678", {0x12, 0x34, 0x56, 0x78}},
        {"red", {255, 0, 0, 255}},
        {"White", {255, 255, 255, 255}},
        {"green", {0, 128, 0, 255}},
        {"lightblue", {173, 216, 230, 255}},
        {"yellow", {255, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Magenta is not among the expected colours, so a parse that left the output untouched
        // would fail.
        Color parsed = Color::magenta;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, parsed));
        EXPECT_EQ(Color32(parsed), c.expected);
    }
}

TEST(ColorParsing, RejectsMalformedInputAndLeavesTheOutputAlone) {
    // Only 3, 4, 6 or 8 digits after the hash are accepted, and spaces are not trimmed. "#-12" has
    // a valid length but a sign is no hex digit.
    const std::vector<std::string> bad = {
        "",         "#",    "#12",  "#12345", "#1234567", "#123456789", "#GG0000",   "FF0000",
        "#FF0000 ", " red", "redd", "#-12",   "##FF0000", "#ff00zz",    "notacolor",
    };
    const Color sentinel(0.1f, 0.2f, 0.3f, 0.4f);
    for (const std::string& text : bad) {
        SCOPED_TRACE("'" + text + "'");
        Color out = sentinel;
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, out));
        // Zero tolerance, as the output must keep its exact old value.
        EXPECT_THAT(out, IsNear(sentinel, 0.0f));
    }
}

TEST(ColorParsing, HtmlStringsAreUpperCaseHexOfTheRoundedBytes) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color::red), "FF0000FF");
    // 0.25 * 255 is 63.75, which rounds to 64, or 40 in hex.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 0.5f, 0, 0.25f)), "FF800040");
    // Out-of-range channels clamp to FF and 00, and a value below 16 keeps its leading zero, as in
    // 0A.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(2, -1, 0.0392157f, 1)), "FF000AFF");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color::yellow), "FFEB04");

    // Starting from whole bytes means the round trip loses nothing to rounding.
    const Color original = Color32(18, 52, 86, 120);
    // Appended rather than "#" + ..., which trips a false -Wrestrict in g++ 12 at -O3.
    std::string html = "#";
    html += ColorUtility::ToHtmlStringRGBA(original);
    Color parsed;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(html, parsed));
    EXPECT_EQ(Color32(parsed), Color32(original));
}

}  // namespace
