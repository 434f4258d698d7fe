/*
 * Searches a prefs store for damage and describes the first case it meets. Damage compares each
 * entry's stored type with the one KnownType gives for its key, then looks for progress kept
 * without the first-run mark. It only reads, so nothing in the store is changed.
 */
#include "game/core/StoredProgressCheck.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "common/GameDataHandler.h"
#include "common/ItemCatalogue.h"
#include "engine/storage/PrefsStore.h"
#include "game/core/GameManager.h"
#include "game/core/WinScreenRewardsScript.h"
#include "game/player/WeaponsCameraRotation.h"

namespace {

using engine::PrefType;

// Empty text is refused, so a bare category name does not pass as a numbered item key.
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The type the game reads a key with; nullopt for a key the game does not know (kept as is).
std::optional<PrefType> KnownType(std::string_view key) {
    for (const std::string& k : {GameDataHandler::ini_system_values, GameDataHandler::GoldValue,
                                 GameDataHandler::GoldProValue, GameDataHandler::HealthKitValue,
                                 GameDataHandler::LevelNumber})
        if (key == k) return PrefType::Int;
    for (std::string_view k : {std::string_view(WeaponsCameraRotation::kCheckKey),
                               std::string_view(WinScreenRewardsScript::kRewardsListValueKey),
                               std::string_view(GameManager::kHardTargetFreeUsedKey)})
        if (key == k) return PrefType::Int;
    for (std::string_view k : {std::string_view(WeaponsCameraRotation::kPistolKey),
                               std::string_view(WeaponsCameraRotation::kSniperKey),
                               std::string_view(WinScreenRewardsScript::kFillUpValueKey)})
        if (key == k) return PrefType::Float;
    // Item keys are a category name followed by a number or by the selection suffix. For a
    // category "Pistols", the rest of "Pistols3" passes AllDigits and that of "Pistols3x" does
    // not. A failed match goes on to the next category instead of giving up.
    for (const char* category : ItemCatalogue::kCategoryNames) {
        const std::string_view name(category);
        if (!key.starts_with(name)) continue;
        const std::string_view rest = key.substr(name.size());
        if (rest == GameDataHandler::SelectedShopData || AllDigits(rest)) return PrefType::Int;
    }
    return std::nullopt;
}

}  // namespace

std::string StoredProgressCheck::Damage(const engine::PrefsStore& store) {
    const std::vector<engine::PrefsEntry> entries = store.Entries();
    // Types are compared first: a mark stored with the wrong type would read as 0 below and be
    // reported as missing rather than mistyped.
    for (const engine::PrefsEntry& e : entries) {
        const std::optional<PrefType> known = KnownType(e.key);
        if (known && *known != e.type)
            return "damaged entry \"" + e.key + "\": stored as " + engine::PrefTypeName(e.type) +
                   " (" + e.ValueText() + "), the game keeps it as " +
                   engine::PrefTypeName(*known) + "; reading it would lose the value";
    }
    // Without the first-run mark the game writes starting values over whatever is stored.
    if (store.GetInt(GameDataHandler::ini_system_values, 0) == 0) {
        // Presence alone counts as progress, even with a stored value of 0. The level is tested
        // first, so it is the key named when several exist.
        for (const std::string& k :
             {GameDataHandler::LevelNumber, GameDataHandler::GoldValue,
              GameDataHandler::GoldProValue, GameDataHandler::HealthKitValue})
            if (store.HasKey(k))
                return "the first-run mark \"" + GameDataHandler::ini_system_values +
                       "\" is missing while the store holds progress (\"" + k + "\" " +
                       std::to_string(store.GetInt(k)) + "); starting over would overwrite it";
    }
    return {};
}
