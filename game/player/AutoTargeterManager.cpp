/*
 * Aims a pointer transform at the target and splits its local angles between two pivots.
 */
#include "game/player/AutoTargeterManager.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

void AutoTargeterManager::LateUpdate() {
    engine::Transform* target = ToLookAtObject.get();
    engine::Transform* pointer = AutoTargeterObject.get();
    if (target == nullptr || pointer == nullptr) return;
    // Coinciding positions give no direction to look in, so the pivots keep their last rotation.
    if ((target->position() - pointer->position()).sqrMagnitude() <= 0.0f) return;
    pointer->LookAt(target);
    const engine::Vector3 euler = pointer->localEulerAngles();
    if (engine::Transform* upDown = UpDownRotateObject.get())
        upDown->SetLocalRotation(engine::Quaternion::Euler(euler.x, 0.0f, 0.0f));
    // Yaw goes here alone; neither pivot receives roll.
    if (engine::Transform* left = LeftRotateObject.get())
        left->SetLocalRotation(engine::Quaternion::Euler(0.0f, euler.y, 0.0f));
}
