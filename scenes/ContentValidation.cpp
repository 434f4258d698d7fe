/*
 * Ties content paths to the readers that check them, and offers a check that spans files.
 * Registration pairs a path or pattern with a lambda that runs one reader on a JSON root. The
 * reference check loads the whole content instead, because a reader registered here is handed only
 * the root of its own file.
 */
#include "scenes/ContentValidation.h"

#include "common/ItemCatalogue.h"
#include "engine/anim/AnimationContent.h"
#include "engine/audio/AudioContent.h"
#include "engine/content/ContentValidators.h"
#include "engine/ui/UiLayout.h"
#include "scenes/GameContent.h"
#include "scenes/MapFile.h"
#include "scenes/MissionsFile.h"
#include "scenes/WinRewardsFile.h"

using engine::content::ContentValidators;
using engine::content::JsonReader;

namespace scenes {

void RegisterContentValidators() {
    engine::RegisterUiContentValidators();
    ContentValidators::Register("maps/*.json",
                                [](const JsonReader& root) { mapfile::ReadMap(root); });
    // The object that does the reading is a temporary dropped when the lambda returns, so what it
    // parsed is not kept here.
    ContentValidators::Register("missions.json",
                                [](const JsonReader& root) { MissionsFile().Read(root); });
    ContentValidators::Register(WinRewardsFile::kPath,
                                [](const JsonReader& root) { WinRewardsFile().Read(root); });
    ContentValidators::Register("items/weapons.json",
                                [](const JsonReader& root) { ItemCatalogue().ReadWeapons(root); });
    ContentValidators::Register("items/characters.json", [](const JsonReader& root) {
        ItemCatalogue().ReadCharacters(root);
    });
    // This reader and the two audio ones are free functions, so the lambda unpacks the document,
    // its file name and the error list for them.
    ContentValidators::Register(engine::kAnimationContentPath, [](const JsonReader& root) {
        engine::ReadAnimationContent(root.json(), root.file(), root.errors());
    });
    ContentValidators::Register(engine::kAudioClipTablePath, [](const JsonReader& root) {
        engine::ReadAudioClipTable(root.json(), root.file(), root.errors());
    });
    ContentValidators::Register(engine::kAudioMixersPath, [](const JsonReader& root) {
        engine::ReadAudioMixers(root.json(), root.file(), root.errors());
    });
}

void CheckContentReferences(engine::content::ContentErrors& errors) {
    // Loading the whole content checks the shop's item names against the records and the
    // missions against the maps.
    GameContent::Load(errors);
}

}  // namespace scenes
