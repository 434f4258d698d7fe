#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Object;
enum class TweenKind : uint8_t;

// Runs the world's tweens once per frame, after the behaviours' Update: scaled tweens by
// Time::deltaTime, unscaled ones by Time::unscaledDeltaTime. A tween created before that stage
// advances in the same frame. Tweens are pooled in fixed chunks: once the pool has held as many
// tweens at once as play needs, creating one allocates nothing.
class TweenSystem : public WorldSystem {
public:
    // The current world's system, created on first use; null without a world.
    static TweenSystem* Get();
    // The current world's system if it exists.
    static TweenSystem* Find();

    struct Stats {
        size_t capacity = 0;            // pooled slots
        size_t active = 0;              // tweens alive (including killed ones not yet reclaimed)
        uint64_t chunkAllocations = 0;  // pool growths since the system was made
        uint64_t created = 0;
    };
    Stats stats() const;
    // Grows the pool to hold `count` tweens at once.
    void Reserve(size_t count);

    // Kills the tweens tied to `target` (or, for a game object, to its components); with
    // `complete` they jump to their end first. Returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    int CompleteTweensOf(const Object* target);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    int PlayingCount() const;

    void OnUpdate() override;

    // Engine use (Tweens, Tween).
    Tween Create_(TweenKind kind, Object* target, float duration);
    TweenSlot* Resolve_(uint32_t index, uint32_t generation);
    void Complete_(TweenSlot& s);
    void Kill_(TweenSlot& s, bool runOnKill);
    void Start_(TweenSlot& s);
    void ApplyAt_(TweenSlot& s, double elapsed);
    void Apply_(TweenSlot& s, int loop, float local);

    TweenSystem();
    ~TweenSystem() override;

private:
    static constexpr size_t kChunk = 64;
    void Grow_();
    void Step_(TweenSlot& s, double dt);
    void Reclaim_();
    bool Matches_(const TweenSlot& s, const Object* target, const GameObject* go) const;
    TweenSlot& At_(uint32_t index);
    const TweenSlot& At_(uint32_t index) const;

    std::vector<std::unique_ptr<TweenSlot[]>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
    uint64_t chunkAllocations_ = 0;
    uint64_t created_ = 0;
    int callbackDepth_ = 0;  // slots are reclaimed only when no callback is running
    bool needsReclaim_ = false;
    static inline uint32_t nextGeneration_ = 1;  // process-wide: handles never alias across worlds
};

}  // namespace engine
