#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "scenes/Layers.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"

namespace scenes {

namespace {
// Every builder's lookups are checked: a scene whose content lacks a widget, a clip or a
// controller it asks for fails its load instead of running half-wired, which would show up as
// a game fault far from its cause.
engine::SceneManager::Builder Checked(std::string scene, engine::SceneManager::Builder build) {
    return [scene = std::move(scene), build = std::move(build)](engine::Scene& s) {
        SceneWiring::BeginBuild();
        build(s);
        const engine::content::ContentErrors failures = SceneWiring::EndBuild();
        if (failures.ok()) return;
        if (engine::content::ContentErrors* into = SceneWiring::collector()) {
            for (const auto& e : failures.all()) {
                bool seen = false;
                for (const auto& known : into->all())
                    seen = seen || known.message() == e.message();
                if (!seen) into->Add(e.file, e.path, e.reason);
            }
            return;
        }
        engine::Debug::LogError("[Scene] ", scene,
                                " failed to load: its content lacks what the scene looks up\n",
                                failures.ToString());
        engine::Application::Quit(kSceneLoadFailedExitCode);
    };
}
}  // namespace

void RegisterScenes() {
    layers::RegisterLayerNames();
    auto add = [](SceneNames index, const char* name, engine::SceneManager::Builder build) {
        engine::SceneManager::RegisterScene(ToInt(index), name, Checked(name, std::move(build)));
    };
    add(SceneNames::Splash, "Splash", &BuildSplash);
    add(SceneNames::MainMenu, "MainMenu", &BuildMainMenu);
    add(SceneNames::Controller, "Controller", &BuildController);
    add(SceneNames::MapCity, "MapCity",
        [](engine::Scene& s) { BuildMap(s, MissionLevelTypes::City); });
    add(SceneNames::MapFactory, "MapFactory",
        [](engine::Scene& s) { BuildMap(s, MissionLevelTypes::Factory); });
    add(SceneNames::MapTown, "MapTown",
        [](engine::Scene& s) { BuildMap(s, MissionLevelTypes::Town); });
}

}  // namespace scenes
