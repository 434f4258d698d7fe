/*
 * Translates between layer names and bit positions through one table of 32 names, built on first
 * use and shared by the whole process. Lookups and renames use the same table, so a rename affects
 * later lookups but not masks that were already computed.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Debug.h"

namespace engine {

namespace {

std::array<std::string, 32> BuiltInNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = BuiltInNames();
    return names;
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Debug::LogWarning("[Physics] LayerMask.GetMask: no layer is named \"", name, "\"");
            continue;
        }
        // With the built-in names, "Default" and "Water" give 1 << 0 | 1 << 4 = 17. Naming a layer
        // twice changes nothing.
        mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("[Physics] SetLayerName: layer ", layer, " is outside 0..31");
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames_() {
    Names() = BuiltInNames();
}

}  // namespace engine
