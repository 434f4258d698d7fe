/*
 * Switches the listed objects along with the component's enabled state, and once they show asks
 * the shop for the matching view, skipping that request while no instance exists.
 */
#include "meta/ShopScreenHelper.h"

#include "common/UiUtil.h"
#include "engine/core/GameObject.h"
#include "meta/ShopMenuHandler.h"

void ShopScreenHelper::OnEnable() {
    for (auto& go : ToShowItemsBase)
        UiUtil::Show(go, true);
    if (ShopMenuHandler* shop = ShopMenuHandler::instance.get()) {
        if (IsWeaponsScreen)
            shop->ShowingWeaponsScreen();
        else
            shop->ShowingCharacterScreen();
    }
}

void ShopScreenHelper::OnDisable() {
    for (auto& go : ToShowItemsBase)
        UiUtil::Show(go, false);
}
