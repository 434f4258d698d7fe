#pragma once

#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class RenderSystem;

// With the engine's values.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };

// A light for the front end's shading. A directional light shines along its transform's
// forward axis.
class Light : public Behaviour {
public:
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // degrees, spot only

protected:
    void InternalEnable() override;
    void InternalDisable() override;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
    bool registered_ = false;
};

}  // namespace engine
