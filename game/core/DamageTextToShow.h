#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Transform;
}  // namespace engine

// One pooled pop-up at a hit point (a damage number, the head-shot or the explosion label). It
// follows a world point of its own for DestroyDelay seconds of game time, then hides.
class DamageTextToShow : public engine::MonoBehaviour {
public:
    float DestroyDelay = 2.0f;
    engine::Ref<engine::GameObject> DamageShow;  // the visible part; may carry a text
    engine::Ref<engine::Animator> DamageTextAnimator;
    engine::Ref<engine::Transform> TrackObject;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Vector3 OnScreenPostions;
    engine::Vector2 ScreenClamps;
    engine::Vector2 XOffset;
    engine::Vector2 YOffset;
    bool ClampInScreen = true;
    bool StartUse = false;
    bool CanTrackObject = false;

    void SetUp(engine::Transform* parent, engine::Camera* PlayerCameraX,
               engine::Vector2 ScreenClampsX, engine::Vector2 XOffsets, engine::Vector2 YOffsets);
    void StartTracking(const engine::Vector3& TrackPos, int DamageToShow);
    void StopTrackObject() { CanTrackObject = false; }
    void DestroyHud();

protected:
    void LateUpdate() override;
};
