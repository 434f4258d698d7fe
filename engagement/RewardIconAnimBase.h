#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace UserEngagementContent {

// One flying reward icon: it jumps out from where it was made, waits its turn, flies to the
// header counter it pays into and is gone. Unscaled time: menus may run with time stopped.
class RewardIconAnimBase : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> FinalPos;
    int BurstDistanceValue = 200;
    float DelayedReadyUpValue = 0.0f;

    void BurstReady();

    // `count` icons with `sprite` on `origin`, copy k delayed 0.05 s x k, each of type T.
    template <class T>
    static void Burst(engine::Transform* origin, const std::string& sprite, int count,
                      engine::Transform* target) {
        if (target == nullptr) return;  // nowhere to fly: no header in this scene
        for (int k = 0; k < count; ++k)
            if (T* icon = MakeIcon<T>(origin, sprite)) Launch(icon, target, k);
    }

private:
    template <class T>
    static T* MakeIcon(engine::Transform* origin, const std::string& sprite) {
        engine::GameObject* go = NewIconObject(origin, sprite);
        return go ? go->AddComponent<T>() : nullptr;
    }
    static engine::GameObject* NewIconObject(engine::Transform* origin, const std::string& sprite);
    static void Launch(RewardIconAnimBase* icon, engine::Transform* target, int k);
};

}  // namespace UserEngagementContent
