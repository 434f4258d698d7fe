/*
 * Keeps the current world's lists of cameras, renderers and lights. Cameras and lights carry a
 * flag that makes a repeated add or remove harmless, and erasing them keeps the rest in order.
 * Renderers instead store their own list position, so removal needs no search but reorders the
 * list.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem* RenderSystem::Get() {
    World* w = World::current();
    return w != nullptr ? w->GetOrAddSystem<RenderSystem>() : nullptr;
}

RenderSystem* RenderSystem::Find() {
    World* w = World::current();
    return w != nullptr ? w->GetSystem<RenderSystem>() : nullptr;
}

const std::vector<Camera*>& RenderSystem::camerasByDepth() {
    // Sorts a copy, so cameras_ keeps its enable order. The next call overwrites the returned
    // list.
    byDepth_.assign(cameras_.begin(), cameras_.end());
    // Depths 1, 0, 1 for A, B, C give B, A, C.
    std::stable_sort(byDepth_.begin(), byDepth_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return byDepth_;
}

void RenderSystem::Add_(Camera* c) {
    if (c->registered_) return;
    c->registered_ = true;
    c->system_ = this;
    cameras_.push_back(c);
}

void RenderSystem::Remove_(Camera* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    // Order matters for Camera::main, and cameras are few.
    auto it = std::find(cameras_.begin(), cameras_.end(), c);
    if (it != cameras_.end()) cameras_.erase(it);
}

void RenderSystem::Add_(Renderer* r) {
    if (r->systemIndex_ != SIZE_MAX) return;
    r->system_ = this;
    r->systemIndex_ = renderers_.size();
    // Room for a map's renderers at once: pooled effects shown in a fight (blood, sparks) must
    // not grow the list in the frame they appear.
    if (renderers_.capacity() == 0) renderers_.reserve(4096);
    renderers_.push_back(r);
}

void RenderSystem::Remove_(Renderer* r) {
    const size_t i = r->systemIndex_;
    r->systemIndex_ = SIZE_MAX;
    // An unlisted renderer has SIZE_MAX here and stops at the range check, before the list is
    // indexed.
    if (i >= renderers_.size() || renderers_[i] != r) return;
    if (i + 1 != renderers_.size()) {
        // The last renderer fills the gap and must learn its new index: removing B from A, B, C, D
        // leaves A, D, C, with D at 1.
        renderers_[i] = renderers_.back();
        renderers_[i]->systemIndex_ = i;
    }
    renderers_.pop_back();
}

void RenderSystem::Add_(Light* l) {
    if (l->registered_) return;
    l->registered_ = true;
    l->system_ = this;
    lights_.push_back(l);
}

void RenderSystem::Remove_(Light* l) {
    if (!l->registered_) return;
    l->registered_ = false;
    auto it = std::find(lights_.begin(), lights_.end(), l);
    if (it != lights_.end()) lights_.erase(it);
}

}  // namespace engine
