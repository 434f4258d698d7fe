#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// 32-bit FNV-1a of a state, parameter or event name. Game code may keep the hashes of names it
// sets every frame (`static constexpr int kAim = AnimatorHash("aim")`), as with the engine's ids.
constexpr int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace engine
