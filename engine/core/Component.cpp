/*
 * Lookups forward to the owning object, so they need an attached component: gameObject_ is null
 * until then.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

// Without a current world nothing is re-evaluated and the cached enabled state stays as it was.
void Component::SyncEnabledState_() {
    if (World* w = World::current()) w->SyncComponent(this);
}

}  // namespace engine
