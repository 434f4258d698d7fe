#pragma once

// Enumerations shared across the game's subsystems. Their numeric values are part of saved data
// and authored content, so they never change.

enum class GameplayState { OnGoing = 0, Won = 1, Revive = 2, Lose = 3 };

enum class MissionStyleType { Normal = 0, Hard = 1, VIP = 2, Boss = 3, BossHard = 4 };

enum class MissionLevelTypes { City = 0, Factory = 1, Town = 2 };

// Scene build indices.
enum class SceneNames {
    Splash = 0,
    MainMenu = 1,
    Controller = 2,
    MapCity = 3,
    MapFactory = 4,
    MapTown = 5
};

enum class AiType { Enemy = 0, Boss = 1, Vip = 2, Civilian = 3 };

// Also the index of per-weapon arrays.
enum class WeaponType { Pistol = 0, Sniper = 1 };

enum class PerkBulletType { None = 0, Fire = 1, Ice = 2, Lighting = 3 };

// Also the index of the three shop categories ("Characters", "Pistols", "Snipers").
enum class ShopItemTypes { Character = 0, Pistol = 1, Sniper = 2 };

enum class MenuItemType {
    MissionScreen = 0,
    ShopScreen = 1,
    WeaponScreen = 2,
    AgentsScreen = 3,
    BountyScreen = 4
};

enum class HudUiTypes { Enemy = 0, Boss = 1, Vip = 2 };

// Index of the spawner's AI gun templates.
enum class AIWeaponTypes { Ak47 = 0, M4 = 1, SMG = 2, TommyGun = 3, Uzi2Handed = 4 };

constexpr int ToInt(SceneNames s) {
    return static_cast<int>(s);
}
