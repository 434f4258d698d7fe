/*
 * Checks how bad game content is reported, from a single value up to a whole folder. Text is
 * parsed into a document, a reader pulls typed fields out of it, and the folder check does both
 * for each file, running the validators whose pattern matches its path. Problems are collected as
 * a file, a JSON path and a reason, and the tests compare those. The validators sit in one table
 * shared by the process, so the folder tests empty it before and after themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentValidators.h"
#include "engine/content/JsonReader.h"

using engine::content::CheckContentFolder;
using engine::content::ContentErrors;
using engine::content::ContentValidators;
using engine::content::JsonReader;

namespace {

// btn_plya and btn_shp below are each a small slip away from one of these names and get a
// suggestion; zzz is close to none and gets none.
const std::set<std::string> kSprites = {"btn_play", "btn_shop", "icon_gold"};

TEST(ContentErrorsTable, NameTheFileThePathAndTheReason) {
    struct Case {
        const char* name;
        const char* json;
        // Makes the read that should fail. What it returns is ignored, since the error list is
        // what the test looks at.
        std::function<void(const JsonReader&)> read;
        const char* path;
        // Only a part of the reason has to match, so a row can leave out long digits; the path
        // must match exactly.
        const char* reason;
    };
    const Case cases[] = {
        {"missing field", R"({})", [](const JsonReader& r) { r.Int("health"); }, "$.health",
         "missing field (expected a whole number)"},
        {"wrong type", R"({"health": "ten"})", [](const JsonReader& r) { r.Int("health"); },
         "$.health", "wrong type: expected a whole number, found string"},
        {"out of range", R"({"health": -5})", [](const JsonReader& r) { r.Int("health", 1, 500); },
         "$.health", "value out of range: -5 not in [1, 500]"},
        {"unknown reference", R"({"icon": "btn_plya"})",
         [](const JsonReader& r) { r.Reference("icon", kSprites, "sprite"); }, "$.icon",
         "unknown reference: no sprite named \"btn_plya\" (did you mean \"btn_play\"?)"},
        {"unknown reference, nothing close", R"({"icon": "zzz"})",
         [](const JsonReader& r) { r.Reference("icon", kSprites, "sprite"); }, "$.icon",
         "unknown reference: no sprite named \"zzz\""},
        {"reference of the wrong type", R"({"icon": 3})",
         [](const JsonReader& r) { r.Reference("icon", kSprites, "sprite"); }, "$.icon",
         "wrong type: expected a string, found number"},
        {"reference deep in arrays", R"({"screens": [{"buttons": ["btn_play", "btn_shp"]}]})",
         [](const JsonReader& r) {
             // Each nested reader carries its own place in the document, which is how the error
             // comes out as screens[0].buttons[1] without the callbacks using their index.
             r.ForEach("screens", [](const JsonReader& screen, size_t) {
                 screen.ForEach("buttons", [](const JsonReader& b, size_t) {
                     b.AsReference(kSprites, "sprite");
                 });
             });
         },
         "$.screens[0].buttons[1]", "no sprite named \"btn_shp\" (did you mean \"btn_shop\"?)"},
        {"misspelt optional field", R"({"health": 5, "helth": 6})",
         [](const JsonReader& r) {
             // This call reports the misspelt name. The read after it finds a valid 6 and must add
             // no second error.
             r.OnlyFields({"health", "armor"});
             r.OptInt("helth", 0);
         },
         "$.helth", "unknown field (did you mean \"health\"?) (expected one of: health, armor)"},
        {"whole number past int, shown as written", R"({"gold": 2147483648})",
         [](const JsonReader& r) { r.Int("gold", 0, 1000); }, "$.gold",
         "value out of range: 2147483648 not in [0, 1000]"},
        {"whole number past int without a range", R"({"gold": -2147483649})",
         [](const JsonReader& r) { r.Int("gold"); }, "$.gold",
         "value out of range: -2147483649 is too large for a whole number"},
        {"digits past every integer type", R"({"gold": 123456789012345678901234567890})",
         [](const JsonReader& r) { r.Int("gold"); }, "$.gold", "is too large for a whole number"},
        {"number past float", R"({"speed": 1e300})",
         [](const JsonReader& r) { r.OptFloat("speed", 1.0f); }, "$.speed",
         "value out of range: 1e+300 is too large for a number"},
        {"array element past float", R"({"zoom": [1, 1e300]})",
         [](const JsonReader& r) { r.Child("zoom").Element(1).AsFloat(); }, "$.zoom[1]",
         "is too large for a number"},
        {"position part past float", R"({"position": [0, 1e300, 0]})",
         [](const JsonReader& r) { r.Vec3("position"); }, "$.position",
         "value out of range: [0,1e+300,0] has a part too large for a number"},
        {"position outside the world", R"({"position": [0, 1e30, 0]})",
         [](const JsonReader& r) { r.Vec3("position", 10000.0f); }, "$.position",
         "value out of range: [0,1e+30,0] has a part outside [-10000, 10000]"},
        {"speed of zero", R"({"speed": 0})",
         [](const JsonReader& r) { r.OptFloat("speed", 1.0f, 0.01f, 100.0f); }, "$.speed",
         "value out of range: 0 not in [0.01, 100]"},
        {"unknown enum value", R"({"style": "Easy"})",
         [](const JsonReader& r) {
             r.Enum("style", {"Normal", "Hard", "VIP"});
         },
         "$.style", "unknown value \"Easy\" (expected one of: Normal, Hard, VIP)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentErrors errors;
        auto doc = engine::content::ParseJson(c.json, "ui/menu.json", errors);
        // All these documents are valid JSON, even those with numbers too large for the game:
        // 2147483648 is one past the largest int, and 1e300 fits a double but not a float.
        // Refusing them is the reader's work, not the parser's.
        ASSERT_TRUE(doc);
        c.read(JsonReader(*doc, errors, "ui/menu.json"));
        // Exactly one error: a mistake must not be reported twice. Stopping here also protects the
        // access to the first entry below.
        ASSERT_EQ(errors.size(), 1u) << errors.ToString();
        const auto& e = errors.all()[0];
        EXPECT_EQ(e.file, "ui/menu.json");
        EXPECT_EQ(e.path, c.path);
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
    }
}

// What the parser itself refuses: each names the file and the JSON path of the value.
TEST(ContentErrorsTable, ParsingNamesThePathOfDuplicateKeysAndNumbersTooLarge) {
    struct Case {
        const char* name;
        std::string json;
        std::string path;
        const char* reason;
    };
    // The outermost array is at $, so the 64th is at $ followed by 63 times [0]. The loop runs 63
    // times, and the error is expected at the last level allowed, not at the first one beyond it.
    std::string deepPath = "$";
    for (int i = 0; i + 1 < 64; ++i)
        deepPath += "[0]";
    const Case cases[] = {
        // Ten thousand levels once overflowed the stack in the checks that walk a document.
        {"nested past the limit", std::string(10000, '[') + std::string(10000, ']'), deepPath,
         "nested deeper than 64 levels"},
        {"objects nested past the limit",
         [] {
             // Sixty-five objects, one more than allowed. Each is closed again, so depth is the
             // only thing wrong.
             std::string j;
             for (int i = 0; i < 65; ++i)
                 j += "{\"a\":";
             return j + "1" + std::string(65, '}');
         }(),
         "$" +
             [] {
                 // Again 63 steps down, this time by key, to the 64th object.
                 std::string p;
                 for (int i = 0; i + 1 < 64; ++i)
                     p += ".a";
                 return p;
             }(),
         "nested deeper than 64 levels"},
        {"number too large for any type", R"({"missions": [{"player": {"x": 1e999}}]})",
         "$.missions[0].player.x", "value out of range: 1e999 is too large for a number"},
        {"in an array", R"({"route": [1, 2, -1e999]})", "$.route[2]",
         "value out of range: -1e999 is too large for a number"},
        {"at the top", R"(1e999)", "$", "1e999 is too large"},
        {"duplicate key", R"({"a": {"gold": 1, "gold": 2}})", "$.a.gold", "duplicate key"},
        {"duplicate key in an array element", R"({"l": [{}, {"k": 1, "k": 1}]})", "$.l[1].k",
         "duplicate key"},
        {"syntax error keeps line and column", "{\n  \"a\": ,\n}", "$", "line 2, column 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentErrors errors;
        // A refused document gives back nothing, and the reason is found only in the error list.
        EXPECT_FALSE(engine::content::ParseJson(c.json, "maps/city.json", errors));
        ASSERT_EQ(errors.size(), 1u) << errors.ToString();
        const auto& e = errors.all()[0];
        EXPECT_EQ(e.file, "maps/city.json");
        EXPECT_EQ(e.path, c.path);
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
    }
    {
        // The other side of the limit: exactly 64 levels must pass, or the check is off by one.
        ContentErrors errors;
        EXPECT_TRUE(engine::content::ParseJson(std::string(64, '[') + std::string(64, ']'),
                                               "x.json", errors))
            << "64 levels are allowed: " << errors.ToString();
    }
    // Comments stay allowed, and nesting reads back the same as the library's parser.
    ContentErrors errors;
    const char* text = R"({"a": [1, {"b": [true, null, "s", 2.5]}], // note
                           "c": {"d": {}}})";
    auto doc = engine::content::ParseJson(text, "x.json", errors);
    ASSERT_TRUE(doc) << errors.ToString();
    // The last two arguments make the library throw on errors and skip comments; without the
    // second it would refuse the note in this text.
    EXPECT_EQ(*doc, nlohmann::json::parse(text, nullptr, true, true));
}

TEST(ContentReferences, AcceptEveryUsualContainerOfNames) {
    const nlohmann::json doc = {{"a", "gold"}, {"b", "gems"}};
    // Being generic, this compiles the reference check once for each container type below. It
    // returns how many of the two names were unknown, and also checks that an unknown name is
    // still returned as it was read.
    auto countErrors = [&](const auto& names) {
        ContentErrors errors;
        JsonReader r(doc, errors, "f.json");
        EXPECT_EQ(r.Reference("a", names, "currency"), "gold");
        EXPECT_EQ(r.Reference("b", names, "currency"), "gems");
        return errors.size();
    };
    EXPECT_EQ(countErrors(std::set<std::string>{"gold"}), 1u);
    // A set with a transparent comparison is a different type from the one above and must be
    // accepted too.
    EXPECT_EQ(countErrors(std::set<std::string, std::less<>>{"gold"}), 1u);
    EXPECT_EQ(countErrors(std::unordered_set<std::string>{"gold", "gems"}), 0u);
    EXPECT_EQ(countErrors(std::vector<std::string>{"gems"}), 1u);
    // For a map the keys are the names; the values play no part.
    EXPECT_EQ(countErrors(std::map<std::string, int>{{"gold", 1}, {"gems", 2}}), 0u);
    // An empty container accepts no name, so both references are errors.
    EXPECT_EQ(countErrors(std::vector<const char*>{}), 2u);
}

TEST(ContentValidatorPatterns, GlobsStayInTheirFolderAndPlainPatternsArePrefixes) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    // A single star or a question mark stops at a slash, while a double star crosses folders. A
    // pattern with wildcards must cover the whole path, which is why city.jsonc fails; one without
    // them matches any path that begins with it.
    const Case cases[] = {
        {"maps/*.json", "maps/city.json", true},
        {"maps/*.json", "maps/old/city.json", false},
        {"maps/**.json", "maps/old/city.json", true},
        {"**/levels.json", "maps/city/levels.json", true},
        {"maps/*.json", "maps/city.jsonc", false},
        {"maps/c?ty.json", "maps/city.json", true},
        {"maps/c?ty.json", "maps/c/ty.json", false},
        {"profiles/", "profiles/offline.json", true},
        {"profiles/", "profilesX.json", false},
        {"remote-config.json", "remote-config.json", true},
        {"*.json", "ui/menu.json", false},
        {"*", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentValidators::Matches(c.pattern, c.path), c.matches)
            << c.pattern << " ~ " << c.path;
}

