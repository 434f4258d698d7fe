#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Animation;
class Animator;

// Runs the animation stage: every enabled Animator and legacy Animation advances once per frame,
// after Update, routines and delayed calls and before LateUpdate. Components join while they are
// active and enabled; the lists change in place while the stage runs (a handler may switch an
// animated object off), so nothing is allocated per frame.
class AnimationSystem : public WorldSystem {
public:
    // The current world's system, added on first use; null without a world.
    static AnimationSystem* Get();

    void OnAnimationStage() override;

    const std::vector<Animator*>& animators() const { return animators_; }
    const std::vector<Animation*>& animations() const { return animations_; }

    void Add_(Animator* a);
    void Remove_(Animator* a);
    void Add_(Animation* a);
    void Remove_(Animation* a);

private:
    template <class T>
    void AddTo(std::vector<T*>& list, T* item);
    template <class T>
    void RemoveFrom(std::vector<T*>& list, T* item);
    template <class T>
    static void Compact(std::vector<T*>& list);

    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
    int iterating_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
