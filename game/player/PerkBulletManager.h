#pragma once

#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The special-bullet offer made when the player first settles in a mission: free on one early
// level, for a rewarded video on later even levels. The chosen perk lasts for the mission; the
// shot resolver and the impact spawner each keep their own copy, so either works without us.
class PerkBulletManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<PerkBulletManager> instance;

    engine::Ref<engine::GameObject> PerkPopupBase;
    std::vector<engine::Ref<engine::GameObject>> FreePreksItems;
    std::vector<engine::Ref<engine::GameObject>> RewardedPreksItems;
    engine::Ref<engine::Button> PerkBullet_Fire;
    engine::Ref<engine::Button> PerkBullet_Ice;
    engine::Ref<engine::Button> PerkBullet_Lighting;
    engine::Ref<engine::Button> NoThanks;
    std::vector<engine::AudioClipPtr> FireShotSounds;
    std::vector<engine::AudioClipPtr> IceShotSounds;
    std::vector<engine::AudioClipPtr> LightingShotSounds;

    // The perk last asked for. A video perk is asked for before it is earned, and the shot
    // sound follows this while the bullets wait for the reward.
    PerkBulletType RequestingPerk = PerkBulletType::None;

    // The level the free offer is made on, and the first of the even levels with a video offer.
    static constexpr int kFreeOfferLevel = 4;
    static constexpr int kFirstVideoOfferLevel = 6;

    void CheckForPerksShow(int CurrentLevel);
    void OnPerkButtonClick_Free(PerkBulletType perk);
    void OnPerkButtonClick_Rewarded(PerkBulletType perk);
    void OnPerkButtonClick_Process();
    void OnNothanks();
    void SetButtons_Free();
    void SetButtons_Rewarded();

    // The shot sounds of a perk; empty for None (the weapon keeps its own).
    const std::vector<engine::AudioClipPtr>& ShotSoundsOf(PerkBulletType perk) const;
    // "BulletPerk" + the perk's suffix; a value the ads layer has no placement for is logged
    // and asks for the "_None" placement.
    static std::string PlacementOf(PerkBulletType perk);

protected:
    void Awake() override;

private:
    void ClearButtons();
};
