/*
 * Turns the missions JSON into two lists of mission assets, the campaign and the missions that
 * repeat after it. Load reads the file and hands the parsed root to Read, which empties both lists
 * and refills them through ReadMission, one asset per entry in file order. Problems go to the
 * caller's error list, and Load judges success by whether that list grew.
 */
#include "scenes/MissionsFile.h"

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/ui/SpriteTable.h"

using engine::content::JsonReader;

namespace {
// The fields each object of the file may have; a new field is added here and read below.
constexpr std::string_view kFileFields[] = {"campaign", "repeating"};
constexpr std::string_view kMissionFields[] = {"name",
                                               "map",
                                               "missionNumber",
                                               "style",
                                               "enemyBigImage",
                                               "bossSmallImage",
                                               "inGameEnemyImage",
                                               "inGameBossImage"};

MissionAsset ReadMission(const JsonReader& r, const engine::SpriteTable& sprites) {
    r.OnlyFields(kMissionFields);
    const auto& names = sprites.all();
    auto m = std::make_shared<MissionDataScriptable>();
    m->name = r.String("name");
    // The index is cast straight to the enum, so these strings must stay in the order of the
    // enumerators' values; the style list below works the same way.
    m->LevelData.LevelIs =
        static_cast<MissionLevelTypes>(r.EnumIndex("map", {"City", "Factory", "Town"}));
    m->LevelData.LevelMissionNumberIs = r.Int("missionNumber", 0, 1000);
    m->LevelData.MissionIs = static_cast<MissionStyleType>(
        r.EnumIndex("style", {"Normal", "Hard", "VIP", "Boss", "BossHard"}));
    // The four pictures may be left out; a name that is given is checked against the sprite
    // table's names.
    m->LevelData.MissionScreen_EnemyBigImage = r.OptReference("enemyBigImage", names, "sprite", "");
    m->LevelData.MissionScreen_BossSmallImage =
        r.OptReference("bossSmallImage", names, "sprite", "");
    m->LevelData.InGame_EnemySmallImage = r.OptReference("inGameEnemyImage", names, "sprite", "");
    m->LevelData.InGame_BossSmallImage = r.OptReference("inGameBossImage", names, "sprite", "");
    return m;
}
}  // namespace

void MissionsFile::Read(const JsonReader& root, const engine::SpriteTable* sprites) {
    const engine::SpriteTable& table = sprites ? *sprites : engine::SpriteTable::Default();
    campaign.clear();
    repeating.clear();
    root.OnlyFields(kFileFields);
    root.ForEach("campaign",
                 [&](const JsonReader& m, size_t) { campaign.push_back(ReadMission(m, table)); });
    root.ForEach("repeating",
                 [&](const JsonReader& m, size_t) { repeating.push_back(ReadMission(m, table)); });
    // A root that is not an object skips both emptiness checks, so they add no follow-on errors
    // about missing lists.
    if (root.isObject() && campaign.empty())
        root.ErrorAt("campaign", "the campaign needs at least one mission");
    // Levels past the campaign wrap into this list.
    if (root.isObject() && repeating.empty())
        root.ErrorAt("repeating", "at least one repeating mission is needed");
}

bool MissionsFile::Load(engine::content::ContentErrors& errors, const std::string& relative) {
    // The list may already hold errors from earlier reads, so only growth counts: 4 before and 4
    // after returns true, 5 after returns false.
    const size_t before = errors.size();
    auto json =
        engine::content::ReadJsonFile(engine::content::ContentPath(relative), errors, relative);
    if (!json) return false;
    Read(JsonReader(*json, errors, relative));
    return errors.size() == before;
}