class ContentCheckTest : public ::testing::Test {
protected:
    // Cleared on both sides, so that validators left by another test cannot run here and these
    // cannot reach a later one.
    void SetUp() override { ContentValidators::Clear(); }
    void TearDown() override { ContentValidators::Clear(); }
    const std::filesystem::path root = std::filesystem::path(SNIPER_FIXTURES_DIR) / "content/check";
};

// Works by reading: each call records its own problem and carries on, so one pass finds every
// mistake in a mission. The name sets are static, which lets the inner callback use kinds without
// capturing it.
void ValidateMission(const JsonReader& r) {
    static const std::set<std::string> maps = {"MapCity", "MapFactory", "MapTown"};
    static const std::set<std::string> kinds = {"soldier", "boss", "vip", "civilian"};
    r.OnlyFields({"name", "map", "enemies"});
    r.String("name");
    r.Reference("map", maps, "map scene");
    r.ForEach("enemies", [](const JsonReader& e, size_t) {
        e.Reference("kind", kinds, "enemy kind");
        e.Int("health", 1, 500);
    });
}

TEST_F(ContentCheckTest, EveryFileIsParsedAndValidatedAndEveryProblemIsReported) {
    // The star does not cross folders, so this validator sees only files directly in missions.
    ContentValidators::Register("missions/*.json", ValidateMission);
    auto report = CheckContentFolder(root);
    EXPECT_EQ(report.files, 4) << "three missions and the nested plain file; notes.txt is skipped";
    EXPECT_EQ(report.validated, 2) << "m03 does not parse, plain.json has no validator";

    std::vector<std::string> lines;
    // Each error becomes one line that is the same on every machine: the path relative to the
    // fixture folder, the JSON path, and the reason up to its first colon. "unknown reference: no
    // enemy kind..." is cut to "unknown reference", and a reason without a colon stays whole. The
    // expected list also fixes the order, by file and then by reading.
    for (const auto& e : report.errors.all())
        lines.push_back(std::filesystem::path(e.file).lexically_relative(root).generic_string() +
                        " " + e.path + " " + e.reason.substr(0, e.reason.find(':')));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "missions/m01.json $.enemies[1].kind unknown reference",
                         "missions/m01.json $.enemies[2].health value out of range",
                         "missions/m03.json $ not valid JSON",
                     }))
        << report.errors.ToString();
    // The third error is the one from m03, whose position in the text was cut from the lines
    // above.
    EXPECT_NE(report.errors.all()[2].reason.find("line 4"), std::string::npos)
        << "a syntax error says where: " << report.errors.all()[2].reason;
}

