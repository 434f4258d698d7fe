#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;
class Prefab;

// Base of everything the world owns (game objects and components). Every live object has a slot
// in the registry; a `Ref<T>` names an object by slot and generation, so it reads as null once
// the object is gone, as the engine's objects compare equal to null after destruction.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the lifetime of the process; never reused.
    int GetInstanceID() const { return instanceId_; }

    // Destroyed at the end of the frame in which the delay (seconds of game time) has elapsed;
    // OnDisable then OnDestroy run first. Destroying twice is harmless.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void Destroy(GameObject* obj, float delay = 0.0f);

    // Moves a root object (with its children) into the scene that survives single loads.
    static void DontDestroyOnLoad(Object* obj);

    // Builds a fresh copy of the prefab. Position and rotation are in world space; the new root
    // is parented under `parent` (none: the scene being built, else the active scene).
    static GameObject* Instantiate(const Prefab& prefab, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

    // Set while a Destroy request is pending; the object still answers calls until then.
    bool isDestroyRequested() const { return destroyRequested_; }

    // Registry access for Ref<T>. Generation 0 is never valid.
    uint32_t registrySlot_() const { return slot_; }
    uint32_t registryGeneration_() const { return generation_; }
    static Object* Resolve_(uint32_t slot, uint32_t generation) {
        if (slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    friend class World;

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    // Process-wide, main thread only. Generations keep rising across worlds, so a Ref that
    // outlives its world stays null instead of aliasing a newer object.
    static inline std::vector<Slot> slots_{};
    static inline uint32_t freeHead_ = UINT32_MAX;
    static inline int nextInstanceId_ = 1;

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int instanceId_ = 0;
    bool destroyRequested_ = false;
};

}  // namespace engine
