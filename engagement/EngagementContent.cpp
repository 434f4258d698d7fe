/*
 * Turns two authored JSON documents into reward sets, bar fill values and achievements. Load
 * parses each file and hands its root to the matching reader, which walks the nested arrays and
 * appends to the member vectors. A bad value is reported at its JSON path and its entry is still
 * appended, so the contents are fit for use only when Load returns true. Nothing is cleared first:
 * loading twice into one object keeps the earlier entries too.
 */
#include "engagement/EngagementContent.h"

#include <algorithm>
#include <string>

#include "engagement/AchievementStrings.h"
#include "engine/content/ContentFiles.h"

namespace UserEngagementContent {

using engine::content::JsonReader;

namespace {

// Reward kinds as authored; the index is the enum value of both systems.
int RewardKind(const JsonReader& r) {
    // The name's position becomes the enum value, so this order must match both reward enums:
    // "Med" gives 2. A negative index becomes 0, which the callers cast to Gold.
    return std::max(0, r.EnumIndex("reward", {"Gold", "Gold_Pro", "Med"}));
}

// A payout or a count must be above 0; the reason says which way it is wrong.
int Positive(const JsonReader& r, std::string_view key, const char* what) {
    // The bounds admit negatives, so -5 reaches the test below and is reported as "a negative
    // amount: -5".
    const int v = r.Int(key, -1000000000, 1000000000);
    // Zero is reported only when the key is present; a missing key is a different mistake.
    if (v < 0)
        r.ErrorAt(key, std::string("a negative ") + what + ": " + std::to_string(v));
    else if (v == 0 && r.Has(key))
        r.ErrorAt(key, std::string("a ") + what + " of 0");
    return v;
}

DailyRewardSystem::DailyRewardInfo ReadDailyReward(const JsonReader& r) {
    DailyRewardSystem::DailyRewardInfo info;
    r.OnlyFields({"reward", "amount", "burstIcons", "sprite"});
    info.RewardIs = static_cast<DailyRewardSystem::DailyRewardType>(RewardKind(r));
    info.RewardValue = Positive(r, "amount", "amount");
    // Left out, the count is 5; an explicit 0 is accepted, so "no icons" has to be written down.
    info.BurstIconsValue = r.Has("burstIcons") ? r.Int("burstIcons", 0, 50) : 5;
    info.ShowSprite = r.OptString("sprite", "");
    return info;
}

}  // namespace

void EngagementContent::ReadDailyRewards(const JsonReader& root) {
    root.OnlyFields({"sets", "fill"});
    root.ForEach("sets", [&](const JsonReader& set, size_t) {
        DailyRewardSystem::DailyRewardsScriptable s;
        set.OnlyFields({"free", "ladder"});
        s.FreeRewardData = ReadDailyReward(set.Child("free"));
        set.ForEach("ladder", [&](const JsonReader& step, size_t) {
            s.RewardDatas.push_back(ReadDailyReward(step));
        });
        // Only a ladder that is present but gave no steps is called empty, not a missing one or a
        // set that is no object.
        if (set.isObject() && set.Has("ladder") && s.RewardDatas.empty())
            set.ErrorAt("ladder", "an empty ladder: a set needs at least one step");
        rewardSets.push_back(std::move(s));
    });
    if (root.isObject() && rewardSets.empty() && root.Has("sets"))
        root.ErrorAt("sets", "needs at least one reward set");
    root.ForEach(
        "fill",
        [&](const JsonReader& e, size_t) {
            const float f = e.AsFloat();
            // Both ends are allowed. A value such as 1.2 is reported yet still stored, which keeps
            // later values at their own step's index.
            if (f < 0.0f || f > 1.0f) e.Error("a fill must be 0 to 1");
            fillValues.push_back(f);
        },
        true);
}

void EngagementContent::ReadAchievements(const JsonReader& root) {
    root.OnlyFields({"showCollected", "sortByTarget", "achievements"});
    // The current member value is the fallback, so a missing key leaves the default standing.
    showCollected = root.OptBool("showCollected", showCollected);
    sortByTarget = root.OptBool("sortByTarget", sortByTarget);
    root.ForEach("achievements", [&](const JsonReader& a, size_t) {
        AchievementSystem::AchievementsScriptable s;
        a.OnlyFields({"type", "target", "doubled", "rewards"});
        const std::string type = a.String("type");
        // The message for an unknown name is kept for a type that really is a string.
        if (auto t = AchievementSystem::AchievementStrings::FromName(type)) {
            s.AchievementTypeIs = *t;
        } else if (a.json().is_object() && a.json().contains("type") &&
                   a.json()["type"].is_string()) {
            a.ErrorAt("type", "unknown achievement type \"" + type + "\"");
        }
        s.TotalAchievementPoints = Positive(a, "target", "target");
        s.Can2xRewarded = a.OptBool("doubled", true);
        a.ForEach("rewards", [&](const JsonReader& r, size_t) {
            AchievementSystem::AchievementRewardInfo info;
            r.OnlyFields({"reward", "amount", "burstIcons"});
            info.RewardIs = static_cast<AchievementSystem::AchievementRewardType>(RewardKind(r));
            info.RewardPoints = Positive(r, "amount", "amount");
            info.BurstIconsValue = r.Has("burstIcons") ? r.Int("burstIcons", 0, 50) : 5;
            s.RewardDatas.push_back(info);
        });
        if (a.isObject() && a.Has("rewards") && s.RewardDatas.empty())
            a.ErrorAt("rewards", "an achievement needs at least one reward");
        achievements.push_back(std::move(s));
    });
}

bool EngagementContent::Load(engine::content::ContentErrors& errors) {
    // The list may already hold errors from other content, so success means "no new ones", not
    // "empty".
    const size_t before = errors.size();
    auto read = [&](const char* file, auto member) {
        // Without a document the reader is skipped, and the result relies on ReadJsonFile having
        // added an error. The second file is read even if the first failed.
        if (auto json =
                engine::content::ReadJsonFile(engine::content::ContentPath(file), errors, file))
            (this->*member)(JsonReader(*json, errors, file));
    };
    read(kDailyRewardsFile, &EngagementContent::ReadDailyRewards);
    read(kAchievementsFile, &EngagementContent::ReadAchievements);
    return errors.size() == before;
}

}  // namespace UserEngagementContent
