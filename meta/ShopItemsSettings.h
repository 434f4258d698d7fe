#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

class BtnShopDataSet;

// One shop category: its buttons in item order (a button's position is its item index), the
// button being viewed and the equipped item.
struct ShopItemsSettings {
    std::string nameOfItem;  // "Characters", "Pistols", "Snipers": also the stem of its keys
    std::vector<engine::Ref<BtnShopDataSet>> ShopBtns;
    engine::Ref<BtnShopDataSet> SelectedShopBtns;
    int SelectedItemInUseIndex = 0;
    bool IsInHasActiveTry = false;  // kept for the scene data; nothing reads it
};
