#include "engine/core/SceneManager.h"
#include "scenes/Layers.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

void RegisterScenes() {
    layers::RegisterLayerNames();
    using engine::SceneManager;
    SceneManager::RegisterScene(ToInt(SceneNames::Splash), "Splash", &BuildSplash);
    SceneManager::RegisterScene(ToInt(SceneNames::MainMenu), "MainMenu", &BuildMainMenu);
    SceneManager::RegisterScene(ToInt(SceneNames::Controller), "Controller", &BuildController);
    SceneManager::RegisterScene(ToInt(SceneNames::MapCity), "MapCity",
                                [](engine::Scene& s) { BuildMap(s, MissionLevelTypes::City); });
    SceneManager::RegisterScene(ToInt(SceneNames::MapFactory), "MapFactory",
                                [](engine::Scene& s) { BuildMap(s, MissionLevelTypes::Factory); });
    SceneManager::RegisterScene(ToInt(SceneNames::MapTown), "MapTown",
                                [](engine::Scene& s) { BuildMap(s, MissionLevelTypes::Town); });
}

}  // namespace scenes
