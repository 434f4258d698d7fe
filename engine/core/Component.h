#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class MonoBehaviour;
class Transform;
class World;

// Something attached to a game object. The world drives the internal lifecycle below; the
// game-facing hooks live on MonoBehaviour.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // True between the engine's enable and disable calls: the object is active in the
    // hierarchy, the component is enabled (where it has the flag) and has been awakened.
    bool isActiveAndEnabled() const { return enabledState_; }

protected:
    Component() = default;

    // Engine-internal lifecycle, called by the world in the engine's order. Awake runs once,
    // the first time the object is active in the hierarchy; enable/disable follow every change
    // of the effective state; destroy runs once for awakened components.
    virtual void InternalAwake() {}
    virtual void InternalEnable() {}
    virtual void InternalDisable() {}
    virtual void InternalDestroy() {}
    // The component's own switch; components without one are always on.
    virtual bool InternalEnabledFlag() const { return true; }
    // Re-evaluates the effective state after the own switch changed.
    void SyncEnabledState_();

public:
    // The engine asks this of every component on hot paths (hook lists, animator IK, destroys);
    // a flag set by the MonoBehaviour constructor answers it without a dynamic_cast.
    MonoBehaviour* AsMonoBehaviour_() const;

private:
    friend class GameObject;
    friend class World;
    friend class MonoBehaviour;

    bool monoBehaviour_ = false;
    GameObject* gameObject_ = nullptr;
    bool awakened_ = false;
    bool enabledState_ = false;
};

}  // namespace engine
