#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class ShopInfoHolder;

// The shop's widgets. Every action button exists once per screen (weapons, agents), so every
// operation applies to the whole array.
struct ShopUiRefrences {
    std::vector<engine::Ref<engine::Button>> BtnBuy;
    std::vector<engine::Ref<engine::Button>> BtnEquip;
    std::vector<engine::Ref<engine::Button>> BtnUpgrade;
    std::vector<engine::Ref<engine::Button>> BtnUpgradeFree;
    std::vector<engine::Ref<engine::Button>> BtnMaxedOut;
    std::vector<engine::Ref<engine::Text>> BtnBuyText;
    std::vector<engine::Ref<engine::Text>> BtnUpgradeText;

    engine::Ref<engine::Button> PistolPanalButton;
    engine::Ref<engine::Button> SniperPanalButton;
    // The captions a panel button shows while its panel is open (active) or closed.
    engine::Ref<engine::GameObject> PistolPanalButtonActiveText;
    engine::Ref<engine::GameObject> PistolPanalButtonDeactiveText;
    engine::Ref<engine::GameObject> SniperPanalButtonActiveText;
    engine::Ref<engine::GameObject> SniperPanalButtonDeactiveText;
    engine::Ref<engine::GameObject> PistolPanal;
    engine::Ref<engine::GameObject> PistolShowObjectsBase;
    engine::Ref<engine::GameObject> SniperPanal;
    engine::Ref<engine::GameObject> SnipersShowObjectsBase;

    // Item lists: content rectangle, its scroll view and the horizontal snap offset (pixels).
    engine::Ref<engine::RectTransform> CharactercontentPanel;
    engine::Ref<engine::ScrollRect> CharacterscrollRect;
    float Characteranchorpos_offset = 0.0f;
    engine::Ref<engine::RectTransform> PistolcontentPanel;
    engine::Ref<engine::ScrollRect> PistolscrollRect;
    float Pistolanchorpos_offset = 0.0f;
    engine::Ref<engine::RectTransform> SnipercontentPanel;
    engine::Ref<engine::ScrollRect> SniperscrollRect;
    float Sniperanchorpos_offset = 0.0f;

    std::vector<engine::Ref<engine::Text>> ItemNameText;
    engine::Ref<ShopInfoHolder> Info1;
    engine::Ref<ShopInfoHolder> Info2;
    engine::Ref<ShopInfoHolder> Info3;

    // The message pop-up.
    engine::Ref<engine::GameObject> TextShowBaseObject;
    engine::Ref<engine::Text> TextShowText;
    std::string TextShowString;
};
