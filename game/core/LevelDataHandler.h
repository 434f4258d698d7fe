#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
#include "game/core/LevelDataSet.h"

// One per map scene: switches on the level area and the current mission's level data, then
// loads the session scene on top.
class LevelDataHandler : public engine::MonoBehaviour {
public:
    static inline engine::Ref<LevelDataHandler> instance;

    engine::Ref<engine::GameObject> myLevelArea;
    std::vector<engine::Ref<LevelDataSet>> MissionDatas;  // indexed by the mission number
    int CurrentMissionNumber = 0;
    engine::Ref<LevelDataSet> CurrentMissionData;

    // Developer switches: play the map alone at a chosen contract (12 missions each) and level.
    bool IsTestingMode = false;
    int TestContract = 1;
    int TestContractLevel = 1;
    int TestingIndex = 0;

    LevelDataSet* GetCurrentMissionData() const { return CurrentMissionData.get(); }
    static int TestingIndexOf(int contract, int contractLevel) {
        return contractLevel + 12 * contract - 13;
    }

protected:
    void Awake() override;
    void Start() override;
};
