#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

// The mission camera rig: a base that travels the level's camera route (a curve follower on it)
// in step with the player's walk, a camera holder that eases between a close and a far position,
// and the player camera, which eases back to its holder, or to a point the kill-camera bullet
// gives it, after every shake.
//
// Easing factors are per-frame fractions of game time, so the camera settles in slowed time as
// slowly as everything else: the kill-camera bullet eases its own mounts in real time instead.
class CiniCameraController : public engine::MonoBehaviour {
public:
    static inline engine::Ref<CiniCameraController> instance;

    engine::Ref<engine::Camera> myPlayerCamera;
    float LerpDelayForCamera = 4.5f;
    engine::Ref<engine::Transform> MainCameraPosHolderObject;
    engine::Ref<engine::Transform> CameraClosePos;
    engine::Ref<engine::Transform> CameraFarPos;
    float LerpDelayForMainCameraPosHolder = 4.5f;
    engine::Ref<engine::Transform> BulletFollowPoint;  // when set, the camera rides it
    engine::Ref<engine::GameObject> CameraBaseHolder;  // carries the curve follower
    std::vector<engine::Ref<engine::Transform>> CameraMovePoints;
    int CameraMoveIndex = 0;  // the route point being approached
    float LerpDelayBaseMoveRot = 4.5f;
    bool IsCameraPosHolderClose = true;
    bool CanBeUsed = false;  // false until SetupCamera; nothing moves before

    // Places the base on the route's start and hands it the route's segments.
    void SetupCamera(engine::Transform* SpwanPos,
                     const std::vector<engine::Ref<engine::Transform>>& MovePoints);
    void MoveToNextPoint(float RouteMoveSpeed, float RouteRotaionSpeed, bool LookAtPlayer,
                         bool LookAtStartPoint, bool LookAtLastPoint);
    // Kicks the camera by at least half of each positive amount and up to ±RotShake degrees.
    void CameraShakeOnShoot(const engine::Vector3& PosShake, const engine::Vector3& RotShake);
    // The far view: the holder eases to MixPos, looking at EndPos. Nothing brings it back but
    // CameraToClosePos.
    void CameraToFarPos(const engine::Vector3& MixPos, const engine::Vector3& EndPos);
    void CameraToClosePos() { IsCameraPosHolderClose = true; }
    // Parents the camera to its holder (a bullet point, while set, takes it back next frame).
    void ChangeMainCameraPos();
    // Mounts the camera on a point (scale reset to 1); none sends it back to the holder.
    void GiveBulletPoint(engine::Transform* point);

protected:
    void Awake() override;
    void LateUpdate() override;
    void FixedUpdate() override;
};
