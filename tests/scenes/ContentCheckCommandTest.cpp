// `sniper content check` and the game itself, run as an author runs them on a content folder
// with one thing wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/scenes/SniperCommand.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

using scenes_testing::Result;
using scenes_testing::RunSniper;

// A file that cannot be opened comes back as an empty string rather than an error, so callers
// notice a missing file by not finding the text they look for in it.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the first `from` in a file of the folder.
bool Replace(const fs::path& root, const std::string& file, const std::string& from,
             const std::string& to) {
    // The file is read as text and never parsed, so a replacement may leave JSON that is invalid
    // on purpose, such as a stray comma or a key given twice.
    std::string text = Read(root / file);
    // The first match decides which record is broken, and the paths in the expected messages
    // follow from it: the first "clipSize": 8 belongs to $.weapons[0]. Adding an earlier record
    // with the same text to the content moves the error to another path.
    const size_t at = text.find(from);
    // False leaves the file as it was. The tests assert on this result, so an anchor text that is
    // no longer in the content fails the case at once, instead of running the command on an
    // unbroken copy.
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the function returns, so a process started next reads the whole new text.
    // Opening it this way also truncates, so a shorter text leaves no tail of the old one.
    std::ofstream(root / file) << text;
    return true;
}

// A private copy of the authored content that a test may damage while the source folder stays as
// it is. The copy sits in a subfolder of the temporary folder, which leaves room beside it for
// what a run needs or writes: a data folder, a cache, a script.
class AuthoredCopy {
public:
    // The member folder_ is initialised before the constructor's body runs, so root() already has
    // a parent folder here. A copy that fails throws, which ends the test before any command runs.
    AuthoredCopy() { fs::copy(SNIPER_CONTENT_SOURCE, root(), fs::copy_options::recursive); }
    fs::path root() const { return folder_.path() / "content"; }
    // Names are resolved beside the content folder, not inside it: copy / "data" is a sibling of
    // root(). Files of the content itself are reached through root().
    fs::path operator/(const std::string& name) const { return folder_ / name; }

private:
    TempFolder folder_{"sniper-check"};
};

TEST(ContentCheckCommand, TheShippedContentPasses) {
    const Result run = RunSniper("content check");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The space before the 0 matters: without it "10 errors" would match as well.
    EXPECT_NE(run.output.find(" 0 errors"), std::string::npos) << run.output;
}

