/*
 * Ties the layer numbers to their names through one table, which both registers the names with the
 * engine and answers lookups by name.
 */
#include "scenes/Layers.h"

#include <cstring>

#include "engine/physics/LayerMask.h"

namespace layers {

namespace {
struct Named {
    int layer;
    const char* name;
};
// A layer left out here gets no engine name, and FromName cannot find it.
constexpr Named kNames[] = {{Default, "Default"},
                            {IgnoreRaycast, "Ignore Raycast"},
                            {UI, "UI"},
                            {Ground, "Ground"},
                            {Building, "Building"},
                            {Enemy, "Enemy"},
                            {Player, "Player"},
                            {Barrel, "Barrel"},
                            {Chest, "Chest"},
                            {Scope, "Scope"},
                            {PlayerBody, "PlayerBody"}};
}  // namespace

void RegisterLayerNames() {
    for (const Named& n : kNames)
        engine::LayerMask::SetLayerName(n.layer, n.name);
}

// The match is exact: "Enemy" gives 10, "enemy" gives -1. The name must not be null.
int FromName(const char* name) {
    for (const Named& n : kNames)
        if (std::strcmp(n.name, name) == 0) return n.layer;
    return -1;
}

}  // namespace layers
