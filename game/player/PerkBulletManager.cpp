/*
 * Makes the special-bullet offer of a mission and hands the chosen perk to the code that uses it.
 * CheckForPerksShow first clears the perk, then picks the offer by level, wires the buttons to
 * match and opens the popup. A free choice is applied at once, a video choice when the reward
 * callback runs. Both end in OnPerkButtonClick_Process, which copies RequestingPerk to the shot
 * resolver and the impact spawner, so RequestingPerk has to be set before that call.
 */
#include "game/player/PerkBulletManager.h"

#include "common/UiUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/player/FiringManager.h"
#include "game/player/LayerAndTagCheckerManager.h"
#include "services/CustomAdsScript.h"

using NorvaneMediation::CustomAdsScript;

namespace {
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& items, bool on) {
    for (const auto& item : items)
        UiUtil::Show(item, on);
}
}  // namespace

void PerkBulletManager::Awake() {
    if (instance == nullptr) instance = this;
}

// Level 4 gives the free offer, levels 6, 8, 10 and so on the video one. Level 5 or 7 returns
// early with the popup closed.
void PerkBulletManager::CheckForPerksShow(int CurrentLevel) {
    // A mission starts plain whatever an earlier one chose.
    RequestingPerk = PerkBulletType::None;
    // With None requested this resets both perk copies and also hides the popup, so it has to run
    // before the popup is shown below.
    OnPerkButtonClick_Process();
    ShowAll(FreePreksItems, false);
    ShowAll(RewardedPreksItems, false);
    if (CurrentLevel == kFreeOfferLevel) {
        SetButtons_Free();
        ShowAll(FreePreksItems, true);
    } else if (CurrentLevel >= kFirstVideoOfferLevel && CurrentLevel % 2 == 0) {
        SetButtons_Rewarded();
        ShowAll(RewardedPreksItems, true);
    } else {
        return;
    }
    engine::Debug::LogVerbose("[Perks] offer on level ", CurrentLevel,
                              CurrentLevel == kFreeOfferLevel ? " (free)" : " (video)");
    UiUtil::Show(PerkPopupBase, true);
}

void PerkBulletManager::ClearButtons() {
    // The buttons serve both kinds of offer, so old listeners must go before new ones are added;
    // otherwise one click would run several handlers. Unassigned buttons are skipped.
    for (const auto& b : {PerkBullet_Fire, PerkBullet_Ice, PerkBullet_Lighting, NoThanks})
        if (b) b->onClick.RemoveAllListeners();
}

void PerkBulletManager::SetButtons_Free() {
    ClearButtons();
    auto hook = [this](const engine::Ref<engine::Button>& b, PerkBulletType perk) {
        if (b) b->onClick.AddListener(this, [this, perk] { OnPerkButtonClick_Free(perk); });
    };
    hook(PerkBullet_Fire, PerkBulletType::Fire);
    hook(PerkBullet_Ice, PerkBulletType::Ice);
    hook(PerkBullet_Lighting, PerkBulletType::Lighting);
}

void PerkBulletManager::SetButtons_Rewarded() {
    ClearButtons();
    auto hook = [this](const engine::Ref<engine::Button>& b, PerkBulletType perk) {
        if (b) b->onClick.AddListener(this, [this, perk] { OnPerkButtonClick_Rewarded(perk); });
    };
    hook(PerkBullet_Fire, PerkBulletType::Fire);
    hook(PerkBullet_Ice, PerkBulletType::Ice);
    hook(PerkBullet_Lighting, PerkBulletType::Lighting);
    if (NoThanks) NoThanks->onClick.AddListener(this, [this] { OnNothanks(); });
}

void PerkBulletManager::OnPerkButtonClick_Free(PerkBulletType perk) {
    RequestingPerk = perk;
    OnPerkButtonClick_Process();
}

// Only the request is recorded here. The bullets keep their present perk and the popup stays open
// until the reward callback runs.
void PerkBulletManager::OnPerkButtonClick_Rewarded(PerkBulletType perk) {
    RequestingPerk = perk;
    CustomAdsScript* ads = CustomAdsScript::Instance.get();
    if (ads == nullptr) return;
    engine::Debug::LogVerbose("[Perks] video asked for ", PlacementOf(perk));
    // The reward may come after the mission scene went; the handle then reads null.
    engine::Ref<PerkBulletManager> self = this;
    ads->ShowRewardedVideo(PlacementOf(perk), [self] {
        if (PerkBulletManager* m = self.get()) m->OnPerkButtonClick_Process();
    });
}

void PerkBulletManager::OnPerkButtonClick_Process() {
    if (FiringManager* firing = FiringManager::instance.get())
        firing->SetBulletPerk(RequestingPerk);
    // Each receiver is checked on its own, so a scene with just one of them still gets the perk
    // there.
    if (LayerAndTagCheckerManager* impacts = LayerAndTagCheckerManager::instance.get())
        impacts->SetBulletPerk(RequestingPerk);
    if (RequestingPerk != PerkBulletType::None)
        engine::Debug::LogVerbose("[Perks] bullets now ", PlacementOf(RequestingPerk));
    UiUtil::Show(PerkPopupBase, false);
}

void PerkBulletManager::OnNothanks() {
    engine::Debug::LogVerbose("[Perks] offer declined");
    UiUtil::Show(PerkPopupBase, false);
}

const std::vector<engine::AudioClipPtr>& PerkBulletManager::ShotSoundsOf(
    PerkBulletType perk) const {
    // The result is returned by reference, so the empty list must outlive the call; hence static.
    static const std::vector<engine::AudioClipPtr> none;
    switch (perk) {
        case PerkBulletType::Fire:
            return FireShotSounds;
        case PerkBulletType::Ice:
            return IceShotSounds;
        case PerkBulletType::Lighting:
            return LightingShotSounds;
        case PerkBulletType::None:
            break;
    }
    return none;
}

std::string PerkBulletManager::PlacementOf(PerkBulletType perk) {
    switch (perk) {
        case PerkBulletType::Fire:
            return "BulletPerk_Fire";
        case PerkBulletType::Ice:
            return "BulletPerk_Ice";
        case PerkBulletType::Lighting:
            return "BulletPerk_Light";
        case PerkBulletType::None:
            return "BulletPerk_None";
    }
    // The switch has no default, so only a value outside the enum, such as a bad cast, gets this
    // far.
    engine::Debug::LogError("[Perks] no video placement for perk value ", static_cast<int>(perk),
                            "; asking for \"BulletPerk_None\"");
    return "BulletPerk_None";
}
