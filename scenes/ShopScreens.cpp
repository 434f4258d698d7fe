/*
 * Builds the shop inside the menu: a handler object with its item selector and stat bars, two
 * showcase stages with a model per catalogue item, the weapons and agents screens, a message layer
 * and the item buttons. Widgets are looked up in layout files and stored in the handler's
 * reference struct, and a failed lookup is passed on to the scene's load. Order matters: the bars
 * and stages exist before the screens are wired to them, and the item buttons come last because
 * their parent lists are found while the screens are wired.
 */
#include "scenes/ShopScreens.h"

#include <string>
#include <vector>

#include "common/ItemCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "meta/BtnShopDataSet.h"
#include "meta/CameraRotate.h"
#include "meta/MainMenuPlayerItemSelector.h"
#include "meta/ShopInfoHolder.h"
#include "meta/ShopMenuHandler.h"
#include "meta/ShopScreenHelper.h"
#include "meta/WeaponRotate_blocker_script.h"
#include "scenes/GameContent.h"
#include "scenes/SceneWiring.h"
#include "scenes/SettingsScreens.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// A layout built under a widget of the menu; its failed lookups fail the scene's load.
class ShopLayout {
public:
    // The layout's widgets are created under `parent`. They must outlive this object, since the
    // shop keeps pointers to them after the wrapper has gone out of scope.
    ShopLayout(const std::string& file, engine::RectTransform* parent)
        : layout_(engine::UiLayout::Load(file, parent)) {}
    // Failures are handed over only when the wrapper dies, so all lookups have to go through it
    // before its scope ends. An early return still reports them.
    ~ShopLayout() { SceneWiring::Fail(layout_.errors()); }
    // A copy would report the same failures a second time from its own destructor.
    ShopLayout(const ShopLayout&) = delete;
    ShopLayout& operator=(const ShopLayout&) = delete;

    GameObject* root() const { return layout_.root(); }
    GameObject* go(const std::string& path) { return layout_.FindGameObject(path); }
    template <class T>
    T* get(const std::string& path) {
        return layout_.Find<T>(path);
    }

private:
    engine::UiLayout layout_;
};

// The cast is unchecked: it relies on the object having been made with a RectTransform, as layout
// widgets and the screens from ScreenOrNew are. Null passes through, so a failed lookup can be
// given straight to it.
engine::RectTransform* RectOf(GameObject* go) {
    return go ? static_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

// A screen supplied by the caller is used untouched, including whether it is active. Otherwise an
// empty one is made under `menuRoot`, stretched over it and left hidden. `menuRoot` must not be
// null; BuildShopScreens checks that first.
GameObject* ScreenOrNew(GameObject* given, const char* name, GameObject* menuRoot) {
    if (given != nullptr) return given;
    GameObject* screen = GameObject::Create<engine::RectTransform>(name, menuRoot->transform());
    RectOf(screen)->Stretch();
    screen->SetActive(false);
    return screen;
}

// The dimensions go to the renderer and not to the transform's scale, so children of a shape are
// not stretched by them. The agent's pistol depends on this: its parent body is 0.6 by 1.8 by 0.6,
// yet the pistol keeps its own proportions.
GameObject* Shape(const char* name, GameObject* parent, engine::PrimitiveType type, Vector3 size,
                  Vector3 localPos, Color color) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(localPos);
    auto* r = go->AddComponent<engine::MeshRenderer>(type);
    r->size = size;
    r->material.color = color;
    return go;
}

// An index without a record gives an empty name, so callers can pass the result on without
// checking the record themselves.
std::string WeaponName(const ItemCatalogue& items, ShopItemTypes type, int index) {
    auto record = items.WeaponAt(type, index);
    return record ? record->WeaponName : std::string();
}

