#pragma once

#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSystem;

// Something the front end draws. Enabled renderers on active objects are listed by the
// RenderSystem, so a frame never scans the world for them.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    Material material;

    // World-space box around what is drawn.
    virtual Bounds bounds() const = 0;
    // Inside the view of an enabled camera that draws this object's layer. Computed on demand.
    bool isVisible() const;

protected:
    Renderer() = default;
    void InternalEnable() override;
    void InternalDisable() override;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
    size_t systemIndex_ = SIZE_MAX;
};

}  // namespace engine
