#pragma once

#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "meta/ChestAndKeyInfo.h"

// A reward table of the chest room: eight currency prizes revealed in order, then the best item.
class ChestAndKeyScriptable {
public:
    static constexpr int kPrizes = 8;

    std::string name;  // the table's name in its content file, for messages
    std::vector<ChestAndKeyInfo> Items;
    std::string BestItemImage;  // sprite name
    ShopItemTypes BestItemType = ShopItemTypes::Character;
    int BestItemIndex = 0;  // index in its shop list

    // Out of range reads as an empty gold prize: content check rejects short tables, so this
    // only guards a table built by hand.
    ChestAndKeyType GetIndexType(int Index) const;
    int GetIndexAmmount(int Index) const;
};
