/*
 * Turns the object to its target each frame and, if allowed, scales it by distance. The factor is
 * applied to the scale saved at start, not to the current one, so it does not build up over
 * frames.
 */
#include "game/core/LookAtObject.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

void LookAtObject::Start() {
    IniScale = transform()->localScale();
}

void LookAtObject::Update() {
    engine::GameObject* target = ToLookAtObject.get();
    if (target == nullptr) return;
    engine::Transform* t = transform();
    t->LookAt(target->transform());
    if (CanChangeSize) {
        // With a multiplier of 0.1 and limits 1 and 3, a distance of 20 gives 2, while 50 gives 5
        // and is held at 3.
        CurrentDistance = engine::Vector3::Distance(t->position(), target->transform()->position());
        MultiplierValue =
            engine::Mathf::Clamp(offsetMultiplier * CurrentDistance, MinLimit, MaxLimit);
        t->SetLocalScale(IniScale * MultiplierValue);
    } else {
        t->SetLocalScale(IniScale);
    }
}
