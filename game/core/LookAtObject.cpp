#include "game/core/LookAtObject.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

void LookAtObject::Start() {
    IniScale = transform()->localScale();
}

void LookAtObject::Update() {
    engine::GameObject* target = ToLookAtObject.get();
    if (target == nullptr) return;
    engine::Transform* t = transform();
    const engine::Transform* parent = t->parent();
    static_assert(sizeof(Facing) == 14 * sizeof(float), "compared as raw bytes");
    Facing now;
    now.from = t->position();
    now.to = target->transform()->position();
    now.parentRotation = parent != nullptr ? parent->rotation() : engine::Quaternion::identity;
    now.local = t->localRotation();
    if (!facingValid_ || std::memcmp(&now, &facing_, sizeof now) != 0) {
        t->LookAt(now.to);
        now.local = t->localRotation();
        facing_ = now;
        facingValid_ = true;
    }
    engine::Vector3 scale = IniScale;
    if (CanChangeSize) {
        CurrentDistance = engine::Vector3::Distance(now.from, now.to);
        MultiplierValue =
            engine::Mathf::Clamp(offsetMultiplier * CurrentDistance, MinLimit, MaxLimit);
        scale = IniScale * MultiplierValue;
    }
    // Written only when it differs, for the same reason.
    const engine::Vector3 had = t->localScale();
    if (std::memcmp(&scale, &had, sizeof scale) != 0) t->SetLocalScale(scale);
}
