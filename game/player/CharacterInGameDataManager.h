#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"

namespace engine {
class GameObject;
}
class CharacterInGameData;

// Picks the equipped character, pistol and sniper from the progress store, arms the chosen model
// and hands it to the player controller.
class CharacterInGameDataManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<CharacterInGameDataManager> instance;

    std::vector<engine::Ref<CharacterInGameData>> AllCharacters;  // by character index
    int SelectedCharacterIndex = 0;
    engine::Ref<engine::GameObject> PistolShowIcon;
    engine::Ref<engine::GameObject> SniperShowIcon;
    std::vector<engine::Prefab> PistolPrefabs;  // by item index
    std::vector<engine::Prefab> RiflesPrefabs;
    int SelectedPistolPrefabIndex = 0;
    int SelectedRiflesPrefabIndex = 0;

    void TestChangeWeapon();
    int RetriveSelectedDataOf(const std::string& category) const;
    CharacterInGameData* SelectedCharacter() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void UpdateIcons();
    engine::Coroutine MakePoolWhenControllerExists();
};
