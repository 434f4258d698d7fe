#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace UserEngagementContent::AchievementSystem {

class AchievementsManager;

// A button that opens (or closes) the achievement list; with a badge it is the main menu's
// and shows how many achievements wait to be collected.
class AchievementBtn : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> myButton;
    bool DoShowPanal = true;
    bool HideOrDisable = true;  // true: hide once all are collected; false: make it inert
    engine::Ref<engine::GameObject> NewAchievementIcon;
    engine::Ref<engine::Text> NewAchievementText;

    void RefreshBadge(const AchievementsManager& manager);
    void HideOrDisableButton();

    // The manager, if the feature is on.
    static AchievementsManager* ActiveManager();

protected:
    void Start() override;
};

}  // namespace UserEngagementContent::AchievementSystem
