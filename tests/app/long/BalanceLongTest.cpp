// The tuned campaign played again by the bot at both ends of its skill: the novice loses some
// missions, the expert almost none (the ranges of the shipped report in docs/balance/).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRunner.h"

namespace {

using namespace app_testing;

struct Tally {
    int plays = 0;         // missions a seed reached
    int firstTryLost = 0;  // of those, not won at the first try
};

Tally PlayCampaign(const char* skill, const TempFolder& out) {
    const std::string file = (out / (std::string(skill) + ".json")).string();
    const Result r = RunSniper(
        {"balance", "--skill", skill, "--seeds", "3", "--missions", "36", "--json", file});
    EXPECT_EQ(r.code, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(ReadAll(file), nullptr, false);
    Tally t;
    if (!j.is_object()) return t;
    for (const nlohmann::json& row : j["rows"]) {
        const int seeds = row["seeds"].get<int>();
        t.plays += seeds;
        t.firstTryLost +=
            static_cast<int>(seeds - row["firstTryWinRate"].get<double>() * seeds + 0.5);
    }
    return t;
}

TEST(BalanceLongRun, TheNoviceLosesSomeMissionsAndTheExpertAlmostNone) {
    TempFolder out;
    const Tally novice = PlayCampaign("novice", out);
    const Tally expert = PlayCampaign("expert", out);
    // The shipped report: novice loses about 3 missions of a campaign at the first try (VIPs
    // that got away, the late bosses), expert none of 360.
    EXPECT_GE(novice.firstTryLost, 3) << novice.plays << " plays";
    EXPECT_EQ(expert.plays, 3 * 36);
    EXPECT_LE(expert.firstTryLost, 2) << "of " << expert.plays;
}

}  // namespace
