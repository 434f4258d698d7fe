/*
 * Keeps the slot registry that weak handles resolve through, and forwards the static calls to the
 * current world. Construction takes a slot, reusing the most recently freed one first, and
 * destruction gives it back with a raised generation, so older handles stop matching. With no
 * current world, the forwarding calls do nothing or return null.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Object::Object() : instanceId_(nextInstanceId_++) {
    if (freeHead_ != UINT32_MAX) {
        slot_ = freeHead_;
        freeHead_ = slots_[slot_].nextFree;
    } else {
        slot_ = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    // Bound only after push_back, which may move the slots.
    Slot& s = slots_[slot_];
    s.object = this;
    generation_ = s.generation;
}

Object::~Object() {
    Slot& s = slots_[slot_];
    s.object = nullptr;
    // Skips 0 on wrap, because a Ref with generation 0 reads as null: 7 goes to 8, but 4294967295
    // goes to 1.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.nextFree = freeHead_;
    freeHead_ = slot_;
}

void Object::Destroy(Object* obj, float delay) {
    World::RequireMainThread("Destroy");
    if (obj == nullptr) return;
    if (World* w = World::current()) w->RequestDestroy(obj, delay);
}

void Object::Destroy(GameObject* obj, float delay) {
    Destroy(static_cast<Object*>(obj), delay);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (obj == nullptr) return;
    if (World* w = World::current()) w->DontDestroyOnLoad(obj);
}

GameObject* Object::Instantiate(const Prefab& prefab, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    World* w = World::current();
    return w ? w->Instantiate(prefab, &position, &rotation, parent) : nullptr;
}

GameObject* Object::Instantiate(const Prefab& prefab, Transform* parent) {
    World* w = World::current();
    return w ? w->Instantiate(prefab, nullptr, nullptr, parent) : nullptr;
}

}  // namespace engine
