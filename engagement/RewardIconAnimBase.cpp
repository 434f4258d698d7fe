/*
 * Flies one icon in two chained tweens: a short random scatter, then the trip to the target, after
 * which the icon destroys its own object. Burst creates each icon hidden, Launch fills in its
 * target and delay, and only then does BurstReady show it and start the motion.
 */
#include "engagement/RewardIconAnimBase.h"

#include "common/UiUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UserEngagementContent {

engine::GameObject* RewardIconAnimBase::NewIconObject(engine::Transform* origin,
                                                      const std::string& sprite) {
    if (origin == nullptr) return nullptr;
    engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("FlyIcon", origin);
    auto* rect = static_cast<engine::RectTransform*>(go->transform());
    rect->SetSizeDelta(engine::Vector2(40, 40));
    auto* image = go->AddComponent<engine::Image>();
    // The icon passes over menu buttons and must not swallow their clicks.
    image->raycastTarget = false;
    UiUtil::SetSprite(image, sprite);
    go->SetActive(false);
    return go;
}

void RewardIconAnimBase::Launch(RewardIconAnimBase* icon, engine::Transform* target, int k) {
    icon->FinalPos = target;
    // The delay holds back the second leg only: all icons scatter together, then leave one by one.
    // Icon 0 goes at once, icon 4 after 0.2 s.
    icon->DelayedReadyUpValue = 0.05f * static_cast<float>(k);
    icon->BurstReady();
}

void RewardIconAnimBase::BurstReady() {
    engine::Transform* target = FinalPos.get();
    if (target == nullptr) {
        // Nowhere to fly to (no header here): the icon is not shown at all.
        engine::Object::Destroy(gameObject());
        return;
    }
    gameObject()->SetActive(true);
    engine::Transform* self = transform();
    // Keeping the world position makes the icon start where it was made, while hiding or
    // destroying the origin no longer affects it.
    self->SetParent(target, true);
    const engine::Vector3 from = self->position();
    const float dx =
        static_cast<float>(engine::Random::Range(-BurstDistanceValue, BurstDistanceValue));
    const float dy =
        static_cast<float>(engine::Random::Range(-BurstDistanceValue, BurstDistanceValue));
    // The tweens can outlast the icon, so the callbacks hold a Ref they can test instead of a raw
    // pointer.
    engine::Ref<RewardIconAnimBase> me = this;
    engine::Tweens::Move(self, from + engine::Vector3(dx, dy, 1.0f), 0.3f)
        .SetEase(engine::Ease::InOutFlash)
        .SetUpdate(true)
        .OnComplete([me] {
            RewardIconAnimBase* icon = me.get();
            engine::Transform* to = icon ? icon->FinalPos.get() : nullptr;
            if (icon == nullptr) return;
            // The target may have been destroyed during the 0.3 s scatter.
            if (to == nullptr) {
                engine::Object::Destroy(icon->gameObject());
                return;
            }
            // The target's position is read once, here; later movement is not followed. Icon 4
            // lands about 0.3 + 0.2 + 0.65 = 1.15 s after launch.
            engine::Tweens::Move(icon->transform(), to->position(), 0.65f)
                .SetDelay(icon->DelayedReadyUpValue)
                .SetEase(engine::Ease::InOutFlash)
                .SetUpdate(true)
                .OnComplete([me] {
                    if (me) engine::Object::Destroy(me->gameObject());
                });
        });
}

}  // namespace UserEngagementContent
