#include "game/player/PlayerBodyFraming.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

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
    const engine::Quaternion turn = pivot->rotation();
    transform()->SetPositionAndRotation(pivot->position() + turn * offset, turn);
}
