#include "scenes/ContentValidation.h"

#include <vector>

#include "common/GameEnums.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/SpriteTable.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"

namespace scenes {

void CheckGameContent(engine::content::ContentErrors& errors) {
    GameContent::Load(errors);
    engine::SpriteTable::CheckPictures("ui/sprites.json", errors);
}

void CheckSceneBuilds(engine::content::ContentErrors& errors) {
    const GameContent* content = GameContent::Current();
    if (content == nullptr) return;  // the content's own errors say why
    // The failures are collected below; the log would only repeat them.
    const engine::LogLevel level = engine::Debug::minimumLevel();
    engine::Debug::SetMinimumLevel(engine::LogLevel::Off);
    engine::PlayerPrefs::UseFreshMemoryStore();
    {
        engine::World world;
        RegisterScenes();
        SceneWiring::CollectInto(&errors);
        std::vector<SceneNames> scenes = {SceneNames::Splash, SceneNames::MainMenu,
                                          SceneNames::Controller};
        const SceneNames maps[] = {SceneNames::MapCity, SceneNames::MapFactory,
                                   SceneNames::MapTown};
        for (size_t i = 0; i < 3; ++i)
            if (content->maps[i]) scenes.push_back(maps[i]);
        for (SceneNames scene : scenes) {
            engine::SceneManager::LoadScene(ToInt(scene));
            world.Step();
        }
        SceneWiring::CollectInto(nullptr);
        world.Shutdown();
    }
    engine::Debug::SetMinimumLevel(level);
}

}  // namespace scenes
