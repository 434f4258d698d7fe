#include "game/player/CiniCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace {
// Route speeds are authored as fractions per second of the leg's length.
constexpr float kRouteSpeedScale = 10.0f;
}  // namespace

void CiniCameraController::Awake() {
    if (instance == nullptr) instance = this;
}

void CiniCameraController::SetupCamera(
    engine::Transform* SpwanPos, const std::vector<engine::Ref<engine::Transform>>& MovePoints) {
    if (CameraBaseHolder && SpwanPos)
        CameraBaseHolder->transform()->SetPositionAndRotation(SpwanPos->position(),
                                                              SpwanPos->rotation());
    CameraMovePoints = MovePoints;
    CameraMoveIndex = 0;
    CanBeUsed = true;
}

void CiniCameraController::MoveToNextPoint(float RouteMoveSpeed, float RouteRotaionSpeed, bool,
                                           bool, bool) {
    if (!CanBeUsed || CameraMoveIndex >= static_cast<int>(CameraMovePoints.size())) return;
    legTarget_ = CameraMovePoints[static_cast<size_t>(CameraMoveIndex++)];
    legSpeed_ = RouteMoveSpeed;
    legRotationSpeed_ = RouteRotaionSpeed;
}

void CiniCameraController::CameraShakeOnShoot(const engine::Vector3& PosShake,
                                              const engine::Vector3& RotShake) {
    if (!myPlayerCamera) return;
    engine::Transform* t = myPlayerCamera->transform();
    t->SetLocalPosition(t->localPosition() + PosShake);
    t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(RotShake));
}

void CiniCameraController::CameraToFarPos(const engine::Vector3& MixPos,
                                          const engine::Vector3& EndPos) {
    if (engine::Transform* far = CameraFarPos.get()) {
        far->SetPosition(MixPos);
        const engine::Vector3 look = EndPos - MixPos;
        if (look.sqrMagnitude() > 0.0f) far->SetRotation(engine::Quaternion::LookRotation(look));
    }
    // The holder eases there; nothing in the shot path brings it back.
    IsCameraPosHolderClose = false;
}

void CiniCameraController::LateUpdate() {
    if (!CanBeUsed) return;
    const float dt = engine::Time::deltaTime;
    if (engine::Transform* target = legTarget_.get(); target != nullptr && CameraBaseHolder) {
        engine::Transform* base = CameraBaseHolder->transform();
        base->SetPosition(engine::Vector3::MoveTowards(base->position(), target->position(),
                                                       legSpeed_ * kRouteSpeedScale * dt));
        base->SetRotation(engine::Quaternion::Slerp(
            base->rotation(), target->rotation(),
            engine::Mathf::Clamp01(dt * LerpDelayBaseMoveRot * legRotationSpeed_ * 2.0f)));
    }
    if (engine::Transform* holder = MainCameraPosHolderObject.get()) {
        engine::Transform* goal =
            IsCameraPosHolderClose ? CameraClosePos.get() : CameraFarPos.get();
        if (goal != nullptr)
            holder->SetPosition(engine::Vector3::Lerp(
                holder->position(), goal->position(),
                engine::Mathf::Clamp01(dt * LerpDelayForMainCameraPosHolder)));
    }
    if (myPlayerCamera) {
        engine::Transform* t = myPlayerCamera->transform();
        const float k = engine::Mathf::Clamp01(dt * LerpDelayForCamera);
        t->SetLocalPosition(engine::Vector3::Lerp(t->localPosition(), engine::Vector3::zero, k));
        t->SetLocalRotation(
            engine::Quaternion::Slerp(t->localRotation(), engine::Quaternion::identity, k));
    }
}
