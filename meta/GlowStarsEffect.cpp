/*
 * Picks stars at random and replays those that are switched off, each with its own speed and tilt,
 * pausing between them. Enabling starts the loop and sets the flag that each round tests;
 * disabling clears the flag, so the loop ends at its next check.
 */
#include "meta/GlowStarsEffect.h"

#include "common/YieldWaitSecondsScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

void GlowStarsEffect::OnEnable() {
    CanShow = true;
    StartCoroutine(StarLoopProcess());
}

void GlowStarsEffect::OnDisable() {
    CanShow = false;
}

engine::Coroutine GlowStarsEffect::StarLoopProcess() {
    co_await engine::nextFrame;
    while (CanShow && !GlowStarsObjects.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(GlowStarsObjects.size()));
        engine::Animator* star = GlowStarsObjects[static_cast<size_t>(pick)].get();
        if (star == nullptr) {
            // With no wait before the next draw, a list of unset entries would spin here and never
            // give the frame back.
            co_await YieldWaitSecondsScript::waitForSeconds0_25;
            continue;
        }
        engine::GameObject* go = star->gameObject();
        // A star that is still on is left alone; it can be replayed once it is off.
        if (go->activeSelf()) {
            co_await YieldWaitSecondsScript::waitForSeconds0_25;
            continue;
        }
        // Off and on again restarts its animation.
        go->SetActive(false);
        go->SetActive(true);
        star->speed = engine::Random::Range(MinAnimatorRange, MaxAnimatorRange);
        go->transform()->SetLocalEulerAngles(
            engine::Vector3(0, 0, static_cast<float>(engine::Random::Range(0, 150))));
        co_await engine::WaitForSeconds(engine::Random::Range(MinDelayRange, MaxDelayRange));
    }
}
