#pragma once

#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine
class DamageTextToShow;
class HudUiScript;

// The HUD's world-following elements: one marker per enemy, boss or VIP, made when the agent
// is set up, and the pooled pop-ups of hits (damage numbers, head-shot and explosion labels),
// all made once per mission so that shots create nothing.
class ItemHudDisplayManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<ItemHudDisplayManager> instance;

    engine::Ref<engine::Camera> myPlayerCamera;
    engine::Ref<engine::RectTransform> ScreenBase;
    engine::Vector2 XOffest;
    engine::Vector2 YOffest;
    // Templates: a HudUiScript each for the markers, a DamageTextToShow each for the pop-ups.
    engine::Prefab HudUi_Enemy;
    engine::Prefab HudUi_Boss;
    engine::Prefab HudUi_Vip;
    engine::Prefab DamageTextPrefab;
    engine::Prefab HeadShotPrefab;
    engine::Prefab ExplosiveShotPrefab;
    std::vector<engine::Ref<DamageTextToShow>> HitDamageTextList;
    int HitDamageTextListTotal = 30;
    int HitDamageTextListIndex = 0;
    std::vector<engine::Ref<DamageTextToShow>> HeadShotList;
    int HeadShotListTotal = 10;
    int HeadShotListIndex = 0;
    std::vector<engine::Ref<DamageTextToShow>> ExplosiveShotList;
    int ExplosiveShotListTotal = 10;
    int ExplosiveShotListIndex = 0;
    std::vector<engine::Ref<HudUiScript>> MyHudUis;
    float ScreenClampXValue = -1.0f;
    float ScreenClampYValue = -1.0f;

    void MakeNewHudUiElement(HudUiTypes ShowType, engine::Transform* FollowPoint);
    void MakeNewHitDamageText(const engine::Vector3& DamageOnPoint, int DamageToShow);
    void MakeNewHeadShot(const engine::Vector3& DamageOnPoint);
    void MakeNewExplosiveShot(const engine::Vector3& DamageOnPoint);

    // The names of the wired parts this manager cannot work without, comma-separated; empty
    // when everything is there. A scene that lacks one fails to load with these names.
    std::string MissingTemplates() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void BuildPool(const engine::Prefab& prefab, int total,
                   std::vector<engine::Ref<DamageTextToShow>>& list);
    static void UseFromPool(std::vector<engine::Ref<DamageTextToShow>>& list, int& index,
                            const engine::Vector3& point, int damage);
    engine::Vector2 Clamps() const { return {ScreenClampXValue, ScreenClampYValue}; }
};
