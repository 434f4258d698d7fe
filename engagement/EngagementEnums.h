#pragma once

// The kinds, states and reward types of the daily rewards and the achievements. Values are
// stored and authored, so they never change.
namespace UserEngagementContent {

enum class AchievementType {
    WinLevel = 0,
    ShootHeadshot = 1,
    ShootExplosive = 2,
    ShootChestBoxKey = 3,
    OpenChestBox = 4,
    UseMedKits = 5,
    KillEnemy = 6,
    KillBoss = 7,
    KillEnemyWithExplosive = 8,
    KillEnemyWithPistol = 9,
    KillEnemyWithSniper = 10,
    UnlockCharacter = 11,
    UpgradeCharacter = 12,
    UnlockWeapon = 13,
    UpgradeWeapon = 14,
};
inline constexpr int kAchievementTypeCount = 15;

namespace AchievementSystem {
enum class AchievementState { InProgress = 0, Available = 1, Used = 2 };
enum class AchievementRewardType { Gold = 0, Gold_Pro = 1, Med = 2 };
}  // namespace AchievementSystem

namespace DailyRewardSystem {
enum class DailyRewardType { Gold = 0, Gold_Pro = 1, Med = 2 };
enum class DailyRewardItemState { Locked = 0, Available = 1, Collected = 2 };
enum class DailyRewardPointState { Next = 0, Available = 1, Used = 2 };
}  // namespace DailyRewardSystem

}  // namespace UserEngagementContent
