/*
 * Keeps the enabled Animator and legacy Animation components in two plain lists and ticks them
 * once per stage, legacy clips first. Each component stores its index in its list, so joining and
 * leaving need no search. While a pass runs, leaving just blanks the slot and joining appends at
 * the back; the outermost pass closes the gaps when it ends.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem* AnimationSystem::Get() {
    World* w = World::current();
    return w != nullptr ? w->GetOrAddSystem<AnimationSystem>() : nullptr;
}

template <class T>
void AnimationSystem::AddTo(std::vector<T*>& list, T* item) {
    // The stored index counts as membership only when that slot holds the item, so adding twice
    // leaves one entry.
    if (item->systemIndex_ < list.size() && list[item->systemIndex_] == item) return;
    item->systemIndex_ = list.size();
    item->system_ = this;
    list.push_back(item);
}

template <class T>
void AnimationSystem::RemoveFrom(std::vector<T*>& list, T* item) {
    const size_t i = item->systemIndex_;
    item->systemIndex_ = SIZE_MAX;
    if (i >= list.size() || list[i] != item) return;
    if (iterating_ > 0) {
        // Keep the indices of the pass in progress valid; compact when it ends.
        list[i] = nullptr;
        dirty_ = true;
        return;
    }
    // The last entry fills the gap, so removal takes constant time but does not keep the list's
    // order.
    if (i + 1 != list.size()) {
        list[i] = list.back();
        if (list[i] != nullptr) list[i]->systemIndex_ = i;
    }
    list.pop_back();
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (list[r] == nullptr) continue;
        list[r]->systemIndex_ = w;
        list[w++] = list[r];
    }
    list.resize(w);
}

void AnimationSystem::Add_(Animator* a) {
    AddTo(animators_, a);
}
void AnimationSystem::Remove_(Animator* a) {
    RemoveFrom(animators_, a);
}
void AnimationSystem::Add_(Animation* a) {
    AddTo(animations_, a);
}
void AnimationSystem::Remove_(Animation* a) {
    RemoveFrom(animations_, a);
}

void AnimationSystem::OnAnimationStage() {
    ++iterating_;
    // Components enabled during the pass wait for the next frame, as a state entered now has
    // not been seen by anyone yet.
    const size_t legacy = animations_.size();
    for (size_t i = 0; i < legacy; ++i)
        if (Animation* a = animations_[i]) a->Tick_();
    // Counted after the legacy loop, so an Animator enabled during that loop still advances this
    // frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->Tick_();
    if (--iterating_ == 0 && dirty_) {
        Compact(animators_);
        Compact(animations_);
        dirty_ = false;
    }
}

}  // namespace engine
