#include "scenes/MissionsFile.h"

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"

using engine::content::JsonReader;

namespace {
MissionAsset ReadMission(const JsonReader& r) {
    auto m = std::make_shared<MissionDataScriptable>();
    m->name = r.String("name");
    m->LevelData.LevelIs =
        static_cast<MissionLevelTypes>(r.EnumIndex("map", {"City", "Factory", "Town"}));
    m->LevelData.LevelMissionNumberIs = r.Int("missionNumber", 0, 1000);
    m->LevelData.MissionIs = static_cast<MissionStyleType>(
        r.EnumIndex("style", {"Normal", "Hard", "VIP", "Boss", "BossHard"}));
    m->LevelData.MissionScreen_EnemyBigImage = r.OptString("enemyBigImage", "");
    m->LevelData.MissionScreen_BossSmallImage = r.OptString("bossSmallImage", "");
    m->LevelData.InGame_EnemySmallImage = r.OptString("inGameEnemyImage", "");
    m->LevelData.InGame_BossSmallImage = r.OptString("inGameBossImage", "");
    return m;
}
}  // namespace

void MissionsFile::Read(const JsonReader& root) {
    campaign.clear();
    repeating.clear();
    root.ForEach("campaign",
                 [&](const JsonReader& m, size_t) { campaign.push_back(ReadMission(m)); });
    root.ForEach("repeating",
                 [&](const JsonReader& m, size_t) { repeating.push_back(ReadMission(m)); });
    if (root.isObject() && campaign.empty())
        root.ErrorAt("campaign", "the campaign needs at least one mission");
    // Levels past the campaign wrap into this list.
    if (root.isObject() && repeating.empty())
        root.ErrorAt("repeating", "at least one repeating mission is needed");
}

bool MissionsFile::Load(engine::content::ContentErrors& errors, const std::string& relative) {
    const size_t before = errors.size();
    auto json =
        engine::content::ReadJsonFile(engine::content::ContentPath(relative), errors, relative);
    if (!json) return false;
    Read(JsonReader(*json, errors, relative));
    return errors.size() == before;
}
