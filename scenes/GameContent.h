#pragma once

#include <array>
#include <optional>

#include "common/ItemCatalogue.h"
#include "engagement/EngagementContent.h"
#include "engine/content/ContentError.h"
#include "scenes/ChestAndKeyFile.h"
#include "scenes/MapFile.h"
#include "scenes/MissionsFile.h"
#include "scenes/WinRewardsFile.h"

// Every authored file the scenes are built from, loaded and validated once when the game
// starts. A load with errors leaves nothing half-installed: the game reports the errors and
// does not start.
struct GameContent {
    ItemCatalogue items;
    MissionsFile missions;
    WinRewardsFile winRewards;
    ChestAndKeyFile chestAndKey;
    UserEngagementContent::EngagementContent engagement;  // daily reward sets, achievements
    std::array<std::optional<mapfile::Map>, 3> maps;  // by MissionLevelTypes; absent: not authored

    // Loads everything; also registers animation controllers, audio clips and mixers, and the
    // sprite table with the engine. Cross-file references (missions to maps) are checked too.
    static bool Load(engine::content::ContentErrors& errors);
    static const GameContent* Current();
    // Tests install their own content (or none).
    static void Install(std::unique_ptr<GameContent> content);

    static inline const char* kMapFiles[3] = {"maps/city.json", "maps/factory.json",
                                              "maps/town.json"};
    // The widget trees the scene builders load.
    static inline const char* kLayoutFiles[] = {"ui/splash.json",
                                                "ui/loading.json",
                                                "ui/main_menu.json",
                                                "ui/controller.json",
                                                "ui/shop_weapons.json",
                                                "ui/shop_agents.json",
                                                "ui/shop_item.json",
                                                "ui/shop.json",
                                                "ui/chest_and_key.json",
                                                "ui/chest_and_key_chest.json",
                                                "ui/daily_rewards.json",
                                                "ui/achievements.json",
                                                "ui/achievement_card.json",
                                                "ui/achievement_reward.json",
                                                "ui/engagement_buttons.json"};

    // Missions must name a map that exists and a mission number that map has.
    void CheckReferences(engine::content::ContentErrors& errors) const;
    // A mission's style against what its map mission places (boss, VIPs).
    static void CheckStyleAgainstMap(const MissionDataSets& d, const mapfile::Map& map,
                                     const std::string& path,
                                     engine::content::ContentErrors& errors);
};
