#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SafeAreaScript.h"
#include "meta/MenuManager.h"
#include "meta/MissionScreenHandler.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"
#include "scenes/ShopScreens.h"

namespace scenes {

void BuildMainMenu(engine::Scene&) {
    using engine::GameObject;
    GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    SceneLayout ui = SceneLayout::Load("ui/main_menu.json");
    auto* mission = GameObject::Create("MissionScreen")->AddComponent<MissionScreenHandler>();
    if (ui.root() != nullptr) {
        ui.root()->AddComponent<SafeAreaScript>();
        mission->MainMenu_MainCanvas = ui.root()->transform()->root()->gameObject();
        mission->BtnPlay = ui.Find<engine::Button>("MissionScreen/BtnPlay");
        mission->MissionNumber = ui.Find<engine::Text>("MissionScreen/MissionNumber");
        BuildShopScreens(ui.root(), ui.OptionalGameObject("WeaponScreen"),
                         ui.OptionalGameObject("AgentsScreen"));
    }
}

}  // namespace scenes
