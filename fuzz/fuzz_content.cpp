// One authored file's bytes through every loader that reads that kind of file: maps, the
// mission list, the item files, the reward box. Each must report what is wrong, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/ItemCatalogue.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "scenes/MapFile.h"
#include "scenes/MissionsFile.h"
#include "scenes/WinRewardsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::content::ContentErrors errors;
    auto doc = engine::content::ParseJson(text, "fuzz.json", errors);
    if (!doc) return 0;
    const engine::content::JsonReader root(*doc, errors, "fuzz.json");
    (void)mapfile::ReadMap(root);
    MissionsFile missions;
    missions.Read(root);
    ItemCatalogue items;
    items.ReadWeapons(root);
    items.ReadCharacters(root);
    items.ReadProgress(root);
    WinRewardsFile rewards;
    rewards.Read(root);
    (void)errors.ToString();
    return 0;
}