// Each case breaks, deletes or stretches one thing in a copy of the content; the check names
// the file, the JSON path and the reason, and exits 1.
TEST(ContentCheckCommand, OneThingWrongIsNamedWithFilePathAndReason) {
    // One way to damage the content and the words the command must answer with. The change returns
    // whether it altered anything. The expected text is searched for within the output, so it may
    // stop early where the rest of the message is not the point, as "ui/controller.json: $.root"
    // does.
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> change;
        const char* expected;  // "file: path: reason" or a part of it
    };
    // Builds the change but does not apply it; the loop below calls it on a fresh copy. The
    // pointers are captured by value and point to string literals, which live as long as the
    // program, so the returned function may outlive this call.
    auto edit = [](const char* file, const char* from, const char* to) {
        return [=](const fs::path& root) { return Replace(root, file, from, to); };
    };
    // fs::remove returns false when there was no such file, so a case naming a file that has since
    // moved fails on the assertion instead of passing for the wrong reason.
    auto remove = [](const char* file) {
        return [=](const fs::path& root) { return fs::remove(root / file); };
    };
    // The numbers are picked around limits. 1e999 does not fit a double, while 1e30 does and so
    // meets the range message instead. 2147483648 and -2147483649 lie one past either end of a
    // signed 32-bit integer and must be shown as written, not wrapped. A view turn of 40 is just
    // under the 42.1 degrees needed, where the authored 45 covers it. Anchors that contain line
    // breaks or leading spaces depend on the layout of the JSON file, so reformatting that file
    // breaks them.
    const Case cases[] = {
        {"broken syntax", edit("missions.json", "\"campaign\": [", "\"campaign\": [,"),
         "missions.json: $: not valid JSON: "},
        {"deleted items file", remove("items/weapons.json"), "items/weapons.json: $: missing file"},
        {"deleted missions file", remove("missions.json"), "missions.json: $: missing file"},
        {"deleted map", remove("maps/city.json"),
         "missions.json: $.campaign[0].map: unknown reference: maps/city.json is not authored"},
        {"deleted layout", remove("ui/controller.json"), "ui/controller.json: $: missing file"},
        {"deleted sprite table", remove("ui/sprites.json"), "ui/sprites.json: $: missing file"},
        {"unknown shop item", edit("progress.json", "\"Hornet 45\"", "\"Hornet 46\""),
         "progress.json: $.shop[1].items[1]: unknown reference: no item named \"Hornet 46\""},
        {"mission number past the map",
         edit("missions.json", "\"missionNumber\": 2", "\"missionNumber\": 12"),
         "missions.json: $.campaign[2].missionNumber: unknown reference: maps/city.json has 12 "
         "missions, no mission 12"},
        {"negative starting gold",
         edit("progress.json", "\"startingGold\": 500", "\"startingGold\": -5"),
         "progress.json: $.startingGold: value out of range: -5 not in [0, 100000000]"},
        {"gold past a whole number, shown as written",
         edit("progress.json", "\"startingGold\": 500", "\"startingGold\": 2147483648"),
         "progress.json: $.startingGold: value out of range: 2147483648 not in [0, 100000000]"},
        {"number too large in a map",
         edit("maps/city.json", "\"cameraMoveSpeed\": 0.6", "\"cameraMoveSpeed\": 1e999"),
         "maps/city.json: $.missions[0].player.route[0].cameraMoveSpeed: value out of range: 1e999 "
         "is too large for a number"},
        {"number too large in an item file",
         edit("items/weapons.json", "\"clipSize\": 8", "\"clipSize\": 1e999"),
         "items/weapons.json: $.weapons[0].clipSize: value out of range: 1e999"},
        {"camera speed 0",
         edit("maps/city.json", "\"cameraMoveSpeed\": 0.6", "\"cameraMoveSpeed\": 0"),
         "maps/city.json: $.missions[0].player.route[0].cameraMoveSpeed: value out of range: 0 not "
         "in [0.01, 100]"},
        {"position far outside the map",
         edit("maps/city.json", "\"position\": [", "\"position\": [1e30, 0, 0], \"unused\": ["),
         "maps/city.json: $.geometry[0].position: value out of range: [1e+30,0,0] has a part "
         "outside [-10000, 10000]"},
        {"misspelt field", edit("missions.json", "\"enemyBigImage\"", "\"enemyBigImag\""),
         "missions.json: $.campaign[0].enemyBigImag: unknown field (did you mean "
         "\"enemyBigImage\"?)"},
        {"duplicate key",
         edit("progress.json", "\"startingGold\": 500",
              "\"startingGold\": 500, \"startingGold\": 600"),
         "progress.json: $.startingGold: duplicate key"},
        {"unknown sprite", edit("missions.json", "\"enemy_soldier_big\"", "\"enemy_soldier_bgi\""),
         "missions.json: $.campaign[0].enemyBigImage: unknown reference: no sprite named "
         "\"enemy_soldier_bgi\""},
        {"daily ladder shorter than the panel",
         edit("engagement/daily_rewards.json",
              ",\n        { \"reward\": \"Gold\", \"amount\": 1500, \"burstIcons\": 8 }", ""),
         "engagement/daily_rewards.json: $.sets[0].ladder: has 3 steps; the panel in "
         "ui/daily_rewards.json has 4 ladder slots"},
        {"negative daily reward",
         edit("engagement/daily_rewards.json", "\"amount\": 250", "\"amount\": -250"),
         "engagement/daily_rewards.json: $.sets[0].free.amount: a negative amount: -250"},
        {"unknown achievement type",
         edit("engagement/achievements.json", "\"WinLevel\"", "\"WinLevels\""),
         "engagement/achievements.json: $.achievements[0].type: unknown achievement type "
         "\"WinLevels\""},
        {"achievement target 0",
         edit("engagement/achievements.json", "\"target\": 3", "\"target\": 0"),
         "engagement/achievements.json: $.achievements[0].target: a target of 0"},
        {"unknown sprite in a layout", edit("ui/controller.json", "\"btn_fire\"", "\"btn_fier\""),
         "ui/controller.json: $.root"},
        {"unknown sprite in an item file",
         edit("items/weapons.json", "\"weapon_viper9\"", "\"weapon_viper8\""),
         "items/weapons.json: $.weapons[0].image: unknown reference: no sprite named "
         "\"weapon_viper8\""},
        {"sprite without a picture",
         edit("ui/sprites.json", "\"file\": \"ui/sprites/coin.png\"", "\"pixelsPerUnit\": 100"),
         "ui/sprites.json: $.sprites[14]: sprite 'coin' has no picture"},
        {"sprite whose picture is gone", remove("ui/sprites/coin_pro.png"),
         "ui/sprites.json: $.sprites[15].file: no picture at ui/sprites/coin_pro.png"},
        {"agent cover off the navigation mesh",
         edit("maps/city.json", "        39.2", "        38.2"),
         "maps/city.json: $.missions[0].soldiers.points[0].cover: the point is not on the "
         "navigation mesh"},
        {"soldier drawn by a body past its point's turn",
         edit("maps/factory.json", "\"viewTurn\": 45", "\"viewTurn\": 40"),
         "maps/factory.json: $.missions[3].soldiers.points[3]: map \"Factory\", mission 3: "
         "soldier 3 at (-4, 0, 64) can be alerted at (-2, 0, 46) (beside the body of VIP 0 "
         "fallen at its route), 42.1 degrees off the heading of firing point 1, whose view turns "
         "40"},
        {"boss mission point not counting the boss's run-on",
         edit("maps/city.json", "\"enemies\": 3", "\"enemies\": 2"),
         "maps/city.json: $.missions[2].player.route[0].enemies: player point 0 asks for 2 kills; "
         "its agents and the boss's run-on from position 0 make 3"},
        {"deleted sound file", remove("audio/ClickPlay.ogg"),
         "audio/ClickPlay.ogg: $: sound file of clip \"ClickPlay\" is missing"},
        {"sound file that is not Vorbis",
         [](const fs::path& root) {
             // The text starts with the four letters that open an Ogg page, so looking at those
             // alone would accept the file; the rest has to be read to refuse it. The whole file
             // is overwritten, so there is no anchor text to miss and the change reports true.
             std::ofstream(root / "audio/CoinBurst.ogg", std::ios::trunc) << "OggS but not really";
             return true;
         },
         "audio/CoinBurst.ogg: $: sound file of clip \"CoinBurst\" is not an Ogg Vorbis stream"},
        {"clip longer than its file",
         edit("audio/clips.json", "\"length\": 0.45,", "\"length\": 2.45,"),
         "audio/PistolShot.ogg: $: lasts 0.450 s but clip \"PistolShot\" is 2.450 s long"},
        // Elements that are not records once read as records of defaults: a default mission
        // played, a route point with no kills asked.
        {"a mission that is not a record",
         edit("missions.json", "\"campaign\": [", "\"campaign\": [\"oops\","),
         "missions.json: $.campaign[0]: wrong type: expected an object, found string"},
        {"a route point that is null", edit("maps/city.json", "\"route\": [", "\"route\": [null,"),
         "maps/city.json: $.missions[0].player.route[0]: wrong type: expected an object, found "
         "null"},
        // Accepted once without a word.
        {"misspelt layer", edit("maps/city.json", "\"layer\": \"Ground\"", "\"layer\": \"Grund\""),
         "maps/city.json: $.geometry[0].layer: unknown layer \"Grund\""},
        {"negative tick length",
         edit("rewards/win_screen.json", "\"fillSoundLengthMulti\": 0.5",
              "\"fillSoundLengthMulti\": -1"),
         "rewards/win_screen.json: $.fillSoundLengthMulti: value out of range"},
        {"negative ad time", edit("services.json", "\"AdTime\": 20.0", "\"AdTime\": -2147483649"),
         "services.json: $.remoteDefaults.AdTime: value out of range: -2147483649 is below 0"},
        {"widget size past any screen",
         edit("ui/controller.json", "\"size\": [\n         190,",
              "\"size\": [\n         -2147483649,"),
         "value out of range: a size beyond 100000 pixels"},
        {"widget a scene looks up, renamed",
         edit("ui/controller.json", "\"name\": \"PauseBtn\"", "\"name\": \"PauseButton\""),
         "ui/controller.json: PauseBtn: no widget at this path"},
    };
    // Each case gets its own copy, made inside the loop, so the damage of one case cannot show up
    // in the output of the next.
    for (const Case& c : cases) {
        // Adds the case's name to any failure reported in this pass of the loop; the line numbers
        // alone are the same for all the cases.
        SCOPED_TRACE(c.name);
        AuthoredCopy copy;
        // A failed assertion leaves the whole test, so the cases after it do not run. The
        // expectations below only record a failure and let the loop go on.
        ASSERT_TRUE(c.change(copy.root()));
        // The quotes keep a temporary path with spaces in it as a single argument.
        const Result run = RunSniper("content check --dir '" + copy.root().string() + "'");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        // Naming the error is not enough: the summary must count it too. A report that printed the
        // message and still ended in 0 errors fails here.
        EXPECT_EQ(run.output.find(" 0 errors"), std::string::npos) << run.output;
    }
}

