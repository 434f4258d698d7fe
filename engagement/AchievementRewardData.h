#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace UserEngagementContent::AchievementSystem {

// One reward line of a card: the icon, "+amount", and the icons that fly when it pays.
class AchievementRewardData : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> RewardsIconToShow;
    engine::Ref<engine::Text> RewardsTextToShow;
    std::vector<engine::Ref<engine::Image>> achievementRewardIconImages;
    int BurstIconsValue = 0;
    std::string IconSprite;
    engine::Ref<engine::Transform> IconFinalPos;  // null: no header to fly to

    void Setup(const std::string& sprite, int amount, int burstIcons, engine::Transform* target);
    void StartIconAnimation();
};

}  // namespace UserEngagementContent::AchievementSystem
