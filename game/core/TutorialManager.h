#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// First-time hints by level: the aim and weapon-switch hints in a mission, and in the menu a
// pointing hand that glides to the upgrade buttons until the player has upgraded once.
class TutorialManager : public engine::MonoBehaviour {
public:
    // The last copy created: a mission and the menu each bring their own.
    static inline engine::Ref<TutorialManager> instance;

    static constexpr const char* kTutorialLevelKey = "Tutorial_Level_Number_";
    // The stored key reaches these once the weapon hint and then the agent hint were completed.
    static constexpr int kWeaponHintDone = 4;
    static constexpr int kAgentHintDone = 8;

    bool IsInGame = true;
    float HintSecondsOnScreen = 6.0f;  // game time a mission hint shows before it goes
    int CurrentLevelNumber = -1;       // read at start
    engine::Ref<engine::GameObject> AimBtnTutorial_1;
    engine::Ref<engine::GameObject> WeaponBtnTutorial_1;

    engine::Ref<engine::RectTransform> WeaponUpgradeTutorial_1_Hand;
    engine::Ref<engine::RectTransform> WeaponUpgradeTutorial_1_round;
    float WeaponUpgradeTutorial_1_Points_Lerp = 2.0f;
    // Upgrade buttons in priority order: the hand goes to the first one on screen.
    std::vector<engine::Ref<engine::RectTransform>> WeaponUpgradeTutorial_1_Points;
    engine::Ref<engine::RectTransform> WeaponUpgradeTutorial_1_Points_Active;
    bool IsWeaponUpgradeTutorialStarted = false;

    engine::Ref<engine::RectTransform> AgentUpgradeTutorial_1_Hand;
    engine::Ref<engine::RectTransform> AgentUpgradeTutorial_1_round;
    float AgentUpgradeTutorial_1_Points_Lerp = 2.0f;
    std::vector<engine::Ref<engine::RectTransform>> AgentUpgradeTutorial_1_Points;
    engine::Ref<engine::RectTransform> AgentUpgradeTutorial_1_Points_Active;
    bool IsAgentUpgradeTutorialStarted = false;

    void CheckTutorials_InGame();
    void CheckTutorials_InMainMenu();
    void WeaponBtnTutorial_1_TurnOn();
    void EndMainMenuWeaponsUpgradeTutorial();
    void EndMainMenuAgentsUpgradeTutorial();
    void WeaponUpgradeTutorial_1_Points_HandLerp();
    void AgentUpgradeTutorial_1_Points_HandLerp();

protected:
    void Awake() override;
    // Mission hints go by themselves once they have been on screen a while.
    void ShowHint(const engine::Ref<engine::GameObject>& hint);
    void HideHintOnceRead(const engine::Ref<engine::GameObject>& hint, float& seen);
    void Start() override;
    void Update() override;

private:
    float aimHintSeen_ = 0.0f;  // seconds of game time each mission hint has been on screen
    float weaponHintSeen_ = 0.0f;
};
