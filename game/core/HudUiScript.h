#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

// One agent's marker on the HUD. It follows a point on the agent and, when the agent is off
// screen, sticks to the screen edge turned to point the way. It goes when the followed point
// goes (the agent's object is destroyed), not when the agent dies: the body stays a while.
class HudUiScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Icon;  // the visible part
    engine::Ref<engine::Transform> TrackObject;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Vector3 OnScreenPostions;
    engine::Vector2 ScreenClamps;  // width and height of the HUD base
    engine::Vector2 XOffset;
    engine::Vector2 YOffset;
    bool ClampInScreen = true;
    bool StartUse = false;
    bool RotateOutScreen = false;
    engine::Vector3 RotationInUse;  // Euler degrees

    void StartUp(engine::Transform* FollowObject, engine::Camera* PlayerCameraX,
                 engine::Vector2 ScreenClampsX, engine::Vector2 XOffsets, engine::Vector2 YOffsets);

protected:
    void LateUpdate() override;

private:
    engine::Vector3 turnFor_;
    engine::Quaternion turn_, turnStored_;
    bool turnValid_ = false;
};
