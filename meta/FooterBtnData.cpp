#include "meta/FooterBtnData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/UiUtil.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/FooterManager.h"

// Wired as soon as the scene is built (and again at Start for objects made outside a build),
// so a tap on the scene's first frame, or automation asking whether the button does anything,
// finds its listener.
void FooterBtnData::Awake() {
    WireButton();
}

void FooterBtnData::Start() {
    WireButton();
}

void FooterBtnData::WireButton() {
    if (wired_ || !myButton) return;
    wired_ = true;
    myButton->onClick.AddListener(this, [this] {
        if (engine::AudioSource* sound = myClickSound.get(); sound && sound->clip) sound->Play();
        if (FooterManager* footer = FooterManager::instance.get()) footer->OnBtnClick(this);
    });
}

void FooterBtnData::SetupFooterBtn(int UnlockAfterLevelX, int CurrentLevel) {
    UiUtil::Show(LockedBase, false);
    UiUtil::Show(SelectedBase, false);
    UiUtil::Show(UnSelectedBase, false);
    UnlockAfterLevel = UnlockAfterLevelX;
    // In 64 bits: a damaged stored level must not wrap a locked tab into an unlocked one.
    const long long left = static_cast<long long>(UnlockAfterLevelX) - CurrentLevel;
    LevetLeftToUnlockAfter = static_cast<int>(std::clamp<long long>(
        left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    UiUtil::SetText(LevelUnlockText, std::to_string(LevetLeftToUnlockAfter) + " LV LEFT");
    engine::AudioSource* sound = myClickSound.get();
    if (LevetLeftToUnlockAfter <= 0) {
        UiUtil::Show(UnSelectedBase, true);
        stateType = FooterBtnState::UnSelected;
        if (sound && NormalClickClip) sound->clip = NormalClickClip;
    } else {
        UiUtil::Show(LockedBase, true);
        stateType = FooterBtnState::Locked;
        if (sound && ErrorClickClip) sound->clip = ErrorClickClip;
    }
}

bool FooterBtnData::CheckAndSetNewState(FooterBtnState NewState) {
    if (stateType == FooterBtnState::Locked) {
        PlayAnimationOn(LockedBase.get());
        return false;
    }
    stateType = NewState;
    const bool selected = NewState == FooterBtnState::Selected;
    UiUtil::Show(SelectedBase, selected);
    UiUtil::Show(UnSelectedBase, !selected);
    if (selected) PlayAnimationOn(SelectedBase.get());
    // A selected tab cannot be pressed again.
    if (myButton) myButton->interactable = !selected;
    return true;
}

void FooterBtnData::PlayAnimationOn(engine::GameObject* look) {
    if (look == nullptr) return;
    if (auto* animation = look->GetComponent<engine::Animation>()) {
        animation->Rewind();
        animation->Play();
    }
}
