/*
 * Lists a renderer with the current world's RenderSystem while it is enabled, and answers
 * visibility by testing its layer and box against the cameras.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Renderer::~Renderer() {
    // The index tells whether the renderer is listed: Remove_ resets it but leaves system_ set.
    if (system_ != nullptr && systemIndex_ != SIZE_MAX) system_->Remove_(this);
}

void Renderer::InternalEnable() {
    if (RenderSystem* s = RenderSystem::Get()) s->Add_(this);
}

void Renderer::InternalDisable() {
    if (system_ != nullptr && systemIndex_ != SIZE_MAX) system_->Remove_(this);
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    const Bounds b = bounds();
    const int layer = gameObject()->layer;
    for (const Camera* c : Camera::allCameras())
        if (c->DrawsLayer(layer) && c->IsVisible(b)) return true;
    return false;
}

}  // namespace engine