// The game refuses what the check refuses, with the same words, instead of aborting.
TEST(ContentCheckCommand, TheGameRefusesANumberTooLargeWithTheSameError) {
    // This is the same edit as the check's case for a number too large in a map, so the two
    // commands can be held to the same message.
    AuthoredCopy copy;
    ASSERT_TRUE(Replace(copy.root(), "maps/city.json", "\"cameraMoveSpeed\": 0.6",
                        "\"cameraMoveSpeed\": 1e999"));
    // The game takes its content folder from the environment, where the check takes --dir. Its
    // data folder lies beside the content, so nothing the run saves lands in the folder under
    // test.
    const Result run = RunSniper("--data-dir '" + (copy / "data").string() + "' auto --missions 1",
                                 "SNIPER_CONTENT_DIR='" + copy.root().string() + "'");
    EXPECT_NE(run.exitCode, 0) << run.output;
    // By shell convention a process ended by a signal reports 128 plus the signal's number, 134
    // for an abort. A non-zero code below 128 therefore means the game stopped by its own
    // decision.
    EXPECT_LT(run.exitCode, 128) << "the game crashed:\n" << run.output;
    EXPECT_NE(run.output.find("maps/city.json: $.missions[0].player.route[0].cameraMoveSpeed: "
                              "value out of range: 1e999"),
              std::string::npos)
        << run.output;
}

