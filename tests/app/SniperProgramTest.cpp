// The built `sniper` program, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

#include "tests/app/ProgramRunner.h"

namespace {

using namespace app_testing;

// ---------------------------------------------------------------- options and help

// Every command's help lists what it takes with its default, and the options every command
// takes; the root's note about options after the command's name stays at the root.
TEST(SniperProgram, EveryCommandsHelpTellsWhatItTakesWithItsDefaults) {
    const Result root = RunSniper({"--help"});
    EXPECT_EQ(root.code, 0);
    for (const char* text :
         {"SNIPER_DATA_DIR", "SNIPER_CONTENT_DIR", "--seed N", "(default 1)",
          "~/.local/share/sniper", "--profile FILE", "may also follow the command's name"})
        EXPECT_NE(root.out.find(text), std::string::npos) << text << "\n" << root.out;
    struct Case {
        std::vector<std::string> args;
        std::vector<const char*> shown;
    };
    for (const Case& c : {
             Case{{"auto", "--help"},
                  {"--missions N", "(default 3)", "--minutes-per-mission M", "(default 10)",
                   "--fps F", "(default 60)", "130/143"}},
             Case{{"level", "draw", "--help"}, {"--mission N", "counted from 1"}},
             Case{{"prefs", "--help"}, {"dump", "reset"}},
             Case{{"run", "--help"}, {"--report FILE", "Exit codes"}},
             Case{{"balance", "--help"},
                  {"--skill S", "(default average)", "--seeds N", "(default 10)", "--missions M",
                   "(default 36)", "--json FILE", "--svg FILE", "Exit codes"}},
             Case{{"auto", "--help"}, {"--skill S", "(default expert)", "--until-mission L"}},
             Case{{"ui", "lint", "--help"}, {"--shots DIR"}},
         }) {
        SCOPED_TRACE(c.args.front());
        const Result r = RunSniper(c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        // CLI11's own notation ("INT:N>=1=3", "FLOAT:X>0=0") said one default and meant
        // another.
        for (const char* raw : {"INT:", "FLOAT", "UINT", "TEXT", "=0 "})
            EXPECT_EQ(r.out.find(raw), std::string::npos) << raw << "\n" << r.out;
        for (const char* text : c.shown)
            EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
        for (const char* common : {"--seed N", "--data-dir DIR", "--profile FILE", "--verbose"})
            EXPECT_NE(r.out.find(common), std::string::npos) << common << "\n" << r.out;
        EXPECT_EQ(r.out.find("may also follow"), std::string::npos) << r.out;
    }
}

// Runs the same mission twice with the options placed on either side of `auto`. Two data folders
// are needed because a second run over the first folder would go on from its saved level and gold.
TEST(SniperProgram, GlobalOptionsWorkBeforeAndAfterTheSubCommand) {
    TempFolder before, after;
    const Result a =
        RunSniper({"--seed", "3", "--data-dir", before.path().string(), "auto", "--missions", "1"});
    const Result b =
        RunSniper({"auto", "--missions", "1", "--seed", "3", "--data-dir", after.path().string()});
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    // Same seed, same run: only the data folder named in the first line and the wall times
    // differ.
    auto body = [](const std::string& out) {
        // Skips the first line. If the output has no newline, npos + 1 wraps to 0 and the whole
        // text is kept, so the comparison still has something to show.
        std::istringstream lines(out.substr(out.find('\n') + 1));
        std::string kept;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("sniper: ", 0) == 0 && line.find(" s wall") != std::string::npos)
                continue;
            // Cuts from the last comma before the wall time: "a, b, 0.8 s wall" becomes "a, b". A
            // line with no comma before it stays whole, because substr accepts npos as its length.
            if (const size_t wall = line.find(" s wall"); wall != std::string::npos)
                line = line.substr(0, line.rfind(", ", wall));
            kept += line + "\n";
        }
        return kept;
    };
    EXPECT_EQ(body(a.out), body(b.out));
    // Compares the saved entries as well, so two runs that print the same but save different
    // values still fail.
    EXPECT_EQ(Dump(before.path()), Dump(after.path()));
    const Result dump = RunSniper({"prefs", "get", "Gold_", "--data-dir", after.path().string()});
    EXPECT_EQ(dump.code, 0) << dump.err;
}

