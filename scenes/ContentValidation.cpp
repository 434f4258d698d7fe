#include "scenes/ContentValidation.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/GameEnums.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/model/ModelFile.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/render/ModelTable.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/SpriteTable.h"
#include "scenes/GameContent.h"
#include "scenes/MapFile.h"
#include "scenes/MapGeometry.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"

namespace scenes {

namespace {
// A clip's length is its place in the simulated clock: a file that plays longer or shorter than
// the table says would be cut off or leave a gap. Vorbis pads to its block size, hence the slack.
constexpr double kLengthSlack = 0.05;

// Every clip of the table must name a sound file that decodes and lasts its stated length. The
// game itself decodes only when it has a sound device, so this is where a broken file shows.
void CheckClipFiles(engine::content::ContentErrors& errors) {
    const char* table = engine::kAudioClipTablePath;
    auto json = engine::content::ReadJsonFile(engine::content::ContentPath(table), errors, table);
    if (!json || !json->is_object()) return;
    engine::content::ContentErrors local;
    for (const engine::AudioClipPtr& clip : engine::ReadAudioClipTable(*json, table, local)) {
        const std::string path = "$." + clip->name;
        if (clip->file.empty()) {
            errors.Add(table, path, "clip \"" + clip->name + "\" names no sound file");
            continue;
        }
        const std::filesystem::path file = engine::content::ContentPath(clip->file);
        if (!std::filesystem::exists(file)) {
            errors.Add(clip->file, "$", "sound file of clip \"" + clip->name + "\" is missing");
            continue;
        }
        std::string reason;
        engine::AudioPcmPtr pcm = engine::DecodeOggVorbis(file, reason);
        if (!pcm) {
            errors.Add(clip->file, "$", "sound file of clip \"" + clip->name + "\" " + reason);
            continue;
        }
        const double seconds = static_cast<double>(pcm->frames()) / pcm->sampleRate;
        if (std::fabs(seconds - clip->length) > kLengthSlack) {
            char text[160];
            std::snprintf(text, sizeof text, "lasts %.3f s but clip \"%s\" is %.3f s long", seconds,
                          clip->name.c_str(), static_cast<double>(clip->length));
            errors.Add(clip->file, "$", text);
        }
    }
}
}  // namespace

void CheckGameContent(engine::content::ContentErrors& errors) {
    GameContent::Load(errors);
    // The maps' navigation meshes are most of a whole check and independent of each other and
    // of the rest: they build side by side while the other files are checked, and the scene
    // builds take them from the cache.
    if (const GameContent* content = GameContent::Current(); content != nullptr && errors.ok())
        engine::NavMeshBuilder::Prefetch(MapNavInputs(*content));
    CheckClipFiles(errors);
    engine::SpriteTable::CheckPictures("ui/sprites.json", errors);
    engine::CheckModelFiles(engine::ModelTable::Default(), errors);
}

void CheckSceneBuilds(engine::content::ContentErrors& errors) {
    const GameContent* content = GameContent::Current();
    if (content == nullptr) return;  // the content's own errors say why
    // The failures are collected below; the log would only repeat them.
    const engine::LogLevel level = engine::Debug::minimumLevel();
    engine::Debug::SetMinimumLevel(engine::LogLevel::Off);
    engine::PlayerPrefs::UseFreshMemoryStore();
    // Waits for the meshes CheckGameContent began (and builds any it did not).
    engine::NavMeshBuilder::BuildAll(MapNavInputs(*content));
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