// The showcase's models: the item's own model where the content has one, else primitive
// shapes, longer and darker the higher the tier.
GameObject* WeaponModel(GameObject* parent, bool sniper, int tier, const std::string& itemName) {
    const std::string name = (sniper ? "Sniper" : "Pistol") + std::to_string(tier);
    GameObject* model = GameObject::Create(name, parent->transform());
    // Each tier darkens the body by 0.08, with blue kept 0.05 above red and green: tier 0 has
    // shade 0.55 and tier 3 has 0.31.
    const float shade = 0.55f - 0.08f * static_cast<float>(tier);
    const Color body(shade, shade, shade + 0.05f, 1.0f);
    // Tier 3 gives a sniper 1.4 + 0.45 = 1.85 long and a pistol 0.5 + 0.18 = 0.68 long.
    const float length =
        sniper ? 1.4f + 0.15f * static_cast<float>(tier) : 0.5f + 0.06f * static_cast<float>(tier);
    if (engine::ModelTable::Default().Has(itemName)) {
        // The pistol is scaled up to fill the stage as the long guns do; each shows its side
        // to the camera first and is centred on the pivot the camera orbits.
        const float scale = sniper ? 1.5f : 4.0f;
        // The gun is a child of `model`, so its scale, turn and offset stay on the child while
        // `model` keeps an identity placement on the pivot.
        GameObject* gun = Shape("Gun", model, engine::PrimitiveType::Cube,
                                Vector3(0.1f, 0.12f, length), Vector3::zero, body);
        gun->transform()->SetLocalScale(Vector3::one * scale);
        gun->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
        // The offset grows with the scale because it has to shift the enlarged model: -0.25 * 1.5
        // = -0.375 for a sniper and -0.06 * 4 = -0.24 for a pistol. It replaces the zero position
        // given to Shape.
        gun->transform()->SetLocalPosition(
            Vector3(sniper ? -0.25f * scale : -0.06f * scale, 0.1f, 0));
        gun->GetComponent<engine::MeshRenderer>()->model = itemName;
        // Models start hidden on both paths out of this function; otherwise all tiers would stand
        // inside one another on the same pivot.
        model->SetActive(false);
        return model;
    }
    Shape("Barrel", model, engine::PrimitiveType::Cube, Vector3(0.1f, 0.12f, length),
          Vector3(0, 0.08f, 0), body);
    // The grip sits behind the middle by 0.3 of the length, so it moves back as the barrel grows:
    // -0.42 for a tier 0 sniper and -0.15 for a tier 0 pistol.
    Shape("Grip", model, engine::PrimitiveType::Cube, Vector3(0.1f, 0.3f, 0.14f),
          Vector3(0, -0.1f, -length * 0.3f), Color(0.2f, 0.15f, 0.1f, 1.0f));
    if (sniper)
        Shape("Scope", model, engine::PrimitiveType::Cylinder, Vector3(0.08f, 0.2f, 0.08f),
              Vector3(0, 0.22f, 0), Color(0.1f, 0.1f, 0.1f, 1.0f));
    model->SetActive(false);
    return model;
}

GameObject* CharacterModel(GameObject* parent, int index, const std::string& itemName,
                           const std::string& pistolName) {
    // Five looks are shared by index modulo 5, so the character at index 5 has the colours of
    // index 0. The divisor must match the size of this array.
    static const Color looks[] = {Color(0.2f, 0.25f, 0.3f), Color(0.3f, 0.28f, 0.2f),
                                  Color(0.12f, 0.12f, 0.12f), Color(0.25f, 0.12f, 0.3f),
                                  Color(0.35f, 0.3f, 0.3f)};
    GameObject* model =
        GameObject::Create("Character" + std::to_string(index), parent->transform());
    if (engine::ModelTable::Default().Has(itemName)) {
        // With a model of its own the character is one body, and the pistol can be added. The
        // fallback below is a capsule and a sphere and carries no pistol.
        GameObject* body = Shape("Body", model, engine::PrimitiveType::Capsule,
                                 Vector3(0.6f, 1.8f, 0.6f), Vector3::zero, looks[index % 5]);
        body->GetComponent<engine::MeshRenderer>()->model = itemName;
        // The showcase camera stands on the negative z side of the pivot, so half a turn points
        // the body's forward axis towards it.
        body->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
        body->transform()->SetLocalPosition(Vector3(0, -0.2f, 0));  // centred in the frame
        // The agent shows off the first pistol in its right hand, where the agents' models
        // put it: the player's rig's rest hand, 0.05 m above and 0.25 m beside and 0.3 m
        // ahead of its spine 1.25 m up.
        if (engine::ModelTable::Default().Has(pistolName)) {
            // The pistol is a child of the body and shares its half turn and its 0.2 drop. Its
            // local (0.25, 1.3, 0.3) therefore ends up at (-0.25, 1.1, -0.3) under `model`, on the
            // side nearer the camera.
            GameObject* gun =
                Shape("Pistol", body, engine::PrimitiveType::Cube, Vector3(0.04f, 0.1f, 0.2f),
                      Vector3(0.25f, 1.3f, 0.3f), Color(0.2f, 0.2f, 0.2f, 1.0f));
            gun->GetComponent<engine::MeshRenderer>()->model = pistolName;
        }
        model->SetActive(false);
        return model;
    }
    Shape("Body", model, engine::PrimitiveType::Capsule, Vector3(0.6f, 1.8f, 0.6f),
          Vector3(0, 0.9f, 0), looks[index % 5]);
    Shape("Head", model, engine::PrimitiveType::Sphere, Vector3(0.35f, 0.35f, 0.35f),
          Vector3(0, 1.95f, 0), Color(0.85f, 0.7f, 0.55f, 1.0f));
    model->SetActive(false);
    return model;
}

