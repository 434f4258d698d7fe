#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace UserEngagementContent::DailyRewardSystem {

class DailyRewardsManager;

// A button that opens (or closes) the daily-reward panel; the main menu's one also shows
// whether anything is left to claim today.
class DailyRewardIBtn : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> myButton;
    bool IsMainMenuBtn = false;
    bool DoShowPanal = true;
    bool HideOrDisable = true;  // true: hide when all is claimed; false: make it inert
    engine::Ref<engine::GameObject> DailyRewardsAvaible;

    void HideOrDisableButton();

    // The manager, if the feature is on.
    static DailyRewardsManager* ActiveManager();

protected:
    void Start() override;
};

}  // namespace UserEngagementContent::DailyRewardSystem
