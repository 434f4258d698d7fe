#pragma once

#include <string>

#include "engine/math/Color.h"

namespace engine {

// What a renderer's surface looks like; flat colour is all the front end draws.
struct Material {
    std::string name = "Default";
    Color color = Color::white;
};

}  // namespace engine
