/*
 * Moves the rig on two clocks: LateUpdate eases the holder to its goal and the camera to the zero
 * local pose of whatever carries it, while FixedUpdate turns the base near the current route
 * point. SetupCamera opens the gate for both. A shake overwrites the camera's local pose and a
 * bullet point swaps its parent; the same easing in LateUpdate then draws the camera back, so
 * neither needs a recovery step of its own.
 */
#include "game/player/CiniCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/player/BezierCurveFollow.h"

namespace {
// The base turns to a route point's heading only once it is this close to the point.
constexpr float kTurnNearPoint = 3.0f;

// Re-parents keeping the world placement, and only when the parent changes (a parent change
// is what costs).
void MountOn(engine::Transform* camera, engine::Transform* parent) {
    if (camera != nullptr && parent != nullptr && camera->parent() != parent)
        camera->SetParent(parent, true);
}
}  // namespace

void CiniCameraController::Awake() {
    // The first instance to wake keeps the slot; a later one does not replace it while it is set.
    if (instance == nullptr) instance = this;
}

void CiniCameraController::SetupCamera(
    engine::Transform* SpwanPos, const std::vector<engine::Ref<engine::Transform>>& MovePoints) {
    engine::GameObject* base = CameraBaseHolder.get();
    if (base != nullptr && SpwanPos != nullptr)
        base->transform()->SetPositionAndRotation(SpwanPos->position(), SpwanPos->rotation());
    CameraMovePoints = MovePoints;
    if (base != nullptr)
        if (auto* follow = base->GetComponent<BezierCurveFollow>()) follow->routes = MovePoints;
    CanBeUsed = true;
    if (base != nullptr) base->SetActive(true);
}

void CiniCameraController::MoveToNextPoint(float RouteMoveSpeed, float RouteRotaionSpeed,
                                           bool LookAtPlayer, bool LookAtStartPoint,
                                           bool LookAtLastPoint) {
    // The follower performs the travel. The index below is kept apart from it and only tells
    // FixedUpdate which point's heading to turn to.
    if (engine::GameObject* base = CameraBaseHolder.get())
        if (auto* follow = base->GetComponent<BezierCurveFollow>())
            follow->NextRouteMove(RouteMoveSpeed, RouteRotaionSpeed, LookAtPlayer, LookAtStartPoint,
                                  LookAtLastPoint);
    const int length = static_cast<int>(CameraMovePoints.size());
    if (CameraMoveIndex < length) {
        CameraMoveIndex += 1;
        // The index stops at the last point: on a route of 4 it goes 1, 2, 3 and then stays at 3.
        // An empty route never gets here, and FixedUpdate's range test covers that case.
        if (CameraMoveIndex > length - 1) CameraMoveIndex = length - 1;
    }
}

void CiniCameraController::CameraShakeOnShoot(const engine::Vector3& PosShake,
                                              const engine::Vector3& RotShake) {
    if (!myPlayerCamera) return;
    engine::Transform* t = myPlayerCamera->transform();
    // Drawn in this order (x, y, z of the kick, then of the turn): seeded runs rely on it.
    const float px = engine::Random::Range(PosShake.x * 0.5f, PosShake.x);
    const float py = engine::Random::Range(PosShake.y * 0.5f, PosShake.y);
    const float pz = engine::Random::Range(PosShake.z * 0.5f, PosShake.z);
    // The turn is drawn around zero, unlike the kick above: a RotShake of 2 gives -2 to 2, a
    // PosShake of 0.2 gives 0.1 to 0.2.
    const float rx = engine::Random::Range(-RotShake.x, RotShake.x);
    const float ry = engine::Random::Range(-RotShake.y, RotShake.y);
    const float rz = engine::Random::Range(-RotShake.z, RotShake.z);
    // The pose is set, not added to, so rapid shots do not pile up.
    t->SetLocalPosition(engine::Vector3(px, py, pz));
    t->SetLocalRotation(engine::Quaternion::Euler(rx, ry, rz));
}

void CiniCameraController::CameraToFarPos(const engine::Vector3& MixPos,
                                          const engine::Vector3& EndPos) {
    if (engine::Transform* far = CameraFarPos.get()) {
        // The position goes first because LookAt works from where the transform stands. Equal
        // points give no direction, so the old rotation is kept.
        far->SetPosition(MixPos);
        if ((EndPos - MixPos).sqrMagnitude() > 0.0f) far->LookAt(EndPos);
    }
    IsCameraPosHolderClose = false;
}

void CiniCameraController::ChangeMainCameraPos() {
    if (myPlayerCamera) MountOn(myPlayerCamera->transform(), MainCameraPosHolderObject.get());
}

void CiniCameraController::GiveBulletPoint(engine::Transform* point) {
    BulletFollowPoint = point;
    if (!myPlayerCamera) return;
    engine::Transform* camera = myPlayerCamera->transform();
    if (point == nullptr) {
        MountOn(camera, MainCameraPosHolderObject.get());
        return;
    }
    MountOn(camera, point);
    // Keeping the world placement while re-parenting adjusts the local scale to the new parent's,
    // hence the reset after mounting.
    camera->SetLocalScale(engine::Vector3::one);
}

void CiniCameraController::LateUpdate() {
    if (!CanBeUsed) return;
    const float dt = engine::Time::deltaTime;
    engine::Transform* holder = MainCameraPosHolderObject.get();
    if (holder != nullptr) {
        engine::Transform* goal =
            IsCameraPosHolderClose ? CameraClosePos.get() : CameraFarPos.get();
        if (goal != nullptr) {
            // A share of the remaining way, not a fixed step: at 60 frames a second and a factor
            // of 4.5 it is 0.075 per frame, so the holder slows as it nears the goal.
            const float k = dt * LerpDelayForMainCameraPosHolder;
            holder->SetPositionAndRotation(
                engine::Vector3::Slerp(holder->position(), goal->position(), k),
                engine::Quaternion::Slerp(holder->rotation(), goal->rotation(), k));
        }
    }
    if (!myPlayerCamera) return;
    engine::Transform* camera = myPlayerCamera->transform();
    // Checked every frame, so clearing BulletFollowPoint is enough to bring the camera home.
    MountOn(camera, BulletFollowPoint ? BulletFollowPoint.get() : holder);
    const float k = dt * LerpDelayForCamera;
    camera->SetLocalPositionAndRotation(
        engine::Vector3::Slerp(camera->localPosition(), engine::Vector3::zero, k),
        engine::Quaternion::Slerp(camera->localRotation(), engine::Quaternion::identity, k));
}

void CiniCameraController::FixedUpdate() {
    if (!CanBeUsed || !CameraBaseHolder) return;
    if (CameraMoveIndex < 0 || CameraMoveIndex >= static_cast<int>(CameraMovePoints.size())) return;
    engine::Transform* point = CameraMovePoints[static_cast<size_t>(CameraMoveIndex)].get();
    if (point == nullptr) return;
    engine::Transform* base = CameraBaseHolder->transform();
    if (engine::Vector3::Distance(base->localPosition(), point->position()) <= kTurnNearPoint)
        base->SetLocalRotation(
            engine::Quaternion::Slerp(base->localRotation(), point->rotation(),
                                      engine::Time::fixedDeltaTime * LerpDelayBaseMoveRot));
}
