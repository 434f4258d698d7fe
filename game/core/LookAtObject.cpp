#include "game/core/LookAtObject.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace {
// To the bit: a look is skipped only where it would set exactly what is there.
bool Same(const engine::Vector3& a, const engine::Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const engine::Quaternion& a, const engine::Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

void LookAtObject::Start() {
    IniScale = transform()->localScale();
}

void LookAtObject::Update() {
    engine::GameObject* target = ToLookAtObject.get();
    if (target == nullptr) return;
    engine::Transform* t = transform();
    // Read in the order LookAt reads them, and the parent's turn only where it would use it.
    const engine::Vector3 at = target->transform()->position();
    const engine::Vector3 from = t->position();
    if ((at - from).sqrMagnitude() >= 1e-12f) {
        const engine::Transform* parent = t->parent();
        const engine::Quaternion up =
            parent != nullptr ? parent->rotation() : engine::Quaternion::identity;
        if (!looked_ || !Same(at, lookedAt_) || !Same(from, lookedFrom_) ||
            !Same(up, lookedParent_) || !Same(t->localRotation(), lookedResult_)) {
            t->LookAt(at);
            looked_ = true;
            lookedAt_ = at;
            lookedFrom_ = from;
            lookedParent_ = up;
            lookedResult_ = t->localRotation();
        }
    }
    if (CanChangeSize) {
        CurrentDistance = engine::Vector3::Distance(t->position(), target->transform()->position());
        MultiplierValue =
            engine::Mathf::Clamp(offsetMultiplier * CurrentDistance, MinLimit, MaxLimit);
        t->SetLocalScale(IniScale * MultiplierValue);
    } else {
        t->SetLocalScale(IniScale);
    }
}
