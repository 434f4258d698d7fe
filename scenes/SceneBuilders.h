#pragma once

#include "common/GameEnums.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

// The game's scenes, built from code plus the content loaded into GameContent. Each builder
// creates its scene's objects, adds their components and wires their fields; a missing widget
// or reference is logged with the file and path and leaves that field unset.
namespace scenes {

void BuildSplash(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);
void BuildController(engine::Scene& scene);
void BuildMap(engine::Scene& scene, MissionLevelTypes map);

// Registers the build order (SceneNames) with the world's scene manager.
void RegisterScenes();

}  // namespace scenes
