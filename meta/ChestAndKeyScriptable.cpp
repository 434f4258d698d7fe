/*
 * Bounds-checked reads of a reward table: the index is tested while still signed, so a negative
 * one returns early instead of becoming a huge size_t.
 */
#include "meta/ChestAndKeyScriptable.h"

ChestAndKeyType ChestAndKeyScriptable::GetIndexType(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(Items.size())) return ChestAndKeyType::Gold;
    return Items[static_cast<size_t>(Index)].ItemType;
}

int ChestAndKeyScriptable::GetIndexAmmount(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(Items.size())) return 0;
    return Items[static_cast<size_t>(Index)].ItemAmount;
}