// A stage far below the menu's world: a pivot, its models and an orbit camera looking at it.
struct Stage {
    GameObject* root = nullptr;
    GameObject* pivot = nullptr;
    CameraRotate* camera = nullptr;
    GameObject* effect = nullptr;
};

// The camera sits `distance` behind the pivot and `height` above it, and aims at half that height.
// For the weapons stage at y -500 with height 0.4, that is a camera at y -499.6 and z -2.6 looking
// at y -499.8. The two stages are 40 apart in x, which keeps their models from overlapping.
Stage BuildStage(const char* name, Vector3 at, float distance, float height) {
    Stage s;
    s.root = GameObject::Create(name);
    s.root->transform()->SetPosition(at);
    s.pivot = GameObject::Create("Pivot", s.root->transform());
    GameObject* cam = GameObject::Create("ShowcaseCamera", s.root->transform());
    cam->transform()->SetLocalPosition(Vector3(0, height, -distance));
    // The aim is computed from world positions, so the root must already be at `at` and the camera
    // at its local position. Moving either one afterwards would leave the camera pointing
    // elsewhere.
    cam->transform()->SetRotation(engine::Quaternion::LookRotation(
        at + Vector3(0, height * 0.5f, 0) - cam->transform()->position()));
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->depth = 1.0f;
    s.camera = cam->AddComponent<CameraRotate>();
    // The orbit camera is given the pivot, not a single model, so one camera serves whichever
    // model under it is showing.
    s.camera->vehicleRoot = s.pivot->transform();
    // The effect is centred on the point the camera aims at. It hangs from the root and not from
    // the pivot, which keeps it apart from the models.
    s.effect =
        Shape("UpgradeEffect", s.root, engine::PrimitiveType::Sphere, Vector3(1.6f, 1.6f, 1.6f),
              Vector3(0, height * 0.5f, 0), Color(1.0f, 0.9f, 0.3f, 0.35f));
    s.effect->SetActive(false);
    s.root->SetActive(false);  // shown with its screen
    return s;
}

// Called once per screen for the same bar, weapons first and agents second, so index 0 in these
// three lists belongs to the weapons screen and index 1 to the agents screen. An entry is added
// even when the lookup found nothing, which keeps the three lists the same length.
void WireBar(ShopInfoHolder* bar, ShopLayout& ui, const std::string& path) {
    bar->InfoText.emplace_back(ui.get<engine::Text>(path + "/Value"));
    bar->InfoFillerImage.emplace_back(ui.get<engine::Image>(path + "/Fill"));
    bar->UpgradeInfoFillerImage.emplace_back(ui.get<engine::Image>(path + "/UpgradeFill"));
}

// Appends one entry to each list per screen, in the same order as WireBar, so a given index means
// the same screen in the button, price and name lists. A new action button needs its own list
// filled here in the same way.
void WireActions(ShopUiRefrences& r, ShopLayout& ui) {
    r.BtnBuy.emplace_back(ui.get<engine::Button>("Actions/BtnBuy"));
    r.BtnEquip.emplace_back(ui.get<engine::Button>("Actions/BtnEquip"));
    r.BtnUpgrade.emplace_back(ui.get<engine::Button>("Actions/BtnUpgrade"));
    r.BtnUpgradeFree.emplace_back(ui.get<engine::Button>("Actions/BtnUpgradeFree"));
    r.BtnMaxedOut.emplace_back(ui.get<engine::Button>("Actions/BtnMaxedOut"));
    // `back()` is the button just appended for this screen. Going through the lists from the start
    // would add a second sound to the first screen's buttons when the second screen is wired.
    WireClickSound(r.BtnBuy.back().get(), ClickType::ShopBuy_Video);
    WireClickSound(r.BtnEquip.back().get(), ClickType::ShopEquip);
    WireClickSound(r.BtnUpgrade.back().get(), ClickType::ShopBuy_Video);
    WireClickSound(r.BtnUpgradeFree.back().get(), ClickType::ShopBuy_Video);
    r.BtnBuyText.emplace_back(ui.get<engine::Text>("Actions/BtnBuy/Price"));
    r.BtnUpgradeText.emplace_back(ui.get<engine::Text>("Actions/BtnUpgrade/Price"));
    r.ItemNameText.emplace_back(ui.get<engine::Text>("ItemName"));
}

