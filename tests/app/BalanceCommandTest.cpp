// `sniper balance` as a designer runs it: the report it writes, and that how many campaigns run
// at once changes nothing in it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRunner.h"

namespace {

using namespace app_testing;

// Each seed's campaign runs in a program of its own; the rows are built in seed order, so a run
// on one process at a time and one on all of them write the same file, byte for byte.
TEST(BalanceCommand, OneProcessAtATimeAndAllAtOnceWriteTheSameReport) {
    TempFolder out;
    const std::string one = (out / "one.json").string(), all = (out / "all.json").string();
    const std::string svg = (out / "chart.svg").string();
    const Result a = RunSniper({"balance", "--skill", "novice", "--seeds", "3", "--missions", "2",
                                "--jobs", "1", "--json", one});
    const Result b = RunSniper({"balance", "--skill", "novice", "--seeds", "3", "--missions", "2",
                                "--json", all, "--svg", svg});
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_NE(a.out.find("sniper: 3 seeds of 2 missions, skill novice"), std::string::npos)
        << a.out;
    EXPECT_NE(a.out.find("on 1 process at once"), std::string::npos) << a.out;
    EXPECT_NE(b.out.find("on 3 processes at once"), std::string::npos) << b.out;
    const std::string report = ReadAll(one);
    EXPECT_EQ(report, ReadAll(all));

    const nlohmann::json j = nlohmann::json::parse(report);
    EXPECT_EQ(j["skill"], "novice");
    ASSERT_EQ(j["rows"].size(), 2u);
    for (const nlohmann::json& row : j["rows"]) {
        SCOPED_TRACE(row.dump());
        EXPECT_EQ(row["seeds"], 3);
        EXPECT_GT(row["shots"].get<double>(), 0);
        EXPECT_LE(row["firstTryWinRate"].get<double>(), row["winRate"].get<double>());
        EXPECT_LE(row["accuracy"].get<int>(), 100);
    }
    EXPECT_EQ(j["rows"][0]["style"], "normal");
    // Every item the shop sells for gold, with when it unlocks.
    bool rook = false;
    for (const nlohmann::json& item : j["shop"])
        rook = rook || (item["item"] == "Rook" && item["price"] == 150);
    EXPECT_TRUE(rook) << j["shop"].dump();
    // The terminal gets the same rows as a table; the chart draws both lines.
    EXPECT_NE(a.out.find("first-try"), std::string::npos);
    const std::string chart = ReadAll(svg);
    EXPECT_EQ(chart.rfind("<svg", 0), 0u);
    EXPECT_EQ(std::count(chart.begin(), chart.end(), '\n') > 10, true);
    EXPECT_NE(chart.find("first-try win rate"), std::string::npos);
    EXPECT_NE(chart.find("health left"), std::string::npos);
}

TEST(BalanceCommand, AReportFileThatCannotBeWrittenIsNamedBeforeAnythingIsPlayed) {
    const Result r = RunSniper({"balance", "--seeds", "1", "--missions", "1", "--skill", "expert",
                                "--json", "/nonexistent-folder/report.json"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(
        r.err.find("sniper: cannot write /nonexistent-folder/report.json; nothing was played"),
        std::string::npos)
        << r.err;
}

}  // namespace