TEST_F(ContentCheckTest, AFailingValidatorIsReportedAndTheOthersStillRun) {
    // Throws for one mission only. The exception must become an error that names the pattern, and
    // must not end the check of the folder.
    ContentValidators::Register("missions/", [](const JsonReader& r) {
        if (r.json().value("name", "") == "m02") throw std::runtime_error("boom");
    });
    // Matches files at any depth, so a mission has two validators, and m02 still gets this one
    // after the first has thrown.
    ContentValidators::Register("**.json", [](const JsonReader& r) {
        r.OnlyFields({"name", "map", "enemies"});
    });
    auto report = CheckContentFolder(root);
    std::vector<std::string> reasons;
    for (const auto& e : report.errors.all())
        reasons.push_back(e.reason);
    // One error each from the throwing validator on m02, the syntax of m03 and the nested file.
    // m01 adds none, because these validators look at its top-level field names and not at its
    // enemies.
    ASSERT_EQ(report.errors.size(), 3u) << report.errors.ToString();
    EXPECT_EQ(reasons[0], "validator for \"missions/\" failed: boom");
    EXPECT_NE(reasons[1].find("not valid JSON"), std::string::npos);
    EXPECT_EQ(report.errors.all()[2].path, "$.anything")
        << "the catch-all validator saw the nested file";
}

// A mistyped folder must not pass as a folder without problems: no files are counted, but one
// error names it.
TEST_F(ContentCheckTest, AMissingFolderIsAnError) {
    auto report = CheckContentFolder(root / "no-such-folder");
    EXPECT_EQ(report.files, 0);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors.ToString().find("no-such-folder"), std::string::npos);
}

}  // namespace
