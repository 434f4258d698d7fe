/*
 * Owns the HUD's pop-up texts and agent markers, all created as children of ScreenBase. Start
 * measures the base and fills three pools of hidden texts; the MakeNew calls for damage, head
 * shots and explosions then take the next element of their pool in turn, so no object is created
 * during a fight for them. Markers are not pooled: each is instantiated on request and from then
 * on follows its point and removes itself. Calls that arrive before Start find empty pools and
 * show nothing.
 */
#include "game/core/ItemHudDisplayManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DamageTextToShow.h"
#include "game/core/HudUiScript.h"

void ItemHudDisplayManager::Awake() {
    // The first manager to wake keeps the shared handle; a later one does not replace it.
    if (instance == nullptr) instance = this;
}

// Returns the names of the unset references joined by commas, or an empty string when all eight
// are set, so one log line can report them together.
std::string ItemHudDisplayManager::MissingTemplates() const {
    std::string missing;
    auto need = [&missing](bool present, const char* name) {
        if (present) return;
        if (!missing.empty()) missing += ", ";
        missing += name;
    };
    need(static_cast<bool>(ScreenBase), "ScreenBase");
    need(static_cast<bool>(myPlayerCamera), "myPlayerCamera");
    need(static_cast<bool>(HudUi_Enemy), "HudUi_Enemy");
    need(static_cast<bool>(HudUi_Boss), "HudUi_Boss");
    need(static_cast<bool>(HudUi_Vip), "HudUi_Vip");
    need(static_cast<bool>(DamageTextPrefab), "DamageTextPrefab");
    need(static_cast<bool>(HeadShotPrefab), "HeadShotPrefab");
    need(static_cast<bool>(ExplosiveShotPrefab), "ExplosiveShotPrefab");
    return missing;
}

void ItemHudDisplayManager::Start() {
    MyHudUis.clear();
    // Only reported, not fatal: a pool or marker whose template is absent is skipped later, and
    // the rest of the HUD still works.
    if (const std::string missing = MissingTemplates(); !missing.empty())
        engine::Debug::LogError("[HUD] ", gameObject()->name, " is missing ", missing);
    // Measured before the pools are built, because the clamps are handed to each text as it is set
    // up.
    if (engine::RectTransform* base = ScreenBase.get()) {
        const engine::Rect r = base->rect();
        ScreenClampXValue = r.width;
        ScreenClampYValue = r.height;
    }
    BuildPool(DamageTextPrefab, HitDamageTextListTotal, HitDamageTextList);
    BuildPool(HeadShotPrefab, HeadShotListTotal, HeadShotList);
    BuildPool(ExplosiveShotPrefab, ExplosiveShotListTotal, ExplosiveShotList);
    HitDamageTextListIndex = HeadShotListIndex = ExplosiveShotListIndex = 0;
}

void ItemHudDisplayManager::BuildPool(const engine::Prefab& prefab, int total,
                                      std::vector<engine::Ref<DamageTextToShow>>& list) {
    list.clear();
    if (!prefab || !ScreenBase) return;
    // A negative total is taken as zero here; cast straight to size_t it would become a huge size
    // and reserve would throw.
    list.reserve(static_cast<size_t>(total > 0 ? total : 0));
    for (int i = 0; i < total; ++i) {
        engine::GameObject* go = Instantiate(prefab, ScreenBase.get());
        if (go == nullptr) continue;
        go->name.append(1, '(').append(std::to_string(i)).append(1, ')');
        auto* text = go->GetComponent<DamageTextToShow>();
        // One copy without the component means the template lacks it, so building stops instead of
        // logging the same error for each element. The list is still empty then, and UseFromPool
        // ignores it.
        if (text == nullptr) {
            engine::Debug::LogError("[HUD] template ", prefab.name(), " has no DamageTextToShow");
            Destroy(go);
            return;
        }
        text->SetUp(transform(), myPlayerCamera.get(), Clamps(), XOffest, YOffest);
        go->SetActive(false);
        list.emplace_back(text);
    }
}

void ItemHudDisplayManager::UseFromPool(std::vector<engine::Ref<DamageTextToShow>>& list,
                                        int& index, const engine::Vector3& point, int damage) {
    if (list.empty()) return;
    // Guards against an index left out of range, for instance after the list was rebuilt shorter.
    if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
    DamageTextToShow* text = list[static_cast<size_t>(index)].get();
    // Advances before the null test, so a destroyed element costs one pop-up and does not block
    // the pool. With three elements the order is 0, 1, 2, 0, which makes the oldest the one
    // reused.
    index = (index + 1) % static_cast<int>(list.size());
    // An element still showing is simply restarted at the new point.
    if (text != nullptr) text->StartTracking(point, damage);
}

void ItemHudDisplayManager::MakeNewHitDamageText(const engine::Vector3& DamageOnPoint,
                                                 int DamageToShow) {
    UseFromPool(HitDamageTextList, HitDamageTextListIndex, DamageOnPoint, DamageToShow);
}

void ItemHudDisplayManager::MakeNewHeadShot(const engine::Vector3& DamageOnPoint) {
    // This pool shows no amount, so the damage passed is a plain 0.
    UseFromPool(HeadShotList, HeadShotListIndex, DamageOnPoint, 0);
}

void ItemHudDisplayManager::MakeNewExplosiveShot(const engine::Vector3& DamageOnPoint) {
    UseFromPool(ExplosiveShotList, ExplosiveShotListIndex, DamageOnPoint, 0);
}

void ItemHudDisplayManager::MakeNewHudUiElement(HudUiTypes ShowType,
                                                engine::Transform* FollowPoint) {
    // Any type other than Vip or Boss falls back to the enemy marker.
    const engine::Prefab& prefab = ShowType == HudUiTypes::Vip    ? HudUi_Vip
                                   : ShowType == HudUiTypes::Boss ? HudUi_Boss
                                                                  : HudUi_Enemy;
    if (!prefab || !ScreenBase) return;
    engine::GameObject* go = Instantiate(prefab, ScreenBase.get());
    auto* marker = go ? go->GetComponent<HudUiScript>() : nullptr;
    if (marker == nullptr) {
        engine::Debug::LogError("[HUD] template ", prefab.name(), " has no HudUiScript");
        // The copy is already in the scene under the base, so it has to be removed or it would
        // stay there with nothing driving it.
        if (go != nullptr) Destroy(go);
        return;
    }
    marker->StartUp(FollowPoint, myPlayerCamera.get(), Clamps(), XOffest, YOffest);
    // A marker destroys itself when its point goes, without touching this list, so check an entry
    // before using it.
    MyHudUis.emplace_back(marker);
}
