#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;

// Fades and switches off interaction for a whole subtree. Effects multiply (alpha) or combine
// (interactable, blocksRaycasts) down the hierarchy until a group that ignores its parents.
// Only active and enabled groups count.
class CanvasGroup : public UIBehaviour {
public:
    float alpha = 1.0f;          // clamped to 0..1 where it is used
    bool interactable = true;    // false: selectables below ignore the pointer and Click()
    bool blocksRaycasts = true;  // false: pointers pass through to what is below
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the groups on `go` and above.
    static State Effective(const GameObject* go);
    // Applies the groups on one object to a state inherited from above.
    static void Apply(const GameObject* go, State& state);

    uint32_t uiFlags_() const override { return kCanvasGroup; }
};

}  // namespace engine
