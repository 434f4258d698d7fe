/*
 * Builds game objects, hands them to the current world and looks them up again by name, path or
 * tag. Creation gives ownership to the world and returns a plain pointer, and components register
 * with the world as they are attached. Without a current world the lookups return null, while
 * creation asserts.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string n, std::unique_ptr<Transform> t) : name(std::move(n)) {
    transform_ = t.get();
    transform_->gameObject_ = this;
    // The transform goes in first, so the destructor, which pops from the back, releases it last.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Later components may still look at the transform while they go.
    while (!components_.empty())
        components_.pop_back();
}

GameObject* GameObject::CreateWithTransform_(std::string name, std::unique_ptr<Transform> t,
                                             Transform* parent) {
    World* w = World::current();
    assert(w != nullptr && "objects are created inside a World");
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), std::move(t)));
    GameObject* go = owned.get();
    w->AdoptObject(std::move(owned));
    w->RegisterComponent(go->transform_);
    if (parent != nullptr) go->transform_->SetParent(parent, false);
    return go;
}

void GameObject::AttachComponent_(Component* c) {
    c->gameObject_ = this;
    if (World* w = World::current()) w->RegisterComponent(c);
}

void GameObject::SetActive(bool value) {
    World::RequireMainThread("SetActive");
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Runs after the flag is stored, so the world works from the new value.
    if (World* w = World::current()) w->PropagateActive(this);
}

// For "A/B/C" this takes each active root named "A" and resolves "B/C" from its transform; a plain
// name matches at any depth.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    World* w = World::current();
    if (w == nullptr) return nullptr;
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& go : w->objects()) {
        if (!go->activeInHierarchy() || go->name != first) continue;
        if (slash == std::string_view::npos) return go.get();
        if (go->transform()->parent() != nullptr) continue;
        Transform* t = go->transform()->Find(nameOrPath.substr(slash + 1));
        // A missing or inactive target does not end the search, as a later root of the same name
        // may hold the path.
        if (t != nullptr && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    World* w = World::current();
    if (w == nullptr) return nullptr;
    for (const auto& go : w->objects())
        if (go->activeInHierarchy() && go->tag == t) return go.get();
    return nullptr;
}

}  // namespace engine
