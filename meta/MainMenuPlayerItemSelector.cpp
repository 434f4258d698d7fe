/*
 * Shows the stored choice of each kind at Start and swaps models when another is picked. Each
 * select method records the index and hands its own list to ShowOnly, which hides the whole list
 * before showing one, so no earlier model stays visible.
 */
#include "meta/MainMenuPlayerItemSelector.h"

#include "common/GameDataHandler.h"
#include "common/ItemCatalogue.h"
#include "common/UiUtil.h"
#include "engine/core/GameObject.h"

void MainMenuPlayerItemSelector::Start() {
    GameDataHandler* store = GameDataHandler::instance.get();
    auto selected = [store](ShopItemTypes t) {
        // The enum value picks the category name, so the two orders must agree; without a store
        // each kind falls back to index 0.
        return store ? store->GetSelectedItemDataOf(
                           ItemCatalogue::kCategoryNames[static_cast<int>(t)])
                     : 0;
    };
    SelectCharacterById(selected(ShopItemTypes::Character));
    SelectPistolById(selected(ShopItemTypes::Pistol));
    SelectSniperById(selected(ShopItemTypes::Sniper));
}

void MainMenuPlayerItemSelector::ShowOnly(std::vector<engine::Ref<engine::GameObject>>& models,
                                          int index) {
    for (auto& m : models)
        UiUtil::Show(m, false);
    // A stored index the showcase has no model for shows nothing rather than a wrong item.
    if (index >= 0 && index < static_cast<int>(models.size()))
        UiUtil::Show(models[static_cast<size_t>(index)], true);
}

void MainMenuPlayerItemSelector::SelectCharacterById(int index) {
    // The index is kept even when no model has it.
    SelectedCharacterIndex = index;
    ShowOnly(AllShopCharacters, index);
}

void MainMenuPlayerItemSelector::SelectPistolById(int index) {
    SelectedPistolIndex = index;
    ShowOnly(AllShopPistols, index);
}

void MainMenuPlayerItemSelector::SelectSniperById(int index) {
    SelectedSniperIndex = index;
    ShowOnly(AllShopSnipers, index);
}
