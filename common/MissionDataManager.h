#pragma once

#include <string>
#include <vector>

#include "common/MissionDataScriptable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// Maps the progress store's current level to a mission asset and loads its map scene. Persists
// across scene loads.
class MissionDataManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<MissionDataManager> instance;

    std::vector<MissionAsset> AllMissionsSet;          // the campaign, in order
    std::vector<MissionAsset> AllRepatingMissionsSet;  // replayed after the campaign
    int CurrentMissionIs = -1;
    MissionAsset CurrentMissionSet;
    bool IsRepeatingMission = false;

    // Resolves the current mission and loads its map scene, replacing every loaded scene.
    void ActivateLevel();
    void SetCurrentLevel();
    int GetCurrentLevelMissionNumber() const;
    MissionAsset GetDataForMainMenuMissionScreen();
    std::string Get_MissionScreen_EnemyImage() const;
    std::string Get_MissionScreen_BossImage() const;
    std::string Get_InGame_EnemyImage() const;
    std::string Get_InGame_BossImage() const;
    // Style of the mission at a zero-based campaign position, wrapping like the level does.
    MissionStyleType MissionStyleOf(int MissionIndexToGetDataOf) const;

    // The asset for a zero-based level index, and whether it comes from the repeating list.
    MissionAsset Resolve(int index, bool* repeating = nullptr, int* usedIndex = nullptr) const;
    static int SceneOf(MissionLevelTypes map);

protected:
    void Awake() override;
};
