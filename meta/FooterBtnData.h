#pragma once

#include "common/GameEnums.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine

enum class FooterBtnState { Locked = 0, Selected = 1, UnSelected = 2 };

// One footer tab. It unlocks once the player has reached its level; until then a press plays
// the locked look's animation and the error click and opens nothing.
class FooterBtnData : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> myButton;
    engine::Ref<engine::Text> LevelUnlockText;
    engine::Ref<engine::GameObject> LockedBase;
    engine::Ref<engine::GameObject> SelectedBase;
    engine::Ref<engine::GameObject> UnSelectedBase;
    MenuItemType GotoMenu = MenuItemType::MissionScreen;
    // The tab's click sound (may be unset): it plays on every press, the error clip while the
    // tab is locked.
    engine::Ref<engine::AudioSource> myClickSound;
    engine::AudioClipPtr NormalClickClip;
    engine::AudioClipPtr ErrorClickClip;
    int LevetLeftToUnlockAfter = 0;  // levels still to play
    int UnlockAfterLevel = 0;
    FooterBtnState stateType = FooterBtnState::UnSelected;

    void SetupFooterBtn(int UnlockAfterLevelX, int CurrentLevel);
    // False when the tab is locked (it shakes instead).
    bool CheckAndSetNewState(FooterBtnState NewState);

protected:
    void Awake() override;
    void Start() override;

private:
    void WireButton();
    bool wired_ = false;
    static void PlayAnimationOn(engine::GameObject* look);
};
