/*
 * Translates achievement types to display text and to names, and names back to types. All three
 * lookups share one table in which a row's position is the numeric value of its type.
 */
#include "engagement/AchievementStrings.h"

#include <array>

namespace UserEngagementContent::AchievementSystem {

namespace {

struct Row {
    std::string_view name;
    const char* text;
};
// Row order must match the enum, so KillBoss at position 7 has to have the value 7. A row left out
// would be zero-filled, and its null text could not be turned into a string by GetInfoMain.
constexpr std::array<Row, kAchievementTypeCount> kRows = {{
    {"WinLevel", "Win Levels "},
    {"ShootHeadshot", "Shoot Headshots "},
    {"ShootExplosive", "Shoot Explosives "},
    {"ShootChestBoxKey", "Shoot Chest Box Keys "},
    {"OpenChestBox", "Open Chest Boxs "},
    {"UseMedKits", "Use Med Kits "},
    {"KillEnemy", "Kill Enemies "},
    {"KillBoss", "Kill Bosses "},
    {"KillEnemyWithExplosive", "Kill Enemies With Explosive "},
    {"KillEnemyWithPistol", "Kill Enemies With Pistol "},
    {"KillEnemyWithSniper", "Kill Enemies With Sniper "},
    {"UnlockCharacter", "Unlock Characters "},
    {"UpgradeCharacter", "Upgrade Characters "},
    {"UnlockWeapon", "Unlock Weapons "},
    {"UpgradeWeapon", "Upgrade Weapons "},
}};

// Null for a value outside the table, which callers turn into an empty result.
const Row* RowOf(AchievementType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kAchievementTypeCount ? &kRows[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

std::string AchievementStrings::GetInfoMain(AchievementType type) {
    const Row* row = RowOf(type);
    return row ? row->text : "";
}

std::string_view AchievementStrings::NameOf(AchievementType type) {
    const Row* row = RowOf(type);
    return row ? row->name : std::string_view();
}

// The match is exact and case-sensitive; "killboss" finds nothing.
std::optional<AchievementType> AchievementStrings::FromName(std::string_view name) {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].name == name) return static_cast<AchievementType>(i);
    return std::nullopt;
}

}  // namespace UserEngagementContent::AchievementSystem
