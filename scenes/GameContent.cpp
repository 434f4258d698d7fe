/*
 * Loads the authored files, checks them against each other and holds the one GameContent that the
 * scene builders read through Current. Load fills a private object and passes it to Install only
 * when no step added an error. Sprites, models, poses, animations and audio go straight to the
 * engine's own tables instead. The checks on missions run in the middle, once items, missions,
 * rewards and maps are in.
 */
#include "scenes/GameContent.h"

#include <filesystem>
#include <memory>

#include "engine/anim/AnimationContent.h"
#include "engine/anim/BonePoseTable.h"
#include "engine/audio/AudioContent.h"
#include "engine/content/ContentFiles.h"
#include "engine/render/ModelTable.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/UiLayout.h"

namespace {
// A static inside a function is created on first use, so it is ready even for a caller running
// during static initialisation. It starts out empty.
std::unique_ptr<GameContent>& Slot() {
    static std::unique_ptr<GameContent> content;
    return content;
}
}  // namespace

// Null until something is installed. The pointer is valid only until the next Install, so fetch it
// again rather than keeping it.
const GameContent* GameContent::Current() {
    return Slot().get();
}
// Takes ownership and destroys the content held before. Passing null leaves Current returning
// null.
void GameContent::Install(std::unique_ptr<GameContent> content) {
    Slot() = std::move(content);
}

namespace {
// Indexed by the number of a MissionStyleType, so the order here must follow that enum.
const char* const kStyleNames[] = {"Normal", "Hard", "VIP", "Boss", "BossHard"};
}  // namespace

// The style decides the banners, the lose screen and the mission-map pictures; the map decides
// who is there. A boss mission without a boss, or a VIP mission without a VIP, would play as
// something else under the wrong screens.
void GameContent::CheckStyleAgainstMap(const MissionDataSets& d, const mapfile::Map& map,
                                       const std::string& path,
                                       engine::content::ContentErrors& errors) {
    // The index is not tested here: the mission must exist in the map, which is why
    // CheckReferences compares the number with the mission count first.
    const mapfile::Mission& m = map.missions[static_cast<size_t>(d.LevelMissionNumberIs)];
    // The remainder keeps the index inside the five names; a value of 7 would read entry 2. A
    // sixth style needs a new name and a new divisor.
    const std::string style = kStyleNames[static_cast<int>(d.MissionIs) % 5];
    const std::string where =
        std::string(map.file) + " mission " + std::to_string(d.LevelMissionNumberIs);
    const bool bossStyle =
        d.MissionIs == MissionStyleType::Boss || d.MissionIs == MissionStyleType::BossHard;
    // Style and map are compared in both directions, and each mismatch is reported separately. A
    // VIP mission whose map places a boss and no VIP gives two errors, one for the boss and one
    // for the VIP.
    if (bossStyle && !m.boss)
        errors.Add("missions.json", path + ".style",
                   "a " + style + " mission needs a boss, and " + where + " has none");
    if (!bossStyle && m.boss)
        errors.Add("missions.json", path + ".style",
                   "a " + style + " mission has no boss, but " + where +
                       " places one (style Boss or BossHard)");
    const bool vipStyle = d.MissionIs == MissionStyleType::VIP;
    if (vipStyle && m.vips.points.empty())
        errors.Add("missions.json", path + ".style",
                   "a VIP mission needs a VIP, and " + where + " has none");
    if (!vipStyle && !m.vips.points.empty())
        errors.Add("missions.json", path + ".style",
                   "a " + style + " mission has no VIP, but " + where + " places " +
                       std::to_string(m.vips.points.size()) + " (style VIP)");
    // The boss is fought from a firing position; without one it would never be engaged.
    if (m.boss &&
        (m.boss->checkId < 0 || m.boss->checkId >= static_cast<int>(m.playerRoute.size())))
        errors.Add(map.file,
                   "$.missions[" + std::to_string(d.LevelMissionNumberIs) + "].boss.point.checkId",
                   "the boss needs the firing position it is fought from: checkId " +
                       std::to_string(m.boss->checkId) + " is not one of the route's " +
                       std::to_string(m.playerRoute.size()) + " points");
}

