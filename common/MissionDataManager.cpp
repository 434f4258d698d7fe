/*
 * Picks the mission for the player's current level and loads the scene of its map. Levels count
 * from 1 and become an index from 0, which Resolve looks up in the campaign first and in the
 * repeating missions beyond it. SetCurrentLevel keeps the outcome in shared fields, and the number
 * and image getters only read them, so they give 0 or empty strings until a mission has been
 * chosen.
 */
#include "common/MissionDataManager.h"

#include "common/GameDataHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

void MissionDataManager::Awake() {
    if (instance != nullptr) return;
    instance = this;
    DontDestroyOnLoad(gameObject());
}

// Both out-parameters may be null. The index belongs to whichever list was used, so it means
// little without the repeating flag. The result is null only when the chosen entry is null or both
// lists are empty.
MissionAsset MissionDataManager::Resolve(int i, bool* repeating, int* usedIndex) const {
    if (i < 0) i = 0;
    const int campaign = static_cast<int>(AllMissionsSet.size());
    if (i < campaign) {
        if (repeating) *repeating = false;
        if (usedIndex) *usedIndex = i;
        return AllMissionsSet[static_cast<size_t>(i)];
    }
    const int n = static_cast<int>(AllRepatingMissionsSet.size());
    if (repeating) *repeating = true;
    if (n == 0) {
        // Content guarantees a repeating list; without one the campaign's last mission repeats
        // rather than the game stopping.
        engine::Debug::LogError("[Missions] level ", i + 1,
                                " is past the campaign and there are no repeating missions");
        // With an empty campaign this is -1, paired with a null mission.
        if (usedIndex) *usedIndex = campaign - 1;
        return campaign > 0 ? AllMissionsSet.back() : nullptr;
    }
    // The level's own index modulo n, not offset by the campaign length.
    const int k = i % n;
    // With 10 campaign missions and 4 repeating ones, level 11 has index 10 and takes entry 2, the
    // third.
    if (usedIndex) *usedIndex = k;
    return AllRepatingMissionsSet[static_cast<size_t>(k)];
}

void MissionDataManager::SetCurrentLevel() {
    int level = 1;
    if (GameDataHandler* store = GameDataHandler::instance.get()) level = store->GetCurrentLevel();
    // A damaged level at the bottom of an int would wrap round to the top on - 1.
    CurrentMissionSet = Resolve(level > 0 ? level - 1 : 0, &IsRepeatingMission, &CurrentMissionIs);
}

int MissionDataManager::SceneOf(MissionLevelTypes map) {
    switch (map) {
        case MissionLevelTypes::City:
            return ToInt(SceneNames::MapCity);
        case MissionLevelTypes::Factory:
            return ToInt(SceneNames::MapFactory);
        case MissionLevelTypes::Town:
            return ToInt(SceneNames::MapTown);
    }
    // Reached only by a value outside the enum, which falls back to the city.
    return ToInt(SceneNames::MapCity);
}

// Chooses again before loading, so a level changed since the menu last asked is honoured. Without
// a mission the current scene stays.
void MissionDataManager::ActivateLevel() {
    SetCurrentLevel();
    if (!CurrentMissionSet) {
        engine::Debug::LogError("[Missions] no mission to play; check content/missions.json");
        return;
    }
    engine::Debug::LogVerbose("[Missions] playing ", CurrentMissionSet->name,
                              IsRepeatingMission ? " (repeating " : " (campaign ", CurrentMissionIs,
                              ")");
    engine::SceneManager::LoadScene(SceneOf(CurrentMissionSet->LevelData.LevelIs));
}

int MissionDataManager::GetCurrentLevelMissionNumber() const {
    return CurrentMissionSet ? CurrentMissionSet->LevelData.LevelMissionNumberIs : 0;
}

// Not a plain getter: it also replaces the current selection.
MissionAsset MissionDataManager::GetDataForMainMenuMissionScreen() {
    SetCurrentLevel();
    return CurrentMissionSet;
}

std::string MissionDataManager::Get_MissionScreen_EnemyImage() const {
    return CurrentMissionSet ? CurrentMissionSet->LevelData.MissionScreen_EnemyBigImage
                             : std::string();
}
std::string MissionDataManager::Get_MissionScreen_BossImage() const {
    return CurrentMissionSet ? CurrentMissionSet->LevelData.MissionScreen_BossSmallImage
                             : std::string();
}
std::string MissionDataManager::Get_InGame_EnemyImage() const {
    return CurrentMissionSet ? CurrentMissionSet->LevelData.InGame_EnemySmallImage : std::string();
}
std::string MissionDataManager::Get_InGame_BossImage() const {
    return CurrentMissionSet ? CurrentMissionSet->LevelData.InGame_BossSmallImage : std::string();
}

// Takes an index from 0, not a level, and leaves the current selection alone.
MissionStyleType MissionDataManager::MissionStyleOf(int MissionIndexToGetDataOf) const {
    MissionAsset m = Resolve(MissionIndexToGetDataOf);
    return m ? m->LevelData.MissionIs : MissionStyleType::Normal;
}
