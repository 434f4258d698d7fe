/*
 * Loads, mends and stores one achievement's state and count, and derives its progress text and
 * fill. IniAndCheck has to run first, because it builds the keys that SetState writes under.
 * Changes raise NeedToSetProgress, and SetProgressData recomputes and clears it.
 */
#include "engagement/AchievementsScriptable.h"

#include "engagement/AchievementStrings.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace UserEngagementContent::AchievementSystem {

using engine::PlayerPrefs;

namespace {

// A new achievement reads 0 for both keys: in progress, with nothing counted.
int ReadOrCreate(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 0);
    return PlayerPrefs::GetInt(key, 0);
}

}  // namespace

void AchievementsScriptable::IniAndCheck() {
    // KillEnemy with target 5 gives "Kill Enemies 5 Times", and both keys end in that text. A
    // changed target or wording therefore reads different keys and starts from 0.
    InfoStringToShow = AchievementStrings::GetInfoMain(AchievementTypeIs) +
                       std::to_string(TotalAchievementPoints) + AchievementStrings::Times;
    stateKey_ = "_#UEs_Achievement_" + InfoStringToShow;
    pointsKey_ = "_#UEs_Achievement_CurrentPoints_" + InfoStringToShow;
    const int state = ReadOrCreate(StateKey());
    const int points = ReadOrCreate(PointsKey());
    // A damaged value is mended in the store and said so; the other values stand.
    if (state < 0 || state > 2) {
        engine::Debug::LogWarning("[Achievements] \"", StateKey(), "\" holds ", state,
                                  ", not a state; counting on from the stored count");
        AchievementIs = AchievementState::InProgress;
        PlayerPrefs::SetInt(StateKey(), 0);
    } else {
        AchievementIs = static_cast<AchievementState>(state);
    }
    CurrentAchievementPoints = points;
    if (points < 0) {
        engine::Debug::LogWarning("[Achievements] \"", PointsKey(), "\" holds ", points,
                                  ", below 0; counting from 0");
        CurrentAchievementPoints = 0;
        PlayerPrefs::SetInt(PointsKey(), 0);
    } else if (points > TotalAchievementPoints) {
        engine::Debug::LogWarning("[Achievements] \"", PointsKey(), "\" holds ", points,
                                  ", above the target ", TotalAchievementPoints,
                                  "; the target is reached");
        // A stored 9 with target 5 becomes 5 here, and the check below then makes an achievement
        // in progress Available.
        CurrentAchievementPoints = TotalAchievementPoints;
        PlayerPrefs::SetInt(PointsKey(), CurrentAchievementPoints);
    }
    // A full count that never turned collectable (the value above, or a write cut short) is.
    if (AchievementIs == AchievementState::InProgress &&
        CurrentAchievementPoints >= TotalAchievementPoints)
        SetState(AchievementState::Available);
    // A collected achievement skips the progress computation on load.
    NeedToSetProgress = AchievementIs != AchievementState::Used;
    SetProgressData();
}

bool AchievementsScriptable::SetProgressData() {
    if (!NeedToSetProgress) return false;
    NeedToSetProgress = false;
    // A count of 3 with target 5 gives "3/5" and a fill of 0.6. The casts prevent integer
    // division, which would give 0 until the target is reached, and a target of 0 gives an empty
    // bar.
    ProgressValue = std::to_string(CurrentAchievementPoints) + AchievementStrings::Slash +
                    std::to_string(TotalAchievementPoints);
    ProgressFill = TotalAchievementPoints > 0 ? static_cast<float>(CurrentAchievementPoints) /
                                                    static_cast<float>(TotalAchievementPoints)
                                              : 0.0f;
    return true;
}

// Neither clamps nor stores; the caller does both.
void AchievementsScriptable::AddCurrentAchievementPoints(int points) {
    CurrentAchievementPoints += points;
    NeedToSetProgress = true;
}

void AchievementsScriptable::SetState(AchievementState state) {
    AchievementIs = state;
    // Stored at once, unlike the count, so the keys must already be built.
    PlayerPrefs::SetInt(StateKey(), static_cast<int>(state));
    NeedToSetProgress = true;
}

}  // namespace UserEngagementContent::AchievementSystem
