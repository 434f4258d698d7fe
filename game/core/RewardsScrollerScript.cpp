/*
 * Sweeps a pointer over equal zones and keeps MultiValue and the one visible amount in step with
 * the zone beneath it. Update moves the pointer, SetPointer works out the zone, and MultiEvent
 * applies its multiplier when the zone changes. OnBtnGiveRewardShow clears the scrolling flag,
 * which stops both the movement and any later change of multiplier.
 */
#include "game/core/RewardsScrollerScript.h"

#include <cmath>
#include <string>

#include "common/UiUtil.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

void RewardsScrollerScript::Start() {
    if (GameManager* gm = GameManager::instance.get()) TotalValue = gm->TotalEarning;
    X2_Value = TotalValue * 2;
    X3_Value = TotalValue * 3;
    X4_Value = TotalValue * 4;
    X5_Value = TotalValue * 5;
    const int values[] = {X2_Value, X3_Value, X4_Value, X5_Value};
    for (int k = 2; k <= 5; ++k) {
        UiUtil::SetText(TextFor(k), std::to_string(values[k - 2]));
        // All four amounts are hidden before SetPointer runs below, because that call shows the
        // one for the leftmost zone.
        UiUtil::Show(TextFor(k), false);
    }
    pointerX_ = -ScrollerWidth * 0.5f;
    SetPointer(pointerX_);
}

void RewardsScrollerScript::Update() {
    if (!scrolling_ || ScrollerAnimator) return;
    const float half = ScrollerWidth * 0.5f;
    // Unscaled time keeps the pointer moving while the game's time scale is zero.
    float x = pointerX_ + direction_ * ScrollerSpeed * engine::Time::unscaledDeltaTime;
    if (x >= half) {
        x = half;
        direction_ = -1.0f;
    } else if (x <= -half) {
        x = -half;
        direction_ = 1.0f;
    }
    SetPointer(x);
}

void RewardsScrollerScript::SetPointer(float x) {
    pointerX_ = x;
    if (ScrollerPointer) {
        engine::Vector2 p = ScrollerPointer->anchoredPosition();
        ScrollerPointer->SetAnchoredPosition(engine::Vector2(x, p.y));
    }
    if (ScrollerZones.empty() || ScrollerWidth <= 0.0f) return;
    const int n = static_cast<int>(ScrollerZones.size());
    // With width 480 and 7 zones, x = 0 gives 0.5 * 7 = 3.5, so zone 3, a multiplier of 5 in the
    // default list. The right edge, x = 240, gives 7, one past the end, and is pulled back to 6
    // below.
    int zone = static_cast<int>(std::floor((x / ScrollerWidth + 0.5f) * static_cast<float>(n)));
    zone = zone < 0 ? 0 : (zone >= n ? n - 1 : zone);
    if (zone == zone_) return;
    zone_ = zone;
    MultiEvent(ScrollerZones[static_cast<size_t>(zone)]);
}

engine::Text* RewardsScrollerScript::TextFor(int k) const {
    switch (k) {
        case 2:
            return MultiValueText2x.get();
        case 3:
            return MultiValueText3x.get();
        case 4:
            return MultiValueText4x.get();
        case 5:
            return MultiValueText5x.get();
        default:
            return nullptr;
    }
}

void RewardsScrollerScript::MultiEvent(int k) {
    // A frozen scroller keeps the multiplier it was stopped on.
    if (!scrolling_) return;
    MultiValue = k;
    for (int z = 2; z <= 5; ++z)
        UiUtil::Show(TextFor(z), z == k);
}

void RewardsScrollerScript::OnBtnGiveRewardShow(engine::Button* ClaimBtnUsed) {
    scrolling_ = false;
    if (ScrollerAnimator) ScrollerAnimator->speed = 0.0f;
    if (ClaimBtnUsed == nullptr) return;
    ClaimBtnUsed->interactable = false;
    if (auto* anim = ClaimBtnUsed->gameObject()->GetComponent<engine::Animator>())
        anim->SetEnabled(false);
    ClaimBtnUsed->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
}
