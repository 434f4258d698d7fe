#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

// The mission camera rig: a base that travels along the level's camera route in step with the
// player's walk, a holder between a close and a far position, and the player camera, which
// eases back to its holder after every shake.
class CiniCameraController : public engine::MonoBehaviour {
public:
    static inline engine::Ref<CiniCameraController> instance;

    engine::Ref<engine::Camera> myPlayerCamera;
    float LerpDelayForCamera = 4.5f;
    engine::Ref<engine::Transform> MainCameraPosHolderObject;
    engine::Ref<engine::Transform> CameraClosePos;
    engine::Ref<engine::Transform> CameraFarPos;
    float LerpDelayForMainCameraPosHolder = 4.5f;
    engine::Ref<engine::Transform> BulletFollowPoint;
    engine::Ref<engine::GameObject> CameraBaseHolder;
    std::vector<engine::Ref<engine::Transform>> CameraMovePoints;
    int CameraMoveIndex = 0;
    float LerpDelayBaseMoveRot = 4.5f;
    bool IsCameraPosHolderClose = true;
    bool CanBeUsed = false;

    void SetupCamera(engine::Transform* SpwanPos,
                     const std::vector<engine::Ref<engine::Transform>>& MovePoints);
    void MoveToNextPoint(float RouteMoveSpeed, float RouteRotaionSpeed, bool LookAtPlayer,
                         bool LookAtStartPoint, bool LookAtLastPoint);
    void CameraShakeOnShoot(const engine::Vector3& PosShake, const engine::Vector3& RotShake);
    void CameraToFarPos(const engine::Vector3& MixPos, const engine::Vector3& EndPos);
    void CameraToClosePos() { IsCameraPosHolderClose = true; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> legTarget_;
    float legSpeed_ = 0.5f;
    float legRotationSpeed_ = 0.5f;
};
