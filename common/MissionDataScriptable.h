#pragma once

#include <memory>
#include <string>

#include "common/GameEnums.h"

// What one mission is: its map, its level-data index within that map, its style and pictures.
struct MissionDataSets {
    MissionLevelTypes LevelIs = MissionLevelTypes::City;
    int LevelMissionNumberIs = 0;
    MissionStyleType MissionIs = MissionStyleType::Normal;
    std::string MissionScreen_EnemyBigImage;  // sprite names
    std::string MissionScreen_BossSmallImage;
    std::string InGame_EnemySmallImage;
    std::string InGame_BossSmallImage;
};

// An authored mission asset; shared, it lives as long as the application.
struct MissionDataScriptable {
    std::string name;  // for logs and content errors
    MissionDataSets LevelData;
};

using MissionAsset = std::shared_ptr<const MissionDataScriptable>;