// Runs the same checks over both mission lists. The list name goes into the error path, so the
// third campaign entry is reported as "$.campaign[2]".
void GameContent::CheckReferences(engine::content::ContentErrors& errors) const {
    auto check = [&](const std::vector<MissionAsset>& list, const char* listName) {
        for (size_t i = 0; i < list.size(); ++i) {
            const MissionDataSets& d = list[i]->LevelData;
            const auto map = static_cast<size_t>(d.LevelIs);
            const std::string path = std::string("$.") + listName + "[" + std::to_string(i) + "]";
            // The order of this chain matters: the mission count is read only from a map that is
            // present, and the style is compared only once the mission is known to be in it. An
            // entry thus gets one reference error or its style errors, not both.
            if (!maps[map]) {
                errors.Add(
                    "missions.json", path + ".map",
                    std::string("unknown reference: ") + kMapFiles[map] + " is not authored");
            } else if (d.LevelMissionNumberIs >= static_cast<int>(maps[map]->missions.size())) {
                // Mission numbers count from 0, so a map with 4 missions accepts 3 and rejects 4.
                errors.Add("missions.json", path + ".missionNumber",
                           "unknown reference: " + std::string(kMapFiles[map]) + " has " +
                               std::to_string(maps[map]->missions.size()) +
                               " missions, no mission " + std::to_string(d.LevelMissionNumberIs));
            } else {
                CheckStyleAgainstMap(d, *maps[map], path, errors);
            }
        }
    };
    check(missions.campaign, "campaign");
    check(missions.repeating, "repeating");
}

// Keeps going after a failed step, so one run reports the errors of all files together.
bool GameContent::Load(engine::content::ContentErrors& errors) {
    // The caller's list may already hold errors. Only growth counts: with 2 on entry and 2 at the
    // end, the load has succeeded.
    const size_t before = errors.size();
    auto content = std::make_unique<GameContent>();
    // Sprites first: missions and layouts name them.
    engine::SpriteTable::Default().Clear();
    engine::SpriteTable::Default().LoadFile("ui/sprites.json", errors);
    // Only the table: the model files are read by the front end that draws them.
    engine::ModelTable::Default().LoadFile(engine::ModelTable::kPath, errors);
    // The hit boxes' share of the humanoids' clips, so the bodies play as they are drawn.
    engine::BonePoseTable::Default().LoadFile(
        engine::content::ContentPath(engine::BonePoseTable::kPath), errors,
        engine::BonePoseTable::kPath);
    // Items come before the two reward files, because their Resolve calls look things up in the
    // loaded catalogue. Resolve is skipped for a file that did not load.
    content->items.Load(errors);
    content->missions.Load(errors);
    if (content->winRewards.Load(errors)) content->winRewards.Resolve(content->items, errors);
    if (content->chestAndKey.Load(errors)) content->chestAndKey.Resolve(content->items, errors);
    content->engagement.Load(errors);
    for (size_t i = 0; i < 3; ++i) {
        // A map file that does not exist is no error in itself and leaves its slot empty. It
        // becomes one when a mission names that map.
        const std::filesystem::path file = engine::content::ContentPath(kMapFiles[i]);
        if (std::filesystem::exists(file))
            content->maps[i] = mapfile::LoadMap(kMapFiles[i], errors);
    }
    // Cross-checks wait for an error-free load so far. Otherwise a map that failed to read could
    // also be reported as not authored by every mission that uses it.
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
        // Without parsed JSON there is no tree to validate, and the loop moves on to the next
        // layout.
        if (json) engine::ValidateUiLayout(*json, layout, errors);
    }

    // On failure the new object is dropped and whatever was installed before stays current.
    if (errors.size() != before) return false;
    Install(std::move(content));
    return true;
}
