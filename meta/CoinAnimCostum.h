#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

// A coin burst: each time the component is enabled its child coins spray around it, then fly
// to `upperCoinPos` (usually a currency counter). The spray runs on unscaled time so it plays
// while the game is slowed or stopped; the flight waits for game time.
class CoinAnimCostum : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> upperCoinPos;
    int i = 0;                  // loop index over the coins
    int RandomRangeValue = 15;  // scatter radius, screen units
    bool IsInGame = false;      // a mission's burst switches its object off when done
    engine::Ref<engine::AudioSource> CoinPopSound;

    void CoinAddUp();
    void CallToHide();
    void HideCoin(engine::Transform* child);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
