/*
 * Enters a light in the current world's render list on enable and takes it out on disable or
 * destruction.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace engine {

Light::~Light() {
    if (registered_ && system_ != nullptr) system_->Remove_(this);
}

void Light::InternalEnable() {
    if (RenderSystem* s = RenderSystem::Get()) s->Add_(this);
}

void Light::InternalDisable() {
    if (registered_ && system_ != nullptr) system_->Remove_(this);
}

}  // namespace engine
