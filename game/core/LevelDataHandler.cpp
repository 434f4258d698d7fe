/*
 * Picks the mission's level data by index, from the testing fields or from MissionDataManager,
 * switches it on and then adds the Controller scene on top; a number outside the list is logged
 * and ends the start before that scene loads.
 */
#include "game/core/LevelDataHandler.h"

#include "common/GameEnums.h"
#include "common/MissionDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/LevelDataSet.h"

void LevelDataHandler::Awake() {
    instance = this;
}

void LevelDataHandler::Start() {
    if (myLevelArea) myLevelArea->SetActive(true);
    if (IsTestingMode) {
        // Contract and level count from 1, the result from 0: contract 1 level 1 gives 1 + 12 - 13
        // = 0, contract 2 level 3 gives 3 + 24 - 13 = 14.
        TestingIndex = CurrentMissionNumber = TestingIndexOf(TestContract, TestContractLevel);
    } else if (MissionDataManager::instance) {
        CurrentMissionNumber = MissionDataManager::instance->GetCurrentLevelMissionNumber();
    }
    if (CurrentMissionNumber < 0 || CurrentMissionNumber >= static_cast<int>(MissionDatas.size())) {
        engine::Debug::LogError(
            "[Level] mission ", CurrentMissionNumber, " does not exist in map ",
            gameObject()->scene() ? gameObject()->scene()->name() : std::string("?"), " (it has ",
            MissionDatas.size(), ")");
        return;
    }
    CurrentMissionData = MissionDatas[static_cast<size_t>(CurrentMissionNumber)];
    if (CurrentMissionData) CurrentMissionData->gameObject()->SetActive(true);
    engine::SceneManager::LoadScene(ToInt(SceneNames::Controller), engine::LoadSceneMode::Additive);
}
