// The shipped balance report (docs/balance/, written by `make balance`) against the difficulty
// curve docs/content.md chooses. A change of content that bends the curve shows here once the
// report is written again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

nlohmann::json Report(const std::string& skill) {
    std::ifstream in(std::string(SNIPER_SOURCE_DIR) + "/docs/balance/" + skill + ".json");
    EXPECT_TRUE(in.good()) << "no shipped report for " << skill;
    // With exceptions turned off, malformed text gives a discarded value, which the is_object
    // check reports under the skill's name.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(j.is_object()) << skill;
    EXPECT_EQ(j.value("missions", 0), 36) << skill;
    return j;
}

bool Boss(const nlohmann::json& row) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    return row["style"].get<std::string>().rfind("boss", 0) == 0;
}

TEST(BalanceReport, AverageFindsEachMapHarderWithTheBossesAsPeaks) {
    const nlohmann::json j = Report("average");
    const nlohmann::json& rows = j["rows"];
    ASSERT_EQ(rows.size(), 36u);
    // The first City missions: nearly always won, and without a med kit but at the first boss.
    for (int m = 0; m < 4; ++m) {
        EXPECT_GE(rows[m]["firstTryWinRate"].get<double>(), 0.9) << "City " << m + 1;
        if (!Boss(rows[m])) {
            EXPECT_GE(rows[m]["cleanWinRate"].get<double>(), 0.9) << "City " << m + 1;
        }
    }
    // A rate cannot exceed 1, so 2 lets the first map pass; each later map must average strictly
    // below the one before it.
    double previousMean = 2;
    for (int map = 0; map < 3; ++map) {
        SCOPED_TRACE("map " + std::to_string(map + 1));
        // Both minimums also start above any rate, and each row lowers at most one: a boss at 0.8
        // can bring hardestBoss to 0.8 but leaves hardestOther alone.
        double sum = 0, hardestBoss = 2, hardestOther = 2;
        // Rows are in mission order, twelve to a map, so map 1 covers rows 12 to 23.
        for (int m = map * 12; m < map * 12 + 12; ++m) {
            const double clean = rows[m]["cleanWinRate"].get<double>();
            sum += clean;
            (Boss(rows[m]) ? hardestBoss : hardestOther) =
                std::min(Boss(rows[m]) ? hardestBoss : hardestOther, clean);
        }
        EXPECT_LT(sum / 12, previousMean);
        previousMean = sum / 12;
        // A tie passes. A map with no boss row would leave hardestBoss at 2 and fail here.
        EXPECT_LE(hardestBoss, hardestOther);
    }
    for (const nlohmann::json& row : rows)
        EXPECT_GE(row["firstTryWinRate"].get<double>(), 0.7) << row.dump();
}

TEST(BalanceReport, NoviceCanWinEveryMissionAndExpertAlmostNeverLoses) {
    const nlohmann::json novice = Report("novice");
    int noviceFirstTryLosses = 0;
    for (const nlohmann::json& row : novice["rows"]) {
        SCOPED_TRACE(row.dump());
        ASSERT_GT(row["seeds"].get<int>(), 0) << "no novice campaign got this far";
        EXPECT_GT(row["winRate"].get<double>(), 0);
        // Counts missions, not lost attempts: a row at 0.9 adds one, and so does a row at 0.5.
        noviceFirstTryLosses += row["firstTryWinRate"].get<double>() < 1 ? 1 : 0;
    }
    EXPECT_GE(noviceFirstTryLosses, 3);
    const nlohmann::json expert = Report("expert");
    for (const nlohmann::json& row : expert["rows"])
        EXPECT_GE(row["firstTryWinRate"].get<double>(), 0.95) << row.dump();
}

}  // namespace
