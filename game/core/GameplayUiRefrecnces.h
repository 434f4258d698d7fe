/*
 * Groups the handles through which the mission controller reaches the HUD, pause, win and lose
 * elements; it holds no logic, and GameManager keeps one by value as AllGameplayUiRefrences. The
 * interface types are only forward-declared here, so code that calls into an element must include
 * that type's own header.
 */
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
class Image;
class Button;
class Animator;
}  // namespace engine
class CoinAnimCostum;

// The in-mission interface elements the session controller drives, wired by the Controller
// scene from its layout file.
struct GameplayUiRefrecnces {
    engine::Ref<engine::GameObject> PlayerHud;
    engine::Ref<engine::Text> NumberOfBulletsText;
    // A list because one count can show in several labels; loop over it rather than index it, as
    // it may be empty.
    std::vector<engine::Ref<engine::Text>> NumberOfHealthBoxText;
    engine::Ref<engine::Animator> NumberOfBulletsAnim;
    engine::Ref<engine::Image> EnemyShowImage;
    engine::Ref<engine::Text> NumberOfEnemies;
    engine::Ref<engine::GameObject> BossShowBase;
    engine::Ref<engine::Image> BossShowImage;
    engine::Ref<engine::Text> NumberOfBoss;
    engine::Ref<engine::Image> ShowSpeicalTargetShowImage;
    engine::Ref<engine::Text> NumberOfTotalEnemiesKills;
    engine::Ref<engine::GameObject> VipShowBase;
    engine::Ref<engine::Image> VipShowImage;
    engine::Ref<engine::Button> PauseBtn;
    engine::Ref<engine::Button> PauseScreenResumeBtn;
    engine::Ref<engine::Button> PauseScreenHomeBtn;
    engine::Ref<engine::Button> PauseScreenRestartBtn;
    engine::Ref<engine::GameObject> PauseScreen;
    engine::Ref<engine::GameObject> WinScreen;
    engine::Ref<engine::GameObject> WinScreenBlock;
    engine::Ref<engine::GameObject> WinScreenClaimGold;
    engine::Ref<engine::Button> BtnWinNext;
    // The claim button and the reward scroller come in a normal and a special form, so what is
    // shown or enabled for one form has a counterpart to keep in step; BtnWinNext is single.
    engine::Ref<engine::Button> BtnWinClaimNext_Normal;
    engine::Ref<engine::Button> BtnWinClaimNext_Special;
    engine::Ref<engine::GameObject> WinScreenScrollerReward_Normal;
    engine::Ref<engine::GameObject> WinScreenScrollerReward_Special;
    // Head shots, accuracy and health each have the same trio: the result, the gold for it and a
    // coin animation. The total further down has one text and one animation.
    engine::Ref<engine::Text> TotalHeadShotText;
    engine::Ref<engine::Text> TotalHeadShotGoldText;
    engine::Ref<CoinAnimCostum> TotalHeadShotCoinsAnim;
    engine::Ref<engine::Text> TotalAccuracyText;
    engine::Ref<engine::Text> TotalAccuracyGoldText;
    engine::Ref<CoinAnimCostum> TotalAccuracyCoinsAnim;
    engine::Ref<engine::Text> TotalHealthText;
    engine::Ref<engine::Text> TotalHealthGoldText;
    engine::Ref<CoinAnimCostum> TotalHealthCoinsAnim;
    engine::Ref<engine::Text> TotalEarningText;
    engine::Ref<CoinAnimCostum> TotalEarningCoinsAnim;
    engine::Ref<engine::GameObject> LoseScreen;
    engine::Ref<engine::Image> LoseFailedIcon_Normal;
    engine::Ref<engine::Image> LoseFailedIcon_Vip;
    engine::Ref<engine::GameObject> LoseText_Died;
    engine::Ref<engine::GameObject> LoseText_Vip;
    engine::Ref<engine::Button> BtnLoseRevive;
    engine::Ref<engine::Button> BtnLoseNextNormal;
    engine::Ref<engine::Button> BtnLoseSkip;
    engine::Ref<engine::Button> BtnLoseNextVip;
};
