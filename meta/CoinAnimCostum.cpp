/*
 * Plays a burst in three timed steps: enabling scatters the child coins, CoinAddUp sends them to
 * the target, and CallToHide switches the burst off. Each coin hides itself on arrival through
 * HideCoin, and disabling at any point cancels whatever remains.
 */
#include "meta/CoinAnimCostum.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void CoinAnimCostum::OnEnable() {
    if (CoinPopSound) CoinPopSound->Play();
    engine::Transform* self = transform();
    const engine::Vector3 centre = self->position();
    for (i = 0; i < self->childCount(); ++i) {
        engine::Transform* coin = self->GetChild(i);
        coin->gameObject()->SetActive(true);
        const float rx =
            static_cast<float>(engine::Random::Range(-RandomRangeValue, RandomRangeValue));
        const float ry =
            static_cast<float>(engine::Random::Range(-RandomRangeValue, RandomRangeValue));
        engine::Tweens::Move(coin, centre + engine::Vector3(rx, ry, 1.0f), 0.3f)
            .SetEase(engine::Ease::InOutFlash)
            .SetUpdate(true);
    }
    // The spray lasts 0.3 s, so at normal speed the coins rest for 0.2 s before the flight starts.
    Invoke("CoinAddUp", 0.5f, &CoinAnimCostum::CoinAddUp);
}

void CoinAnimCostum::OnDisable() {
    // A burst cut short leaves no coin flying and no step pending for the next one.
    CancelInvoke();
    engine::Transform* self = transform();
    for (int k = 0; k < self->childCount(); ++k)
        engine::Tweens::KillTweensOf(self->GetChild(k));
}

void CoinAnimCostum::CoinAddUp() {
    engine::Transform* self = transform();
    // With no target set, the coins gather back at the burst's own position.
    const engine::Vector3 target = upperCoinPos ? upperCoinPos->position() : self->position();
    for (i = 0; i < self->childCount(); ++i) {
        engine::Transform* coin = self->GetChild(i);
        const float v = engine::Random::value();
        // Staggers the arrivals: a draw of 0.2 flies for 0.2 s, a draw of 0.8 for 0.3 s, and no
        // flight exceeds 0.5 s.
        const float duration = v <= 0.5f ? v : 0.3f;
        engine::Ref<CoinAnimCostum> owner = this;
        engine::Ref<engine::Transform> coinRef = coin;
        engine::Tweens::Move(coin, target, duration)
            .SetEase(engine::Ease::InOutFlash)
            .SetUpdate(true)
            .OnComplete([owner, coinRef] {
                // The callback runs later, when the burst or the coin may be gone, so both are
                // tested.
                if (owner && coinRef) owner->HideCoin(coinRef.get());
            });
    }
    Invoke("CallToHide", IsInGame ? 2.0f : 0.5f, &CoinAnimCostum::CallToHide);
}

void CoinAnimCostum::HideCoin(engine::Transform* child) {
    child->gameObject()->SetActive(false);
    // OnEnable starts the spray from wherever each coin is, so it must be back at the centre by
    // then.
    child->SetLocalPosition(engine::Vector3::zero);
}

void CoinAnimCostum::CallToHide() {
    if (IsInGame) {
        gameObject()->SetActive(false);
    } else {
        // Disabled, so that enabling it again replays the burst.
        SetEnabled(false);
    }
}
