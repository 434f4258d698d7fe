#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

void CanvasGroup::Apply(const GameObject* go, State& state) {
    for (const auto& c : go->components()) {
        auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (g == nullptr || !g->isActiveAndEnabled()) continue;
        const float a = Mathf::Clamp01(g->alpha);
        if (g->ignoreParentGroups) {
            state = State{a, g->interactable, g->blocksRaycasts};
        } else {
            state.alpha *= a;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        }
    }
}

CanvasGroup::State CanvasGroup::Effective(const GameObject* go) {
    // Walk up collecting groups; the outermost applies first, so collect the chain, then fold
    // from the top. A group that ignores its parents cuts the chain.
    const GameObject* chain[128];
    int n = 0;
    for (const Transform* t = go ? go->transform() : nullptr; t != nullptr && n < 128;
         t = t->parent()) {
        chain[n++] = t->gameObject();
        bool stop = false;
        for (const auto& c : t->gameObject()->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
                g && g->isActiveAndEnabled() && g->ignoreParentGroups)
                stop = true;
        if (stop) break;
    }
    State s;
    for (int i = n - 1; i >= 0; --i)
        Apply(chain[i], s);
    return s;
}

}  // namespace engine