// One button per item of the category, in item order, in the list's content.
void BuildItemButtons(ShopItemsSettings& settings, ShopItemTypes type, engine::RectTransform* list,
                      const ItemCatalogue* items) {
    // The list is null when its screen's layout did not load, and the catalogue is null when there
    // is no content. Both cases have already been recorded as failures, so the category just gets
    // no buttons.
    if (list == nullptr || items == nullptr) return;
    const char* stem = type == ShopItemTypes::Character ? "Character"
                       : type == ShopItemTypes::Pistol  ? "Pistol"
                                                        : "Sniper";
    for (int i = 0; i < items->CategorySize(type); ++i) {
        // The template is loaded afresh for each item, and the wrapper lives for one pass of the
        // loop, so each item's failed lookups are reported before the next item is built.
        ShopLayout ui("ui/shop_item.json", list);
        GameObject* root = ui.root();
        // All items use the same template, so one that did not load ends the whole list instead of
        // failing again for each remaining item. The wrapper still reports it on the way out.
        if (root == nullptr) return;
        auto* btn = root->AddComponent<BtnShopDataSet>();
        // Characters and weapons come from different catalogue calls. Where no record is found,
        // the button keeps its unset data but is still added, so later buttons keep their index.
        if (type == ShopItemTypes::Character) {
            if (auto rec = items->CharacterAt(i)) btn->ItemDataInfo = rec;
        } else if (auto rec = items->WeaponAt(type, i)) {
            btn->ItemDataInfo = rec;
        }
        btn->BtnType = type;
        // The id is the item's index in its category. The showcase models are made by loops over
        // the same range, so pistol button 2 goes with AllShopPistols[2].
        btn->BtnId = i;
        WireClickSound(root->GetComponent<engine::Button>(), ClickType::ShopSelect);
        btn->ItemNameText = ui.get<engine::Text>("ItemName");
        btn->ItemBuyText = ui.get<engine::Text>("Locked/BuyPrice");
        btn->ItemLevelUnlockText = ui.get<engine::Text>("LevelLock/LevelLeft");
        btn->ItemLevelUpgradeText = ui.get<engine::Text>("Unlocked/UpgradeLevel");
        btn->BtnBaseImage = root->GetComponent<engine::Image>();
        btn->SelectedBase = ui.go("SelectedBase");
        btn->NotSelectedBase = ui.go("NotSelectedBase");
        btn->BtnShowImages.emplace_back(ui.get<engine::Image>("Picture"));
        GameObject* grey = ui.go("Locked/PictureGrey");
        // The greyed picture is registered for characters only. For weapons the widget is switched
        // off, and their BtnShowImagesGrey list stays empty.
        if (type == ShopItemTypes::Character) {
            if (grey) btn->BtnShowImagesGrey.emplace_back(grey->GetComponent<engine::Image>());
        } else if (grey) {
            grey->SetActive(false);  // weapons have no greyed picture
        }
        // The template carries one coin widget for all categories, so the sprite is chosen here:
        // "coin_pro" for characters and "coin" for both weapon types.
        if (auto* coin = ui.get<engine::Image>("Locked/Coin"))
            coin->sprite = engine::SpriteTable::Default().Find(
                type == ShopItemTypes::Character ? "coin_pro" : "coin");
        btn->BtnLevelLockImageBase = ui.go("LevelLock");
        btn->BtnLockedImageBase = ui.go("Locked");
        btn->BtnUnlockedImageBase = ui.go("Unlocked");
        root->name = stem + std::to_string(i);  // after the lookups: paths name the template
        settings.ShopBtns.emplace_back(btn);
    }
}

}  // namespace

