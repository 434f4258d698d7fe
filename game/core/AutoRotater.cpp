/*
 * Turns each listed object that still exists by its spin speed every Update; ScaledTime entries
 * multiply it by timeScale, so 0 stops them.
 */
#include "game/core/AutoRotater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void AutoRotater::Update() {
    for (const AutoRotaterData& d : RotateObjcets) {
        engine::GameObject* go = d.ObjectToSpin.get();
        if (go == nullptr) continue;
        const float factor = d.ScaledTime ? engine::Time::timeScale : 1.0f;
        go->transform()->Rotate(d.ObjectSpinSpeed * factor, engine::Space::Self);
    }
}
