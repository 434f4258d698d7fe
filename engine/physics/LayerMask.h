#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of the 32 object layers as bits, and the project's table of layer names. The table is
// process-wide, like the project settings it stands for; unnamed layers have the empty name.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}  // NOLINT: a mask is used as its bits
    constexpr operator int() const { return value; }

    // Bits of the named layers; an unknown name adds nothing and logs a warning.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names>
    static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }
    // -1 when no layer has this name.
    static int NameToLayer(std::string_view layerName);
    // Empty for unnamed or out-of-range layers.
    static std::string LayerToName(int layer);
    // Layers 0..31; the built-in names ("Default", "TransparentFX", "Ignore Raycast", "Water",
    // "UI") may be replaced like any other.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in table (tests).
    static void ResetLayerNames_();
};

}  // namespace engine