// Either screen may be null, in which case a hidden one is made. Returns null, with nothing built,
// only when `menuRoot` is null. In other cases the handler is returned even if lookups failed,
// since those are reported through SceneWiring and not through the result.
ShopMenuHandler* BuildShopScreens(GameObject* menuRoot, GameObject* weaponScreen,
                                  GameObject* agentsScreen) {
    if (menuRoot == nullptr) return nullptr;
    const GameContent* content = GameContent::Current();
    // Without content the screens are still built, so their own layout failures are reported in
    // the same load as the missing content.
    const ItemCatalogue* items = content ? &content->items : nullptr;
    weaponScreen = ScreenOrNew(weaponScreen, "WeaponScreen", menuRoot);
    agentsScreen = ScreenOrNew(agentsScreen, "AgentsScreen", menuRoot);

    GameObject* handlerObject = GameObject::Create("ShopMenuHandler");
    auto* shop = handlerObject->AddComponent<ShopMenuHandler>();
    auto* selector = handlerObject->AddComponent<MainMenuPlayerItemSelector>();
    shop->mainMenuPlayerItemSelector = selector;
    ShopUiRefrences& r = shop->ShopUiRefrence;
    // The bars live outside both screens so that they ease on whichever screen is open.
    ShopInfoHolder* bars[3];
    // One set of three bars serves both screens. WireBar later gives each bar the widgets of the
    // weapons screen and then those of the agents screen.
    for (int i = 0; i < 3; ++i) {
        bars[i] = GameObject::Create("ShopInfo" + std::to_string(i + 1), handlerObject->transform())
                      ->AddComponent<ShopInfoHolder>();
    }
    r.Info1 = bars[0];
    r.Info2 = bars[1];
    r.Info3 = bars[2];

    // Showcases.
    Stage weapons = BuildStage("WeaponShowcase", Vector3(0, -500, 0), 2.6f, 0.4f);
    Stage agents = BuildStage("CharacterShowcase", Vector3(40, -500, 0), 4.0f, 1.4f);
    GameObject* pistols = GameObject::Create("PistolShowObjectsBase", weapons.pivot->transform());
    GameObject* snipers = GameObject::Create("SnipersShowObjectsBase", weapons.pivot->transform());
    GameObject* characters = GameObject::Create("Characters", agents.pivot->transform());
    // The models are added in catalogue order without skipping any, so a position in these lists
    // equals the item's index in its category. Dropping an item here would shift the models after
    // it away from their buttons.
    if (items != nullptr) {
        for (int i = 0; i < items->CategorySize(ShopItemTypes::Pistol); ++i)
            selector->AllShopPistols.emplace_back(
                WeaponModel(pistols, false, i, WeaponName(*items, ShopItemTypes::Pistol, i)));
        for (int i = 0; i < items->CategorySize(ShopItemTypes::Sniper); ++i)
            selector->AllShopSnipers.emplace_back(
                WeaponModel(snipers, true, i, WeaponName(*items, ShopItemTypes::Sniper, i)));
        for (int i = 0; i < items->CategorySize(ShopItemTypes::Character); ++i) {
            auto record = items->CharacterAt(i);
            selector->AllShopCharacters.emplace_back(
                CharacterModel(characters, i, record ? record->CharacterName : std::string(),
                               WeaponName(*items, ShopItemTypes::Pistol, 0)));
        }
    } else {
        SceneWiring::Fail("content", "$", "no game content loaded; the shop would have no items");
    }
    shop->WeaponShowCaseCameraRotater = weapons.camera;
    shop->CharacterShowCaseCameraRotater = agents.camera;
    shop->WeaponsUpgradesParticles = weapons.effect;
    shop->CharactersUpgradesParticles = agents.effect;
    r.PistolShowObjectsBase = pistols;
    r.SnipersShowObjectsBase = snipers;

    // What both screens share: the helper that opens them, the action buttons, the three stat
    // bars and the spin area over the showcase.
    auto WireScreen = [&](ShopLayout& ui, GameObject* root, bool weaponsScreen,
                          const auto& showcase) {
        // The helper goes on the layout's root, below the screen object, and is given the stage's
        // root. BuildStage leaves that root inactive, so the models and their camera stay off
        // until it is activated.
        auto* helper = root->AddComponent<ShopScreenHelper>();
        helper->IsWeaponsScreen = weaponsScreen;
        helper->ToShowItemsBase.emplace_back(showcase.root);
        WireActions(r, ui);
        WireBar(bars[0], ui, "StatBars/Info1");
        WireBar(bars[1], ui, "StatBars/Info2");
        WireBar(bars[2], ui, "StatBars/Info3");
        // The spin area has two uses: it links dragging to this stage's camera, and it is the
        // frame the camera draws into. If it is absent, the lookup fails the load and the camera
        // keeps its default view.
        if (auto* spin = ui.go("Showcase/SpinArea")) {
            spin->AddComponent<WeaponRotate_blocker_script>()->ConnectedCameraScript =
                showcase.camera;
            // The model turns inside the showcase's frame of the screen, on a backdrop light
            // enough for a dark gun, framed close as a shop's stage is.
            if (auto* cam =
                    showcase.camera->gameObject()->template GetComponent<engine::Camera>()) {
                cam->drawnInWidget = spin;
                cam->clearFlags = engine::CameraClearFlags::SolidColor;
                cam->backgroundColor = Color(0.36f, 0.42f, 0.5f, 1.0f);
                cam->fieldOfView = 32.0f;
            }
        }
    };

    // Weapons screen.
    {
        ShopLayout ui("ui/shop_weapons.json", RectOf(weaponScreen));
        // With no root there is nothing to look up. The block is skipped, the panel references
        // stay null, and the wrapper reports the load failure when the block closes.
        if (GameObject* root = ui.root()) {
            WireScreen(ui, root, true, weapons);
            r.PistolPanalButton = ui.get<engine::Button>("PanelButtons/PistolPanalButton");
            r.SniperPanalButton = ui.get<engine::Button>("PanelButtons/SniperPanalButton");
            // These two buttons exist on the weapons screen only, so their sounds are wired here
            // and not in WireActions.
            WireClickSound(r.PistolPanalButton.get(), ClickType::ShopPanalChanger);
            WireClickSound(r.SniperPanalButton.get(), ClickType::ShopPanalChanger);
            r.PistolPanalButtonActiveText = ui.go("PanelButtons/PistolPanalButton/ActiveText");
            r.PistolPanalButtonDeactiveText = ui.go("PanelButtons/PistolPanalButton/DeactiveText");
            r.SniperPanalButtonActiveText = ui.go("PanelButtons/SniperPanalButton/ActiveText");
            r.SniperPanalButtonDeactiveText = ui.go("PanelButtons/SniperPanalButton/DeactiveText");
            r.PistolPanal = ui.go("PistolPanal");
            r.SniperPanal = ui.go("SniperPanal");
            r.PistolscrollRect = ui.get<engine::ScrollRect>("PistolPanal/PistolList");
            r.SniperscrollRect = ui.get<engine::ScrollRect>("SniperPanal/SniperList");
            // BuildItemButtons uses this content rectangle as the parent of the pistol buttons, so
            // the path must name the part that scrolls and not the list around it.
            r.PistolcontentPanel = RectOf(ui.go("PistolPanal/PistolList/Viewport/Content"));
            r.SnipercontentPanel = RectOf(ui.go("SniperPanal/SniperList/Viewport/Content"));
            r.Pistolanchorpos_offset = -20.0f;
            r.Sniperanchorpos_offset = -20.0f;
        }
    }
    // Agents screen.
    {
        ShopLayout ui("ui/shop_agents.json", RectOf(agentsScreen));
        if (GameObject* root = ui.root()) {
            WireScreen(ui, root, false, agents);
            r.CharacterscrollRect = ui.get<engine::ScrollRect>("CharacterPanal/CharacterList");
            r.CharactercontentPanel =
                RectOf(ui.go("CharacterPanal/CharacterList/Viewport/Content"));
            r.Characteranchorpos_offset = -20.0f;
        }
    }
    // Messages, above both screens.
    {
        ShopLayout ui("ui/shop.json", RectOf(menuRoot));
        r.TextShowBaseObject = ui.go("TextShowBaseObject");
        r.TextShowText = ui.get<engine::Text>("TextShowBaseObject/TextShowText");
    }

    // The slots of ShopItemData are fixed: 0 for characters, 1 for pistols, 2 for snipers. Each
    // call pairs a slot with its type and its list, and the three have to change together or
    // buttons would appear under the wrong category.
    BuildItemButtons(shop->ShopItemData[0], ShopItemTypes::Character, r.CharactercontentPanel.get(),
                     items);
    BuildItemButtons(shop->ShopItemData[1], ShopItemTypes::Pistol, r.PistolcontentPanel.get(),
                     items);
    BuildItemButtons(shop->ShopItemData[2], ShopItemTypes::Sniper, r.SnipercontentPanel.get(),
                     items);
    return shop;
}

}  // namespace scenes
