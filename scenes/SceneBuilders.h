#pragma once

#include "common/GameEnums.h"

namespace engine {
class GameObject;
class Scene;
class World;
}  // namespace engine

// The game's scenes, built from code plus the content loaded into GameContent. Each builder
// creates its scene's objects, adds their components and wires their fields. Lookups go through
// SceneLayout and SceneWiring: a missing widget or reference fails the scene's load with the
// file and the path, and the game quits with kSceneLoadFailedExitCode.
namespace scenes {

inline constexpr int kSceneLoadFailedExitCode = 3;

void BuildSplash(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);
void BuildController(engine::Scene& scene);
void BuildMap(engine::Scene& scene, MissionLevelTypes map);

// The chest-and-key manager with its own canvas (key bar and chest room), made once and kept
// across scene loads; returns the feature's root object (or the existing one).
engine::GameObject* BuildChestAndKeyFeature();

// Registers the build order (SceneNames) with the world's scene manager; every builder runs
// with its lookups checked.
void RegisterScenes();

}  // namespace scenes
