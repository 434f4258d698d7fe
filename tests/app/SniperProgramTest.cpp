// The built `sniper` program, run as a player or a script would run it.
#include <gtest/gtest.h>

#include "tests/app/ProgramRunner.h"

namespace {

using namespace app_testing;

// ---------------------------------------------------------------- options and help

TEST(SniperProgram, HelpShowsEveryDefaultAndTheEnvironment) {
    const Result root = RunSniper({"--help"});
    EXPECT_EQ(root.code, 0);
    for (const char* text : {"SNIPER_DATA_DIR", "SNIPER_CONTENT_DIR", "--seed UINT=1",
                             "~/.local/share/sniper", "--profile"})
        EXPECT_NE(root.out.find(text), std::string::npos) << text << "\n" << root.out;
    const Result autoHelp = RunSniper({"auto", "--help"});
    EXPECT_EQ(autoHelp.code, 0);
    for (const char* text :
         {"--missions INT:N>=1=3", "--minutes-per-mission FLOAT:X>0=10", "130/143"})
        EXPECT_NE(autoHelp.out.find(text), std::string::npos) << text << "\n" << autoHelp.out;
}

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
        std::istringstream lines(out.substr(out.find('\n') + 1));
        std::string kept;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("sniper: ", 0) == 0 && line.find(" s wall") != std::string::npos)
                continue;
            if (const size_t wall = line.find(" s wall"); wall != std::string::npos)
                line = line.substr(0, line.rfind(", ", wall));
            kept += line + "\n";
        }
        return kept;
    };
    EXPECT_EQ(body(a.out), body(b.out));
    EXPECT_EQ(Dump(before.path()), Dump(after.path()));
    const Result dump = RunSniper({"prefs", "get", "Gold_", "--data-dir", after.path().string()});
    EXPECT_EQ(dump.code, 0) << dump.err;
}

TEST(SniperProgram, BadCountsGetAReadableMessage) {
    for (const char* bad : {"0", "-2", "many"}) {
        SCOPED_TRACE(bad);
        const Result r = RunSniper({"auto", "--missions", bad});
        EXPECT_EQ(r.code, 2) << "a command that cannot run exits 2, like any failed start";
        EXPECT_NE(r.err.find("--missions: must be a whole number of 1 or more"), std::string::npos)
            << r.err;
        EXPECT_LT(LongestDigitRun(r.err), 12u) << r.err;
    }
    const Result r = RunSniper({"auto", "--minutes-per-mission", "0"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("must be a number above 0"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------- runs

// The last mission of a run used to end on its win screen, before Next credited its earnings.
TEST(SniperProgram, EveryMissionsEarningsAreInTheStoreWhenTheRunEnds) {
    TempFolder data;
    const std::string dir = data.path().string();
    const Result first = RunSniper({"--data-dir", dir, "auto", "--missions", "1"});
    ASSERT_EQ(first.code, 0) << first.err;
    const int start = Gold(data.path());
    const Result second = RunSniper({"--data-dir", dir, "auto", "--missions", "2"});
    ASSERT_EQ(second.code, 0) << second.err;
    ASSERT_EQ(Count(second.out, "mission won"), 2) << second.out;
    EXPECT_EQ(Gold(data.path()), start + PrintedEarnings(second.out)) << second.out;
    EXPECT_NE(second.out.find("sniper: 2 won, 0 lost"), std::string::npos) << second.out;
    EXPECT_EQ(Dump(data.path()).at("\"_Level\""), "4");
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
}

TEST(SniperProgram, SigintAndSigtermEndTheRunWithItsSummaryAndAFoldedStore) {
    for (const auto& [signal, code] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(code);
        TempFolder data;
        Program p({"--data-dir", data.path().string(), "auto", "--missions", "100000"});
        ASSERT_TRUE(p.WaitForOutput("mission won")) << p.out() << p.err();
        p.Signal(signal);
        ASSERT_EQ(p.Wait(), code) << p.err();
        const std::string out = p.out();
        const std::string summary = LastLine(out);
        EXPECT_EQ(summary.rfind("sniper: ", 0), 0u) << out;
        EXPECT_NE(summary.find(" won, "), std::string::npos) << out;
        EXPECT_NE(summary.find(" shots; next mission "), std::string::npos) << out;
        EXPECT_NE(p.err().find(signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
                  std::string::npos)
            << p.err();
        // Folded: the main file holds everything on its own.
        std::error_code ec;
        const fs::path wal = data / (std::string(engine::PrefsStore::kFileName) + "-wal");
        EXPECT_TRUE(!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0);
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
    ASSERT_EQ(RunSniper({"--data-dir", dir, "auto", "--missions", "1"}).code, 0);
    const std::string level = Dump(data.path()).at("\"_Level\"");

    RunOptions failing;
    failing.env = {std::string("LD_PRELOAD=") + WRITE_FAILURE_SHIM, "SNIPER_SHIM_WAL_WRITES=0",
                   "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    const Result r = RunSniper({"--data-dir", dir, "auto", "--missions", "1"}, failing);
    EXPECT_EQ(r.code, 3) << r.out << r.err;
    EXPECT_NE(r.err.find("progress was NOT saved"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("(NOT saved)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("prefs.db"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("prefs reset"), std::string::npos) << r.err;
    // Nothing the run claimed was kept, and what was there before is intact.
    EXPECT_EQ(Dump(data.path()).at("\"_Level\""), level);
}

}  // namespace
