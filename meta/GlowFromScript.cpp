/*
 * Emits glows at a steady interval from a fixed ring of pooled objects. The coroutine begun in
 * OnEnable waits until MakePool has run, then spawns one glow per round. Each glow moves,
 * optionally spins and grows, and fades in and out; the end of the fade hands it to TurnOff, which
 * readies it for its next turn.
 */
#include "meta/GlowFromScript.h"

#include <cmath>

#include "common/YieldWaitSecondsScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

void GlowFromScript::Start() {
    StartSizeVector = engine::Vector3(StartSize, StartSize, StartSize);
    EndSizeVector = engine::Vector3(EndSize, EndSize, EndSize);
    // Comes after the sizes because it sets IsReady, which lets the coroutine spawn with them.
    MakePool();
}

void GlowFromScript::OnEnable() {
    StartCoroutine(StartProcess());
}

void GlowFromScript::MakePool() {
    ListOfObjects.clear();
    engine::Transform* parent = origin ? origin.get() : transform();
    if (!GlowPrefab.empty()) {
        for (int k = 0; k < TotalPoolObjects; ++k) {
            const auto& prefab = GlowPrefab[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(GlowPrefab.size())))];
            engine::GameObject* glow = Instantiate(prefab, parent);
            // A failed copy is skipped, so the pool may hold fewer than TotalPoolObjects;
            // UseFromPool goes by the real size.
            if (glow == nullptr) continue;
            glow->SetActive(false);
            ListOfObjects.emplace_back(glow);
        }
    }
    // One before the start, so the first use yields index 0.
    IndexOfList = -1;
    IsReady = true;
}

engine::Coroutine GlowFromScript::StartProcess() {
    while (enabled()) {
        // OnEnable comes before Start, so on the first run the pool does not exist yet.
        while (!IsReady)
            co_await engine::nextFrame;
        SpawnPrefabGlow();
        switch (GlowIntervalSpeedTypeIs) {
            case GlowIntervalSpeedType::ExtremlySlow:
                co_await YieldWaitSecondsScript::waitForSeconds1_7;
                break;
            case GlowIntervalSpeedType::Slow:
                co_await YieldWaitSecondsScript::waitForSeconds0_7;
                break;
            case GlowIntervalSpeedType::Normal:
                co_await YieldWaitSecondsScript::waitForSeconds0_5;
                break;
            case GlowIntervalSpeedType::Fast:
                co_await YieldWaitSecondsScript::waitForSeconds0_1;
                break;
            case GlowIntervalSpeedType::ExtremlyFast:
                co_await YieldWaitSecondsScript::waitForSeconds0_01;
                break;
        }
    }
}

engine::GameObject* GlowFromScript::UseFromPool() {
    if (ListOfObjects.empty()) return nullptr;
    // Walks the ring in order, 0, 1, 2, 0 for three objects, without asking whether the glow is
    // still in flight.
    IndexOfList = (IndexOfList + 1) % static_cast<int>(ListOfObjects.size());
    return ListOfObjects[static_cast<size_t>(IndexOfList)].get();
}

// Only the height varies; x is kept. The absolute value folds targets below the parent's origin
// upwards: with y 20, radius 50 and a draw of -0.8, 20 - 40 = -20 becomes 20.
engine::Vector3 GlowFromScript::GetRandomPointInASemiCircle(engine::Vector3 originPos) const {
    const engine::Vector2 p = engine::Random::insideUnitCircle();
    return engine::Vector3(originPos.x, std::fabs(originPos.y + p.y * travelRadius), 0.0f);
}

void GlowFromScript::SpawnPrefabGlow() {
    engine::GameObject* glow = UseFromPool();
    if (glow == nullptr) return;
    const engine::Vector3 o = origin ? origin->localPosition() : engine::Vector3::zero;
    const float x = o.x + engine::Random::Range(-spawnLength, spawnLength);
    engine::Transform* t = glow->transform();
    // The ring may hand back a glow that is still moving, and its old tweens would fight the new
    // ones.
    engine::Tweens::KillTweensOf(t);
    glow->SetActive(true);
    t->SetLocalPosition(engine::Vector3(x, o.y, 0.0f));
    t->SetLocalScale(StartSizeVector);
    t->SetLocalRotation(engine::Quaternion::identity);

    const engine::Vector3 target = GetRandomPointInASemiCircle(engine::Vector3(x, o.y, 0.0f));
    const float d = engine::Random::Range(GlowMoveDurationRangeMin, GlowMoveDurationRangeMax);
    // `last` ends up as the latest tween started, in the order move, spin, scale; that is the only
    // one TurnOff finishes early.
    engine::Tween last = engine::Tweens::LocalMove(t, target, d);
    if (CanRotate) {
        last = engine::Tweens::LocalRotate(
                   t, EndRotate,
                   engine::Random::Range(GlowRotDurationRangeMin, GlowRotDurationRangeMax),
                   engine::RotateMode::LocalAxisAdd)
                   .SetRelative()
                   .SetEase(engine::Ease::Linear);
    }
    // Outlasts the glow: with d = 2 the two fades end after 2 s while the scaling needs 3 s, so
    // TurnOff cuts it short.
    if (CanChangeSize) last = engine::Tweens::Scale(t, EndSizeVector, 1.5f * d);
    if (auto* image = glow->GetComponent<engine::Image>()) {
        engine::Tweens::KillTweensOf(image);
        engine::Ref<GlowFromScript> self = this;
        engine::Ref<engine::Image> img = image;
        engine::Ref<engine::GameObject> obj = glow;
        // The fade out starts only once the fade in is done, each taking half of d. The objects
        // are tested again at each stage because they may be gone by then.
        engine::Tweens::Fade(image, 1.0f, 0.5f * d).OnComplete([self, img, obj, d, last] {
            if (!img) return;
            engine::Tweens::Fade(img.get(), 0.0f, 0.5f * d).OnComplete([self, obj, last] {
                if (self && obj) self->TurnOff(obj.get(), last);
            });
        });
    }
}

void GlowFromScript::TurnOff(engine::GameObject* glow, engine::Tween tween) {
    // The fade leaves the image at zero alpha; this restores the colour from which the next use
    // starts.
    if (auto* image = glow->GetComponent<engine::Image>()) image->color = ColorToUse;
    // Completing a tween that still runs keeps it from changing the glow after it returns to the
    // pool.
    if (tween.IsActive()) tween.Complete();
    glow->SetActive(false);
}
