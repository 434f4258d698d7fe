#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// The showcase models of the main menu, by item index: one of each kind is shown at a time.
class MainMenuPlayerItemSelector : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> AllShopCharacters;
    std::vector<engine::Ref<engine::GameObject>> AllShopPistols;
    std::vector<engine::Ref<engine::GameObject>> AllShopSnipers;
    int SelectedCharacterIndex = 0;
    int SelectedPistolIndex = 0;
    int SelectedSniperIndex = 0;

    void SelectCharacterById(int index);
    void SelectPistolById(int index);
    void SelectSniperById(int index);

protected:
    // Each kind starts on the equipped item.
    void Start() override;

private:
    static void ShowOnly(std::vector<engine::Ref<engine::GameObject>>& models, int index);
};
