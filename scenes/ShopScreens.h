#pragma once

class ShopMenuHandler;

namespace engine {
class GameObject;
}

namespace scenes {

// Builds the shop into the main menu: the weapons screen's content (ui/shop_weapons.json) under
// `weaponScreen`, the agents screen's (ui/shop_agents.json) under `agentsScreen`, one item
// button (ui/shop_item.json) per catalogue item, the message pop-up (ui/shop.json) under
// `menuRoot`, and the two 3D showcases. A screen object that is null is made here, hidden,
// under `menuRoot`. Lookups that fail fail the scene's load.
ShopMenuHandler* BuildShopScreens(engine::GameObject* menuRoot, engine::GameObject* weaponScreen,
                                  engine::GameObject* agentsScreen);

}  // namespace scenes
