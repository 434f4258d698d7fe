/*
 * Runs the first-time hints, with IsInGame choosing between two separate paths. In a mission,
 * ShowHint switches a hint on and Update lets HideHintOnceRead time it out. In the menu,
 * CheckTutorials_InMainMenu starts at most one pointing hand, which Update then moves through
 * GlideHand. The number stored under kTutorialLevelKey is raised by the two End methods and
 * decides which hand a later menu may start.
 */
#include "game/core/TutorialManager.h"

#include <algorithm>

#include "common/GameDataHandler.h"
#include "common/UiUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "services/CustomAdsScript.h"

using engine::PlayerPrefs;

namespace {

// The first listed button that is on screen, so the hand follows whichever screen or tab is
// showing. Its whole chain of parents counts, not only the nearest: a button of a closed screen
// keeps its own parent switched on.
engine::RectTransform* FirstVisible(const std::vector<engine::Ref<engine::RectTransform>>& points) {
    for (const auto& ref : points) {
        engine::RectTransform* p = ref.get();
        if (p != nullptr && p->gameObject()->activeInHierarchy()) return p;
    }
    return nullptr;
}

void GlideHand(engine::RectTransform* hand, engine::RectTransform* ring,
               engine::Ref<engine::RectTransform>& active,
               const std::vector<engine::Ref<engine::RectTransform>>& points, float speed) {
    engine::RectTransform* target = FirstVisible(points);
    // With no listed button on screen, the hand, the ring and the active target stay as they were.
    if (target == nullptr) return;
    active = target;
    // The share of the remaining way covered this frame: at speed 2 a frame of 0.02 s gives 0.04,
    // so the hand slows as it gets near. From 0.5 s up the clamp gives 1, which lands on the
    // target instead of overshooting.
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime * speed);
    if (hand != nullptr) {
        const engine::Vector3 at = hand->position();
        hand->SetPositionAndRotation(
            at + (target->position() - at) * t,
            engine::Quaternion::Slerp(hand->rotation(), target->rotation(), t));
    }
    // The ring jumps straight to the button; only the hand glides.
    if (ring != nullptr) ring->SetPosition(target->position());
}

}  // namespace

void TutorialManager::Awake() {
    instance = this;
}

void TutorialManager::Start() {
    GameDataHandler* store = GameDataHandler::instance.get();
    // Read before the checks below, which depend on it. Without a store the preset value stays,
    // and the default -1 matches no hint.
    CurrentLevelNumber = store != nullptr ? store->GetCurrentLevel() : CurrentLevelNumber;
    if (IsInGame)
        CheckTutorials_InGame();
    else
        CheckTutorials_InMainMenu();
}

void TutorialManager::CheckTutorials_InGame() {
    // On level 2 the weapon hint is not shown from here; it waits for WeaponBtnTutorial_1_TurnOn.
    if (CurrentLevelNumber == 3) ShowHint(WeaponBtnTutorial_1);
    if (CurrentLevelNumber == 1) ShowHint(AimBtnTutorial_1);
}

void TutorialManager::ShowHint(const engine::Ref<engine::GameObject>& hint) {
    // A hint that is already on keeps its running time, so repeated calls do not prolong it.
    if (!hint || hint->activeSelf()) return;
    // Each new showing starts its own timer from zero; whatever is not the aim hint uses the
    // weapon timer.
    hint->SetActive(true);
    (hint == AimBtnTutorial_1 ? aimHintSeen_ : weaponHintSeen_) = 0.0f;
}

void TutorialManager::HideHintOnceRead(const engine::Ref<engine::GameObject>& hint, float& seen) {
    engine::GameObject* go = hint.get();
    if (go == nullptr || !go->activeSelf()) return;
    // Counted only while the hint is on screen: it sits on the HUD, which is hidden on every
    // walk, and a hint shown at the start would otherwise be gone before the first point.
    if (go->activeInHierarchy()) seen += engine::Time::deltaTime;
    // With the default 6 seconds, a hint seen for 4, hidden along with the HUD for 10 and then
    // seen again goes after 2 more.
    if (seen >= HintSecondsOnScreen) go->SetActive(false);
}

void TutorialManager::CheckTutorials_InMainMenu() {
    NorvaneMediation::CustomAdsScript* facade = NorvaneMediation::CustomAdsScript::Instance.get();
    if (facade == nullptr || !facade->MAIN_MENU_TUT || CurrentLevelNumber <= 3) return;
    const int done = PlayerPrefs::GetInt(kTutorialLevelKey, 0);
    // The weapon hand comes first at any level above 3. On level 9 a stored 0 starts the weapon
    // hand, 4 the agent hand and 8 neither.
    if (done < kWeaponHintDone) {
        UiUtil::Show(WeaponUpgradeTutorial_1_Hand, true);
        UiUtil::Show(WeaponUpgradeTutorial_1_round, true);
        IsWeaponUpgradeTutorialStarted = true;
        engine::Debug::LogVerbose("[Tutorial] weapon upgrade hand on level ", CurrentLevelNumber);
    } else if (CurrentLevelNumber > 7 && done < kAgentHintDone) {
        UiUtil::Show(AgentUpgradeTutorial_1_Hand, true);
        UiUtil::Show(AgentUpgradeTutorial_1_round, true);
        IsAgentUpgradeTutorialStarted = true;
        engine::Debug::LogVerbose("[Tutorial] agent upgrade hand on level ", CurrentLevelNumber);
    }
}

void TutorialManager::WeaponBtnTutorial_1_TurnOn() {
    if (CurrentLevelNumber == 2) ShowHint(WeaponBtnTutorial_1);
}

void TutorialManager::EndMainMenuWeaponsUpgradeTutorial() {
    // Written only when it raises the number, so a finished agent hint (8) is not set back to 4.
    if (PlayerPrefs::GetInt(kTutorialLevelKey, 0) < kWeaponHintDone)
        PlayerPrefs::SetInt(kTutorialLevelKey, kWeaponHintDone);
}

void TutorialManager::EndMainMenuAgentsUpgradeTutorial() {
    // Storing 8 also passes kWeaponHintDone, so neither menu hand starts afterwards.
    if (PlayerPrefs::GetInt(kTutorialLevelKey, 0) < kAgentHintDone)
        PlayerPrefs::SetInt(kTutorialLevelKey, kAgentHintDone);
}

void TutorialManager::Update() {
    if (IsInGame) {
        HideHintOnceRead(AimBtnTutorial_1, aimHintSeen_);
        HideHintOnceRead(WeaponBtnTutorial_1, weaponHintSeen_);
        return;
    }
    if (IsWeaponUpgradeTutorialStarted) WeaponUpgradeTutorial_1_Points_HandLerp();
    if (IsAgentUpgradeTutorialStarted) AgentUpgradeTutorial_1_Points_HandLerp();
}

void TutorialManager::WeaponUpgradeTutorial_1_Points_HandLerp() {
    GlideHand(WeaponUpgradeTutorial_1_Hand.get(), WeaponUpgradeTutorial_1_round.get(),
              WeaponUpgradeTutorial_1_Points_Active, WeaponUpgradeTutorial_1_Points,
              WeaponUpgradeTutorial_1_Points_Lerp);
}

void TutorialManager::AgentUpgradeTutorial_1_Points_HandLerp() {
    GlideHand(AgentUpgradeTutorial_1_Hand.get(), AgentUpgradeTutorial_1_round.get(),
              AgentUpgradeTutorial_1_Points_Active, AgentUpgradeTutorial_1_Points,
              AgentUpgradeTutorial_1_Points_Lerp);
}
