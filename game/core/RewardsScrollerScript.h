#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Button;
class RectTransform;
class Text;
}  // namespace engine

// The win screen's moving multiplier: a pointer sweeps back and forth over the ×2..×5 zones;
// the zone under it when the claim button is pressed is what a completed video pays.
class RewardsScrollerScript : public engine::MonoBehaviour {
public:
    int TotalValue = 100;  // the earnings it multiplies
    int MultiValue = 1;    // multiplier under the pointer; 1 before it reaches a zone
    engine::Ref<engine::Text> MultiValueText2x;
    engine::Ref<engine::Text> MultiValueText3x;
    engine::Ref<engine::Text> MultiValueText4x;
    engine::Ref<engine::Text> MultiValueText5x;
    // Drives the pointer when set; the built-in sweep below stands in when it is not.
    engine::Ref<engine::Animator> ScrollerAnimator;
    int X2_Value = 0;
    int X3_Value = 0;
    int X4_Value = 0;
    int X5_Value = 0;

    // The built-in sweep: the pointer crosses `ScrollerWidth` (local units, centred) at
    // `ScrollerSpeed` units per second of real time; `ScrollerZones` are the multipliers from
    // left to right, in equal widths.
    engine::Ref<engine::RectTransform> ScrollerPointer;
    float ScrollerWidth = 480.0f;
    float ScrollerSpeed = 600.0f;
    std::vector<int> ScrollerZones = {2, 3, 4, 5, 4, 3, 2};

    void MultiEvent_2() { MultiEvent(2); }
    void MultiEvent_3() { MultiEvent(3); }
    void MultiEvent_4() { MultiEvent(4); }
    void MultiEvent_5() { MultiEvent(5); }
    // Freezes the pointer and the pressed button.
    void OnBtnGiveRewardShow(engine::Button* ClaimBtnUsed);
    bool IsScrolling() const { return scrolling_; }
    // Where the pointer is, -ScrollerWidth/2 .. +ScrollerWidth/2.
    void SetPointer(float x);

protected:
    void Start() override;
    void Update() override;

private:
    void MultiEvent(int k);
    engine::Text* TextFor(int k) const;

    bool scrolling_ = true;
    float pointerX_ = 0.0f;
    float direction_ = 1.0f;
    int zone_ = -1;
};