// What only building a scene finds (a map without ground for its navigation mesh, a widget a
// scene looks up) once let the game start and stop on reaching that scene: the Factory after
// eleven missions, then blamed on the game-time cap. Every way of starting the game refuses
// what the check refuses, with the check's words, before it plays or writes to the store.
TEST(ContentCheckCommand, EveryStartRefusesWhatTheCheckRefusesBeforeItPlaysOrSaves) {
    // As in the check's table above, but the expected words are looked for twice: in the output of
    // the check and in that of the game.
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> change;
        const char* expected;
    };
    auto edit = [](const char* file, const char* from, const char* to) {
        return [=](const fs::path& root) { return Replace(root, file, from, to); };
    };
    const Case cases[] = {
        {"a map without ground, played from mission 13",
         [](const fs::path& root) {
             // Removing a whole array is beyond a text replacement, so the map is parsed and
             // written back. Geometry stays present as an empty array: the field still exists with
             // the right type, and the error has to come from building the mesh. The rewrite
             // changes the file's layout and key order, but elements of arrays keep their index.
             nlohmann::json map = nlohmann::json::parse(Read(root / "maps/factory.json"));
             map["geometry"] = nlohmann::json::array();
             std::ofstream(root / "maps/factory.json", std::ios::trunc) << map.dump(1);
             return true;
         },
         "maps/factory.json: $.geometry: the navigation mesh could not be built"},
        {"a widget the mission scene looks up, renamed",
         edit("ui/controller.json", "\"name\": \"PauseBtn\"", "\"name\": \"PauseButton\""),
         "ui/controller.json: PauseBtn: no widget at this path"},
        {"a remote default the splash reads, out of range",
         edit("services.json", "\"AdTime\": 20.0", "\"AdTime\": -2147483649"),
         "services.json: $.remoteDefaults.AdTime: value out of range: -2147483649 is below 0"},
        {"a misspelt layer",
         edit("maps/town.json", "\"layer\": \"Building\"", "\"layer\": \"Buliding\""),
         "unknown layer \"Buliding\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuthoredCopy copy;
        ASSERT_TRUE(c.change(copy.root()));
        // The check runs first on the same copy. It proves that the damage is one the check finds,
        // with these words, before the game is asked to refuse it in the same way.
        const Result check = RunSniper("content check --dir '" + copy.root().string() + "'");
        EXPECT_EQ(check.exitCode, 1) << check.output;
        EXPECT_NE(check.output.find(c.expected), std::string::npos) << check.output;

        // The script for the `run` start, which waits for the main menu. It lies beside the
        // content folder, so it is not part of the content being checked.
        std::ofstream(copy / "menu.json")
            << R"({"steps": [{"do": "until", "condition": {"scene": "MainMenu"}, "timeout": 60}]})";
        // No display: `play` takes the headless path, as a bare `sniper` on a server does.
        const std::string env = "DISPLAY= WAYLAND_DISPLAY= SNIPER_CONTENT_DIR='" +
                                copy.root().string() + "' XDG_CACHE_HOME='" +
                                (copy / "cache").string() + "'";
        // The trailing space lets a command be appended directly. The starts of one case share
        // this data folder.
        const std::string data = "--data-dir '" + (copy / "data").string() + "' ";
        std::vector<std::string> starts = {data + "auto --missions 14"};
        // Every way in shares one of two openings (a session, a scripted run); one case is
        // enough to hold each to it.
        if (&c == &cases[0])
            starts.insert(
                starts.end(),
                {data + "play", "run '" + (copy / "menu.json").string() + "'", data + "ui lint"});
        for (const std::string& start : starts) {
            SCOPED_TRACE(start);
            const Result game = RunSniper(start, env);
            // The game ends with 2 where the check ends with 1 for the same content.
            EXPECT_EQ(game.exitCode, 2) << game.output;
            EXPECT_NE(game.output.find("the game's content has errors"), std::string::npos)
                << game.output;
            EXPECT_NE(game.output.find(c.expected), std::string::npos) << game.output;
            // Guards the order of events: a game that won a mission first and refused afterwards
            // would still print the right error.
            EXPECT_EQ(game.output.find("mission won"), std::string::npos) << game.output;
            // The store must not even be created. As the data folder is shared by the case's
            // starts, a file left by an earlier start fails the later ones too.
            EXPECT_FALSE(fs::exists(copy / "data" / "prefs.db"));
        }
    }
}

