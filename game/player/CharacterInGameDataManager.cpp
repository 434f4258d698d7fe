/*
 * Turns the stored item choices into list indexes at start, sets an index that its list cannot
 * serve back to 0, and arms the chosen character with the pistol and rifle prefabs found there.
 * The result goes two ways: the icon pair follows the character's PistolShow flag, and a coroutine
 * passes the character index on once a controller exists. Awake publishes the instance and Start
 * does the rest in that order.
 */
#include "game/player/CharacterInGameDataManager.h"

#include "common/GameDataHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/player/CharacterInGameData.h"
#include "game/player/ControllerManager.h"

void CharacterInGameDataManager::Awake() {
    instance = this;
}

int CharacterInGameDataManager::RetriveSelectedDataOf(const std::string& category) const {
    GameDataHandler* store = GameDataHandler::instance.get();
    // With no store the answer is 0, the first item, so Start goes on with an ordinary index.
    return store ? store->GetSelectedItemDataOf(category) : 0;
}

CharacterInGameData* CharacterInGameDataManager::SelectedCharacter() const {
    // The negative test must come before the cast below, which would turn -1 into a huge unsigned
    // index.
    if (SelectedCharacterIndex < 0 ||
        SelectedCharacterIndex >= static_cast<int>(AllCharacters.size()))
        return nullptr;
    return AllCharacters[static_cast<size_t>(SelectedCharacterIndex)].get();
}

void CharacterInGameDataManager::Start() {
    SelectedCharacterIndex = RetriveSelectedDataOf("Characters");
    SelectedPistolPrefabIndex = RetriveSelectedDataOf("Pistols");
    SelectedRiflesPrefabIndex = RetriveSelectedDataOf("Snipers");
    CharacterInGameData* character = SelectedCharacter();
    const bool pistolOk = SelectedPistolPrefabIndex >= 0 &&
                          SelectedPistolPrefabIndex < static_cast<int>(PistolPrefabs.size());
    const bool rifleOk = SelectedRiflesPrefabIndex >= 0 &&
                         SelectedRiflesPrefabIndex < static_cast<int>(RiflesPrefabs.size());
    if (character == nullptr || !pistolOk || !rifleOk) {
        // A stored selection beyond what this build offers must not leave the player unarmed.
        engine::Debug::LogWarning("[Character] selection ", SelectedCharacterIndex, "/",
                                  SelectedPistolPrefabIndex, "/", SelectedRiflesPrefabIndex,
                                  " not available; using the first items");
        // Each index falls back on its own: with 3 characters, a stored character 5 and a valid
        // pistol 1 become character 0 and pistol 1.
        if (character == nullptr) SelectedCharacterIndex = 0;
        if (!pistolOk) SelectedPistolPrefabIndex = 0;
        if (!rifleOk) SelectedRiflesPrefabIndex = 0;
        character = SelectedCharacter();
    }
    // Index 0 is still out of range for an empty list, so emptiness is tested again before the
    // subscripts.
    if (character != nullptr && !PistolPrefabs.empty() && !RiflesPrefabs.empty())
        character->SetupWeaponsToShow(
            PistolPrefabs[static_cast<size_t>(SelectedPistolPrefabIndex)],
            RiflesPrefabs[static_cast<size_t>(SelectedRiflesPrefabIndex)]);
    UpdateIcons();
    StartCoroutine(MakePoolWhenControllerExists());
}

engine::Coroutine CharacterInGameDataManager::MakePoolWhenControllerExists() {
    co_await engine::WaitUntil([] { return ControllerManager::instance != nullptr; });
    ControllerManager::instance->StartMakingPool(SelectedCharacterIndex);
}

void CharacterInGameDataManager::UpdateIcons() {
    CharacterInGameData* c = SelectedCharacter();
    // The icons are inverted: while the pistol is on show the sniper icon is active, and the other
    // way round. No character counts as pistol.
    const bool pistol = c == nullptr || c->PistolShow;
    if (PistolShowIcon) PistolShowIcon->SetActive(!pistol);
    if (SniperShowIcon) SniperShowIcon->SetActive(pistol);
}

void CharacterInGameDataManager::TestChangeWeapon() {
    if (CharacterInGameData* c = SelectedCharacter()) c->TestChangeWeapon();
    UpdateIcons();
}
