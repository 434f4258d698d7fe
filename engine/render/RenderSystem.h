#pragma once

#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Camera;
class Light;
class Renderer;

// The render model a front end draws from: every enabled camera, renderer and light on an
// active object, kept up to date by the components themselves. Pointers are valid until the
// component is disabled or destroyed; do not change the world while iterating.
class RenderSystem : public WorldSystem {
public:
    // The current world's system, added on first use; null without a world.
    static RenderSystem* Get();
    // The current world's system if something has made it; never adds one.
    static RenderSystem* Find();

    // In the order they were enabled (Camera::main depends on it).
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Cameras in draw order: by depth, ties in the order they were enabled.
    const std::vector<Camera*>& camerasByDepth();
    // In no particular order.
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }

    void Add_(Camera* c);
    void Remove_(Camera* c);
    void Add_(Renderer* r);
    void Remove_(Renderer* r);
    void Add_(Light* l);
    void Remove_(Light* l);

private:
    std::vector<Camera*> cameras_;
    std::vector<Camera*> byDepth_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
};

}  // namespace engine
