/*
 * An object keeps its components in one owning list and answers typed queries by trying TypeCast
 * on each entry in order. Adding a component stores it first and then registers it with the world.
 * Searches over children and parents follow the transform links and repeat the same per-object
 * query at each step. The component-side versions at the end forward to the owner, so both routes
 * give the same result.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"

namespace engine {

class Scene;

// An object in a scene: a name, a tag, a layer, an active switch and its components, the first
// of which is always its Transform. Owned by the world; game code holds Ref<GameObject>.
class GameObject final : public Object {
public:
    // Read directly by Find, so a rename takes effect at the next lookup. Names need not be
    // unique.
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    // Creates an active object in the scene being built, else in the active scene. TTransform
    // lets user-interface objects carry a layout rectangle as their transform.
    template <class TTransform = Transform>
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    // Never null: the constructor sets it and AddComponent refuses a second transform at compile
    // time.
    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    void SetActive(bool value);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // With several matches the one added first wins; null when there is none. A base class as T
    // also matches components derived from it if TypeCast accepts them.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* p = TypeCast<T>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* p = TypeCast<T>(c.get())) out.push_back(p);
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Appends to `out` without clearing it, so one vector can gather the results of several calls.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const;

    // Adding a component may reallocate this vector, so don't add to the object while iterating
    // over it. Component pointers themselves stay valid, as each one is a separate allocation.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // First active object with this name (a path "A/B" is looked up below root "A").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* CreateWithTransform_(std::string name, std::unique_ptr<Transform> t,
                                            Transform* parent);
    void AttachComponent_(Component* c);

    // In order of addition, with the transform at index 0; the destructor relies on this to
    // release the transform last.
    std::vector<std::unique_ptr<Component>> components_;
    // Non-owning alias of the first entry in components_, typed to avoid a cast on each access.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    size_t worldIndex_ = 0;
    // The object's own switch, the only one of the two flags that SetActive writes itself.
    bool activeSelf_ = true;
    // The effective state, which the searches test. It can be false while activeSelf_ is true, for
    // example below an inactive parent.
    bool activeInHierarchy_ = true;
};

template <class TTransform>
GameObject* GameObject::Create(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return CreateWithTransform_(std::move(name), std::make_unique<TTransform>(), parent);
}

// The component is constructed before it is attached, so its constructor must not use gameObject()
// or anything that forwards to it: the pointer is still null there.
template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_base_of_v<Transform, T>, "the transform is created with the object");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    // Stored before attaching, so code run by the registration can already find the component
    // through GetComponent.
    components_.push_back(std::move(owned));
    AttachComponent_(raw);
    return raw;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Returning here prunes the whole subtree, not just this object.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    // Each child's subtree is finished before the next sibling. If B and D are children of this
    // object and C is below B, a match on C is returned before one on D.
    for (int i = 0; i < transform_->childCount(); ++i)
        if (T* p =
                transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive))
            return p;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* p = TypeCast<T>(c.get())) out.push_back(p);
    // The recursion passes the same vector down, so results are in depth-first order and no
    // temporary lists are merged.
    for (int i = 0; i < transform_->childCount(); ++i)
        transform_->GetChild(i)->gameObject()->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at this object itself and, unlike the child searches, does not look at the active
    // state.
    for (const Transform* t = transform_; t != nullptr; t = t->parent())
        if (T* p = t->gameObject()->GetComponent<T>()) return p;
    return nullptr;
}

// Component conveniences forward to the owning object.
template <class T>
T* Component::GetComponent() const {
    // Defined here because Component.h only forward-declares GameObject; code that uses these
    // templates must include this header.
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
