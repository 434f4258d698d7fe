#include "scenes/GameContent.h"

#include <filesystem>
#include <memory>

#include "engine/anim/AnimationContent.h"
#include "engine/audio/AudioContent.h"
#include "engine/content/ContentFiles.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/UiLayout.h"

namespace {
std::unique_ptr<GameContent>& Slot() {
    static std::unique_ptr<GameContent> content;
    return content;
}
}  // namespace

const GameContent* GameContent::Current() {
    return Slot().get();
}
void GameContent::Install(std::unique_ptr<GameContent> content) {
    Slot() = std::move(content);
}

void GameContent::CheckReferences(engine::content::ContentErrors& errors) const {
    auto check = [&](const std::vector<MissionAsset>& list, const char* listName) {
        for (size_t i = 0; i < list.size(); ++i) {
            const MissionDataSets& d = list[i]->LevelData;
            const auto map = static_cast<size_t>(d.LevelIs);
            const std::string path = std::string("$.") + listName + "[" + std::to_string(i) + "]";
            if (!maps[map]) {
                errors.Add(
                    "missions.json", path + ".map",
                    std::string("unknown reference: ") + kMapFiles[map] + " is not authored");
            } else if (d.LevelMissionNumberIs >= static_cast<int>(maps[map]->missions.size())) {
                errors.Add("missions.json", path + ".missionNumber",
                           "unknown reference: " + std::string(kMapFiles[map]) + " has " +
                               std::to_string(maps[map]->missions.size()) +
                               " missions, no mission " + std::to_string(d.LevelMissionNumberIs));
            }
        }
    };
    check(missions.campaign, "campaign");
    check(missions.repeating, "repeating");
}

bool GameContent::Load(engine::content::ContentErrors& errors) {
    const size_t before = errors.size();
    auto content = std::make_unique<GameContent>();
    // Sprites first: missions and layouts name them.
    engine::SpriteTable::Default().Clear();
    engine::SpriteTable::Default().LoadFile("ui/sprites.json", errors);
    content->items.Load(errors);
    content->missions.Load(errors);
    if (content->winRewards.Load(errors)) content->winRewards.Resolve(content->items, errors);
    for (size_t i = 0; i < 3; ++i) {
        const std::filesystem::path file = engine::content::ContentPath(kMapFiles[i]);
        if (std::filesystem::exists(file))
            content->maps[i] = mapfile::LoadMap(kMapFiles[i], errors);
    }
    if (errors.size() == before) content->CheckReferences(errors);

    engine::LoadAnimationContent(engine::content::ContentPath(engine::kAnimationContentPath),
                                 errors, engine::kAnimationContentPath);
    engine::LoadAudioClipTable(engine::content::ContentPath(engine::kAudioClipTablePath), errors,
                               engine::kAudioClipTablePath);
    engine::LoadAudioMixers(engine::content::ContentPath(engine::kAudioMixersPath), errors,
                            engine::kAudioMixersPath);
    // The scenes build these layouts; a layout that does not read would leave a scene without
    // its interface.
    for (const char* layout : kLayoutFiles) {
        auto json =
            engine::content::ReadJsonFile(engine::content::ContentPath(layout), errors, layout);
        if (json) engine::ValidateUiLayout(*json, layout, errors);
    }

    if (errors.size() != before) return false;
    Install(std::move(content));
    return true;
}
