#include "game/player/PlayerBodyFraming.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/player/CharacterInGameData.h"

namespace {
constexpr float kReferenceFov = 60.0f;
constexpr float kReferenceAspect = 16.0f / 9.0f;
}  // namespace

void PlayerBodyFraming::Frame() {
    engine::Transform* pivot = LookPivot.get();
    if (pivot == nullptr) return;
    engine::Vector3 offset = Offset;
    if (const engine::Camera* camera = ViewCamera.get()) {
        // Distance grows as the half-angle's tangent shrinks, which keeps the height on screen;
        // the sideways place follows the screen's width.
        const float half =
            engine::Mathf::Clamp(camera->fieldOfView, 5.0f, 120.0f) * 0.5f * engine::Mathf::Deg2Rad;
        const float reference = kReferenceFov * 0.5f * engine::Mathf::Deg2Rad;
        offset.z *= std::tan(reference) / std::tan(half);
        offset.x *= engine::Mathf::Clamp(camera->aspect(), 0.5f, 4.0f) / kReferenceAspect;
    }
    // The body stands upright on the floor and turns with the look's heading only; the look's
    // pitch bends its spine, which carries the head, the arms and the gun in the hands. Turning
    // the whole body with the pitch tipped it over and sank its legs through the ground.
    const engine::Vector3 ahead = pivot->rotation() * engine::Vector3::forward;
    const float flat = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    const float pitch = std::atan2(-ahead.y, flat) * engine::Mathf::Rad2Deg;  // down is positive
    const engine::Quaternion heading =
        flat > 1e-4f ? engine::Quaternion::LookRotation(engine::Vector3(ahead.x, 0.0f, ahead.z))
                     : engine::Quaternion::identity;
    // Looking down, a body standing still climbs up the view: it steps aside as well, out
    // toward the view's left edge, so it stays clear of the crosshair and takes no more of the
    // view. Its sideways place is a share of the view's width, so the step is too.
    const float down =
        engine::Mathf::Clamp01((pitch - LookDownFrom) / (LookDownFull - LookDownFrom));
    offset.x *= 1.0f + LookDownStepAside * down;
    engine::Vector3 place = pivot->position() + heading * offset;
    // The feet on the floor the player's walking body stands on.
    if (const engine::Transform* walker = transform()->parent()) place.y = walker->position().y;
    transform()->SetPositionAndRotation(place, heading);
    const engine::Quaternion bend =
        engine::Quaternion::Euler(engine::Mathf::Clamp(pitch, -MaxSpineBend, MaxSpineBend), 0, 0);
    engine::Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i) {
        engine::GameObject* character = self->GetChild(i)->gameObject();
        if (!character->activeSelf()) continue;
        auto* data = character->GetComponent<CharacterInGameData>();
        if (data != nullptr && data->mySpineBone) data->mySpineBone->SetLocalRotation(bend);
    }
}
