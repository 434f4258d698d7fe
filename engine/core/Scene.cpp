/*
 * Collects a scene's parentless objects by scanning all objects of the current world; without a
 * world the list is empty.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (World* w = World::current())
        for (const auto& go : w->objects())
            if (go->scene() == this && go->transform()->parent() == nullptr)
                roots.push_back(go.get());
    return roots;
}

}  // namespace engine
