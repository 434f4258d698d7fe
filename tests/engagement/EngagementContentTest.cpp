/*
 * Checks how daily reward and achievement content is read, once through Load and once on small
 * JSON documents built in memory. The first test needs Load to succeed and then looks for an
 * achievement of each type. The second puts one bad value in each document, passes it through a
 * helper that returns the collected errors as text, and searches that text for the file name, the
 * JSON path and, in all cases but one, the reason.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engagement/EngagementContent.h"

using UserEngagementContent::AchievementType;
using UserEngagementContent::EngagementContent;

namespace {

// The readers leave their faults in the collector, so its text is taken after the read. `file` is
// only the name the messages carry, as the document arrives already parsed.
std::string Errors(const char* file, const nlohmann::json& doc, bool daily) {
    engine::content::ContentErrors errors;
    EngagementContent c;
    engine::content::JsonReader root(doc, errors, file);
    if (daily)
        c.ReadDailyRewards(root);
    else
        c.ReadAchievements(root);
    return errors.ToString();
}

TEST(EngagementContent, TheShippedFilesReadAndCoverEveryAchievementType) {
    engine::content::ContentErrors errors;
    EngagementContent c;
    ASSERT_TRUE(c.Load(errors)) << errors.ToString();
    EXPECT_FALSE(c.rewardSets.empty());
    // Indexed by the enum's value, so the types must be numbered from 0 to kAchievementTypeCount -
    // 1. Several achievements of one type just set the same flag again.
    bool seen[UserEngagementContent::kAchievementTypeCount] = {};
    for (const auto& a : c.achievements)
        seen[static_cast<int>(a.AchievementTypeIs)] = true;
    for (int t = 0; t < UserEngagementContent::kAchievementTypeCount; ++t)
        EXPECT_TRUE(seen[t]) << "no achievement of type " << t;
}

TEST(EngagementContent, BadValuesNameFilePathAndReason) {
    using nlohmann::json;
    const json goodStep = {{"reward", "Gold"}, {"amount", 10}};
    struct Case {
        bool daily;
        json doc;
        std::string expected;
    };
    const Case cases[] = {
        {true,
         {{"sets", {{{"free", {{"reward", "Gold"}, {"amount", -5}}}, {"ladder", {goodStep}}}}}},
         "daily.json: $.sets[0].free.amount: a negative amount: -5"},
        {true,
         {{"sets", {{{"free", goodStep}, {"ladder", json::array()}}}}},
         "daily.json: $.sets[0].ladder: an empty ladder"},
        {true,
         {{"sets", {{{"free", goodStep}, {"ladder", {{{"reward", "Gems"}, {"amount", 1}}}}}}}},
         "daily.json: $.sets[0].ladder[0].reward"},
        {false,
         {{"achievements", {{{"type", "KillEnemy"}, {"target", 0}, {"rewards", {goodStep}}}}}},
         "ach.json: $.achievements[0].target: a target of 0"},
        {false,
         {{"achievements", {{{"type", "KillDragons"}, {"target", 3}, {"rewards", {goodStep}}}}}},
         "ach.json: $.achievements[0].type: unknown achievement type \"KillDragons\""},
        {false,
         {{"achievements",
           {{{"type", "WinLevel"},
             {"target", 3},
             {"rewards", {{{"reward", "Med"}, {"amount", -1}}}}}}}},
         "ach.json: $.achievements[0].rewards[0].amount: a negative amount: -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc.dump());
        const std::string errors = Errors(c.daily ? "daily.json" : "ach.json", c.doc, c.daily);
        // A substring match, so `expected` may stop early: the "Gems" case pins only the file and
        // path, not the wording of the reason.
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    }
}

}  // namespace