// The check the start runs is remembered for the content it passed, so a start stays quick;
// a folder changed since is checked again however little changed.
TEST(ContentCheckCommand, AStartAfterAPassStillRefusesContentBrokenSince) {
    AuthoredCopy copy;
    // The cache is redirected into the temporary folder, so it starts empty and a pass remembered
    // by another run cannot influence this one.
    const std::string env = "SNIPER_CONTENT_DIR='" + copy.root().string() + "' XDG_CACHE_HOME='" +
                            (copy / "cache").string() + "'";
    const std::string start = "--data-dir '" + (copy / "data").string() + "' auto --missions 1";
    const Result sound = RunSniper(start, env);
    // The first start has to succeed, because only a pass is remembered; without it the second
    // start would have nothing to be misled by.
    ASSERT_EQ(sound.exitCode, 0) << sound.output;
    // Shows that the pass really was recorded. If nothing were stored, the second start would
    // check afresh anyway and the test would prove nothing. A folder that does not exist makes
    // is_empty throw, which fails the test as well.
    ASSERT_FALSE(fs::is_empty(copy / "cache" / "sniper" / "content-check"));
    // A change only building the mission scene finds, and the length of the file kept.
    ASSERT_TRUE(Replace(copy.root(), "ui/controller.json", "\"PauseBtn\"", "\"PauseBtm\""));
    // Same arguments, cache and data folder as before, so the edited layout is the one thing that
    // differs. PauseBtn and PauseBtm both have eight letters, so comparing file sizes would not
    // notice the change.
    const Result broken = RunSniper(start, env);
    EXPECT_EQ(broken.exitCode, 2) << broken.output;
    EXPECT_NE(broken.output.find("ui/controller.json: PauseBtn: no widget at this path"),
              std::string::npos)
        << broken.output;
    EXPECT_EQ(broken.output.find("mission won"), std::string::npos) << broken.output;
}

// The device profile is a file of its own outside the content folder, so the error names it by its
// full path instead of one relative to the content. Both commands must give the same text, and the
// game must end by itself rather than by a signal.
TEST(ContentCheckCommand, AProfileWithANumberTooLargeIsNamedByTheCheckAndTheGame) {
    TempFolder folder("sniper-profile");
    const fs::path profile = folder / "phone.json";
    std::ofstream(profile) << R"({"device": {"model": "Phone", "apiLevel": 1e999}})";
    const std::string expected =
        profile.string() + ": $.device.apiLevel: value out of range: 1e999";
    // No --dir is given: the profile is the part of the input that is broken here.
    const Result check = RunSniper("--profile '" + profile.string() + "' content check");
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find(expected), std::string::npos) << check.output;
    const Result game = RunSniper("--profile '" + profile.string() + "' --data-dir '" +
                                  (folder / "data").string() + "' auto --missions 1");
    EXPECT_NE(game.exitCode, 0) << game.output;
    EXPECT_LT(game.exitCode, 128) << "the game crashed:\n" << game.output;
    EXPECT_NE(game.output.find(expected), std::string::npos) << game.output;
}

TEST(ContentCheckCommand, AFolderThatIsNotThereIsAnError) {
    // The temporary folder exists but nothing is created in it, so the path handed to --dir is
    // certain to be missing.
    TempFolder folder("sniper-none");
    const Result run = RunSniper("content check --dir '" + (folder / "nothing").string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("not a content folder"), std::string::npos) << run.output;
}

}  // namespace