// One voice for a command line that cannot run: the option, what it accepts, what was given;
// an unknown command lists the commands. Always exit 2, never the parser's own wording.
TEST(SniperProgram, ACommandLineThatCannotRunSaysWhatIsWrongInOneVoice) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    for (const Case& c : {
             Case{{"auto", "--missions", "0"},
                  "--missions: must be a whole number from 1 to 2147483647, got \"0\""},
             Case{{"auto", "--missions", "-2"}, "--missions: must be a whole number from 1"},
             Case{{"auto", "--missions", "many"}, "got \"many\""},
             Case{{"auto", "--missions", "99999999999"}, "got \"99999999999\""},
             Case{{"--seed", "abc", "auto"},
                  "--seed: must be a whole number from 0 to 4294967295, got \"abc\""},
             Case{{"auto", "--seed", "-1"}, "--seed: must be a whole number from 0"},
             Case{{"auto", "--minutes-per-mission", "0"}, "must be a number above 0, got \"0\""},
             Case{{"auto", "--fps", "1e999"}, "--fps: must be a number above 0"},
             Case{{"--quality", "medium", "auto"},
                  "--quality: must be high or low, got \"medium\""},
             Case{{"auto", "--missions"}, "--missions needs a value"},
             Case{{"balance", "--skill", "pro"},
                  "--skill: must be novice, average or expert, got \"pro\""},
             Case{{"balance", "--seeds", "0"}, "--seeds: must be a whole number from 1"},
             Case{{"auto", "--skill", "pro"},
                  "--skill: must be novice, average or expert, got \"pro\""},
             Case{{"bogus-sub"},
                  "unknown command \"bogus-sub\"; the commands of `sniper` are "
                  "balance, content, level, auto, play, prefs, replay, run"},
             Case{{"prefs", "frob"},
                  "unknown command \"frob\"; the commands of `sniper prefs` "
                  "are dump, get, reset"},
             Case{{"prefs"}, "`sniper prefs` needs a command: dump, get, reset"},
             Case{{"auto", "--bogus"}, "unknown option \"--bogus\" for `sniper auto`"},
             Case{{"level", "draw", "--mission", "0"}, "--mission: must be a whole number from 1"},
         }) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const Result r = RunSniper(c.args);
        EXPECT_EQ(r.code, 2) << "a command that cannot run exits 2, like any failed start";
        EXPECT_EQ(r.err.rfind("sniper: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        for (const char* raw : {"Could not convert", "was not expected", "Run with --help"})
            EXPECT_EQ(r.err.find(raw), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help` lists what it takes"), std::string::npos) << r.err;
    }
}

// --json carries what is meaningful, not the float noise of summed frame times.
TEST(SniperProgram, JsonLinesRoundTheirTimes) {
    TempFolder data;
    const Result r =
        RunSniper({"--data-dir", data.path().string(), "auto", "--missions", "1", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        for (const char* key : {"\"simSeconds\":", "\"wallSeconds\":", "\"speed\":"}) {
            const size_t at = line.find(key);
            if (at == std::string::npos) continue;
            const size_t start = at + std::string(key).size();
            const std::string number = line.substr(start, line.find_first_of(",}", start) - start);
            const size_t dot = number.find('.');
            EXPECT_TRUE(dot == std::string::npos || number.size() - dot - 1 <= 3)
                << key << number << "\n"
                << line;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 5) << r.out;
}

// A sound store set aside is a backup the player may want back, not a broken file.
TEST(SniperProgram, PrefsResetNamesASoundStoreABackupAndADamagedOneBroken) {
    TempFolder sound, damaged;
    ASSERT_EQ(RunSniper({"--data-dir", sound.path().string(), "auto", "--missions", "1"}).code, 0);
    fs::create_directories(damaged.path());
    std::ofstream(damaged / engine::PrefsStore::kFileName) << "this is not a database at all";
    for (const auto& [folder, name] :
         {std::pair{&sound, "prefs.db.backup-"}, std::pair{&damaged, "prefs.db.broken-"}}) {
        SCOPED_TRACE(name);
        const Result r = RunSniper({"--data-dir", folder->path().string(), "prefs", "reset"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(name), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(*folder / engine::PrefsStore::kFileName));
    }
}

// ---------------------------------------------------------------- runs

// The last mission of a run used to end on its win screen, before Next credited its earnings.
TEST(SniperProgram, EveryMissionsEarningsAreInTheStoreWhenTheRunEnds) {
    TempFolder data;
    const std::string dir = data.path().string();
    // Daily rewards and achievements pay gold between missions too; here only missions do.
    const std::string profile = (data.path() / "no-engagement.json").string();
    std::ofstream(profile) << R"({"remoteConfig": {"values": {"ShowAchievement": false,
                                                               "ShowDailyReward": false}}})";
    const Result first =
        RunSniper({"--data-dir", dir, "--profile", profile, "auto", "--missions", "1"});
    ASSERT_EQ(first.code, 0) << first.err;
    const int start = Gold(data.path());
    const Result second =
        RunSniper({"--data-dir", dir, "--profile", profile, "auto", "--missions", "2"});
    ASSERT_EQ(second.code, 0) << second.err;
    ASSERT_EQ(Count(second.out, "mission won"), 2) << second.out;
    EXPECT_EQ(Gold(data.path()), start + PrintedEarnings(second.out)) << second.out;
    EXPECT_NE(second.out.find("sniper: 2 won, 0 lost"), std::string::npos) << second.out;
    EXPECT_EQ(Dump(data.path()).at("\"_Level\""), "4");
}

// Mission lines once said "level 1" for the first mission of a continuing run (the menu's number
// was read before the menu wrote it), and "accuracy 0%, earnings 0" for a win when something
// held the bot up until the win screen appeared (a dialog, no video to watch) though the store
// was paid. A line reports what the mission did.
TEST(SniperProgram, MissionLinesReportTheLevelAndEarningsThatReachedTheStore) {
    for (const char* profile : {"", "offline.json", "stingy-ads.json"}) {
        SCOPED_TRACE(profile);
        TempFolder data;
        // The lines count mission pay only; daily rewards and achievements the bot collects
        // between missions reach the store too, so they are switched off here.
        nlohmann::json doc = nlohmann::json::object();
        if (*profile != '\0')
            doc = nlohmann::json::parse(
                ReadAll(fs::path(SNIPER_SOURCE_DIR) / "content/profiles" / profile));
        doc["remoteConfig"]["values"]["ShowAchievement"] = false;
        doc["remoteConfig"]["values"]["ShowDailyReward"] = false;
        TempFolder profiles;
        const std::string profileFile = (profiles / "profile.json").string();
        std::ofstream(profileFile) << doc.dump();
        std::vector<std::string> args = {"--data-dir", data.path().string(), "--profile",
                                         profileFile};
        std::vector<std::string> first = args;
        first.insert(first.end(), {"auto", "--missions", "1"});
        ASSERT_EQ(RunSniper(first).code, 0);
        const int level = std::stoi(Dump(data.path()).at("\"_Level\""));
        const int gold = Gold(data.path());
        std::vector<std::string> second = args;
        second.insert(second.end(), {"auto", "--missions", "2"});
        const Result r = RunSniper(second);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("[1/2] mission won: level " + std::to_string(level) + " "),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("accuracy 0%"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("earnings 0,"), std::string::npos) << r.out;
        // Offline the remote switches never arrive, so the shipped defaults hold and the
        // achievements collected between missions pay on top of the missions.
        if (std::string(profile) == "offline.json")
            EXPECT_GE(Gold(data.path()), gold + PrintedEarnings(r.out)) << r.out;
        else
            EXPECT_EQ(Gold(data.path()), gold + PrintedEarnings(r.out)) << r.out;
    }
}

// The cap stops a run that cannot finish, and says which cap it was (the long run that once hit a
// hidden cap is in tests/app/long).
TEST(SniperProgram, TheCapStopsARunThatCannotFinishAndNamesItself) {
    TempFolder capped;
    const Result c = RunSniper({"--data-dir", capped.path().string(), "auto", "--missions", "2",
                                "--minutes-per-mission", "0.05"});
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.err.find("--minutes-per-mission 0.05 for 2 missions"), std::string::npos) << c.err;
    EXPECT_NE(c.out.find("sniper: 0 won, 0 lost"), std::string::npos) << c.out;
    // One stuck mission gets its own share, not the whole run's: with the run's total it would
    // have stood for 100 x 3 s before anyone heard of it.
    TempFolder stuck;
    const Result s = RunSniper({"--data-dir", stuck.path().string(), "auto", "--missions", "100",
                                "--minutes-per-mission", "0.05"});
    EXPECT_EQ(s.code, 1);
    EXPECT_NE(s.err.find("mission 1 did not end within 0.05 min"), std::string::npos) << s.err;
    EXPECT_NE(s.out.find("sniper: 0 won, 0 lost"), std::string::npos) << s.out;
}

TEST(SniperProgram, SigintAndSigtermEndTheRunWithItsSummaryAndAFoldedStore) {
    // The codes are 128 + SIGINT (2) and 128 + SIGTERM (15). Program::Wait gives the same number
    // for a process the signal simply killed, so the summary and stderr checks below are what
    // prove that the program handled it.
    for (const auto& [signal, code] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(code);
        TempFolder data;
        // The mission count is far more than can finish before the signal arrives.
        Program p({"--data-dir", data.path().string(), "auto", "--missions", "100000"});
        // Signalling straight after the fork could hit the child before the program has set itself
        // up. A printed win proves that the run is under way and has progress to save.
        ASSERT_TRUE(p.WaitForOutput("mission won")) << p.out() << p.err();
        p.Signal(signal);
        // The output is read after Wait, when the program has ended and can write no more.
        ASSERT_EQ(p.Wait(), code) << p.err();
        const std::string out = p.out();
        // LastLine returns an empty string when the final newline is missing, so a summary cut
        // short fails too.
        const std::string summary = LastLine(out);
        EXPECT_EQ(summary.rfind("sniper: ", 0), 0u) << out;
        EXPECT_NE(summary.find(" won, "), std::string::npos) << out;
        EXPECT_NE(summary.find(" shots; next mission "), std::string::npos) << out;
        EXPECT_NE(p.err().find(signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
                  std::string::npos)
            << p.err();
        // Folded: the main file holds everything on its own.
        std::error_code ec;
        // This check comes before Gold, which runs the program on the same folder and could fold
        // the log itself.
        const fs::path wal = data / (std::string(engine::PrefsStore::kFileName) + "-wal");
        EXPECT_TRUE(!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0);
        // Gold returns -1 when the store has no gold entry, so 0 or more means that the entry was
        // readable.
        EXPECT_GE(Gold(data.path()), 0);
    }
}

// ---------------------------------------------------------------- a store that cannot be written

// With a read-only store the run once printed "next mission 3", exited 0, and kept nothing.
TEST(SniperProgram, AStoreTheUserMayNotWriteStopsTheRunWithAPermissionMessage) {
    if (::getpwnam("nobody") == nullptr && ::geteuid() == 0) GTEST_SKIP() << "no user nobody";
    if (const auto why = WhyNobodyCannotStartTheProgram()) GTEST_SKIP() << *why;
    TempFolder root;
    ::chmod(root.path().c_str(), 0755);
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
    };
    for (const Case& c :
         {Case{"read-only-store", 0755, 0444}, Case{"read-only-folder", 0555, 0644}}) {
        SCOPED_TRACE(c.name);
        const fs::path data = root / c.name;
        ASSERT_EQ(RunSniper({"--data-dir", data.string(), "auto", "--missions", "1"}).code, 0);
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody != nullptr && ::geteuid() == 0) {
            for (const auto& e : fs::directory_iterator(data))
                ASSERT_EQ(::chown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            ASSERT_EQ(::chown(data.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        ::chmod((data / engine::PrefsStore::kFileName).c_str(), c.fileMode);
        ::chmod(data.c_str(), c.folderMode);

        RunOptions asNobody;
        asNobody.unprivileged = true;
        const Result r =
            RunSniper({"--data-dir", data.string(), "auto", "--missions", "1"}, asNobody);
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(r.out.find("next mission"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("permission"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("prefs reset"), std::string::npos) << r.err;
        ::chmod(data.c_str(), 0755);
    }
}

// Looking needs no writing: a folder the user may only read once refused `prefs dump`, since the
// open took the folder's lock and readied the log.
TEST(SniperProgram, PrefsDumpAndGetReadAFolderTheUserMayOnlyRead) {
    if (::geteuid() != 0 || ::getpwnam("nobody") == nullptr)
        GTEST_SKIP() << "needs root to hand a folder to another user";
    TempFolder root;
    ::chmod(root.path().c_str(), 0755);
    const fs::path data = root / "read-only";
    ASSERT_EQ(RunSniper({"--data-dir", data.string(), "auto", "--missions", "1"}).code, 0);
    fs::remove(data / engine::PrefsStore::kLockFileName);
    ::chmod((data / engine::PrefsStore::kFileName).c_str(), 0444);
    ::chmod(data.c_str(), 0555);  // root's; nobody may read but not write
    RunOptions asNobody;
    asNobody.unprivileged = true;
    const Result dump = RunSniper({"--data-dir", data.string(), "prefs", "dump"}, asNobody);
    EXPECT_EQ(dump.code, 0) << dump.err;
    EXPECT_NE(dump.out.find("\"Gold_\"\tint\t"), std::string::npos) << dump.out;
    const Result get = RunSniper({"--data-dir", data.string(), "prefs", "get", "_Level"}, asNobody);
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, Dump(data).at("\"_Level\"") + "\n");
    EXPECT_FALSE(fs::exists(data / engine::PrefsStore::kLockFileName));
    ::chmod(data.c_str(), 0755);
}

// A folder the user may not look into once answered "no saved progress" and exit 0.
TEST(SniperProgram, PrefsOnAFolderTheUserMayNotReadSayWhyAndFail) {
    if (::geteuid() != 0 || ::getpwnam("nobody") == nullptr)
        GTEST_SKIP() << "needs root to make a folder another user cannot read";
    if (const auto why = WhyNobodyCannotStartTheProgram()) GTEST_SKIP() << *why;
    TempFolder root;
    ::chmod(root.path().c_str(), 0755);
    const fs::path data = root / "private";
    ASSERT_EQ(RunSniper({"--data-dir", data.string(), "auto", "--missions", "1"}).code, 0);
    ::chmod(data.c_str(), 0700);  // root's; nobody may not look in
    RunOptions asNobody;
    asNobody.unprivileged = true;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"prefs", "dump"}, {"prefs", "get", "Gold_"}}) {
        std::vector<std::string> all = {"--data-dir", data.string()};
        all.insert(all.end(), args.begin(), args.end());
        const Result r = RunSniper(all, asNobody);
        SCOPED_TRACE(args.back());
        EXPECT_EQ(r.code, 2) << r.out << r.err;
        EXPECT_EQ(r.out.find("no saved progress"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("cannot look into"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
    }
    EXPECT_GT(Gold(data), 0) << "the progress is still there";
}

// The disk refuses the store's writes part-way through a run, as a full disk would.
TEST(SniperProgram, AWriteThatFailsMidRunIsReportedAndTheRunExitsNonZero) {
    TempFolder data;
    const std::string dir = data.path().string();
    // This run has no shim, so there is a saved level to compare with after the failed run.
    ASSERT_EQ(RunSniper({"--data-dir", dir, "auto", "--missions", "1"}).code, 0);
    const std::string level = Dump(data.path()).at("\"_Level\"");

    RunOptions failing;
    // A limit of 0 makes the shim refuse the first -wal write. The preloaded shim comes ahead of
    // the AddressSanitizer runtime, which stops the program at start unless its link order check
    // is off. The variables are set in the child, so the Dump calls run without the shim.
    failing.env = {std::string("LD_PRELOAD=") + WRITE_FAILURE_SHIM, "SNIPER_SHIM_WAL_WRITES=0",
                   "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    const Result r = RunSniper({"--data-dir", dir, "auto", "--missions", "1"}, failing);
    // 3 sets lost progress apart from the cap's 1 and the failed start's 2.
    EXPECT_EQ(r.code, 3) << r.out << r.err;
    EXPECT_NE(r.err.find("progress was NOT saved"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("(NOT saved)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("prefs.db"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("prefs reset"), std::string::npos) << r.err;
    // Nothing the run claimed was kept, and what was there before is intact.
    EXPECT_EQ(Dump(data.path()).at("\"_Level\""), level);
}

// A known key of another type read as its default, and a missing first-run mark started the
// game over: the first save then overwrote the progress with starting values.
TEST(SniperProgram, AKnownKeyOfTheWrongTypeOrAMissingMarkIsDamageAndNothingIsOverwritten) {
    struct Case {
        const char* name;
        std::function<void(engine::PrefsStore&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"level as float", [](auto& s) { s.SetFloat("_Level", 37.0f); },
         "\"_Level\": stored as float"},
        {"level as text", [](auto& s) { s.SetString("_Level", "37"); },
         "\"_Level\": stored as string"},
        {"gold as text", [](auto& s) { s.SetString("Gold_", "9000"); },
         "\"Gold_\": stored as string"},
        {"selection as float", [](auto& s) { s.SetFloat("Snipers_Selected", 1.0f); },
         "\"Snipers_Selected\""},
        {"sensitivity as int", [](auto& s) { s.SetInt("$$_SensitvitySniper", 1); },
         "stored as int"},
        {"first-run mark deleted", [](auto& s) { s.DeleteKey("IniSystemsValues"); },
         "first-run mark \"IniSystemsValues\" is missing"},
    };
    TempFolder seed;
    ASSERT_EQ(RunSniper({"--data-dir", seed.path().string(), "auto", "--missions", "1"}).code, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        fs::copy(seed.path(), data.path(), fs::copy_options::recursive);
        {
            auto opened = engine::PrefsStore::Open(data.path());
            ASSERT_TRUE(opened.ok()) << opened.error.message();
            c.damage(*opened.store);
        }
        const auto before = Dump(data.path());
        const Result r = RunSniper({"--data-dir", data.path().string(), "auto", "--missions", "1"});
        EXPECT_EQ(r.code, 2) << r.out << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("prefs reset"), std::string::npos) << r.err;
        EXPECT_EQ(Dump(data.path()), before) << "the damaged store was changed";
    }
}

// A disk full before the start was once called a damaged file, with advice to reset it.
TEST(SniperProgram, AFullDiskAtTheStartIsNotDamageAndTheProgressSurvivesIt) {
    TempFolder data;
    const std::string dir = data.path().string();
    ASSERT_EQ(RunSniper({"--data-dir", dir, "auto", "--missions", "1"}).code, 0);
    const auto before = Dump(data.path());

    RunOptions full;
    full.env = {std::string("LD_PRELOAD=") + WRITE_FAILURE_SHIM, "SNIPER_SHIM_SHM_FULL=1",
                "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    const Result r = RunSniper({"--data-dir", dir, "auto", "--missions", "1"}, full);
    EXPECT_EQ(r.code, 2) << r.out << r.err;
    EXPECT_NE(r.err.find("disk is full or failing"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not changed"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("prefs reset"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("damaged"), std::string::npos) << r.err;
    EXPECT_EQ(Dump(data.path()), before);
}

}  // namespace
