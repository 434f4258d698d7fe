// bench-deps: engine_tween engine_ui
// The widget tree of a busy menu (about 400 widgets under two canvases): a frame with coin-burst
// tweens restarting all the time, a pointer hit test, and the draw list a front end reads.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// Create is told to build the object with a RectTransform as its transform, and that is what makes
// the downcast valid. The object belongs to the world; the caller gets a borrowed pointer.
engine::RectTransform* Add(const char* name, engine::Transform* parent, engine::Vector2 pos,
                           engine::Vector2 size) {
    auto* rt = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>(name, parent)->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Two canvases: 20 panels of 10 buttons with labels, and a HUD of 100 coins.
struct Menu {
    // Borrowed pointers, valid while the World lives, so a Menu has to be built after the World it
    // fills.
    std::vector<engine::RectTransform*> coins;
    Menu() {
        engine::Screen::SetResolution(1280, 720);
        engine::Canvas* menu = engine::Canvas::Create("Menu", 0);
        for (int p = 0; p < 20; ++p) {
            // All 20 panels have the full screen size and the same position, so they lie stacked
            // and a pointer position has many overlapping candidates.
            auto* panel = Add("Panel", menu->transform(), {0, 0}, {1280, 720});
            panel->gameObject()->AddComponent<engine::CanvasGroup>();
            panel->gameObject()->AddComponent<engine::Image>()->color =
                engine::Color(0, 0, 0, 0.2f);
            for (int b = 0; b < 10; ++b) {
                // Buttons are 100 by 25 at steps of 110 and 30, which leaves gaps of 10 and 5.
                // Each panel fills its own row: panel 0 at y -300, panel 19 at y 270.
                auto* btn =
                    Add("Btn", panel, {-500.0f + b * 110.0f, -300.0f + p * 30.0f}, {100, 25});
                btn->gameObject()->AddComponent<engine::Image>();
                btn->gameObject()->AddComponent<engine::Button>();
                auto* label = Add("Text", btn, {0, 0}, {100, 25});
                label->gameObject()->AddComponent<engine::Text>()->text = "<b>BUY</b>";
            }
        }
        engine::Canvas* hud = engine::Canvas::Create("Hud", 10);
        for (int c = 0; c < 100; ++c) {
            auto* coin = Add("Coin", hud->transform(), {0, 0}, {32, 32});
            // Coins opt out of pointer hits, so one lying over a button does not take the pointer
            // from it.
            coin->gameObject()->AddComponent<engine::Image>()->raycastTarget = false;
            coins.push_back(coin);
        }
    }
    // Every coin not in flight starts one (a burst, as the reward screens play them).
    void Burst() {
        for (engine::RectTransform* coin : coins) {
            // Keeps each coin to one tween at a time, so a burst never has more than 100 moves in
            // flight and the pool can stop growing.
            if (engine::Tweens::IsTweening(coin)) continue;
            coin->SetLocalPosition(engine::Vector3(0, 0, 0));
            // The callback captures the pointer by value because it runs in a later frame, when
            // the loop variable is gone.
            engine::Tweens::Move(coin, engine::Vector3(1200, 680, 1), 0.3f)
                .SetEase(engine::Ease::InOutFlash)
                .SetUpdate(true)
                .OnComplete([coin] { coin->SetLocalPosition(engine::Vector3(0, 0, 0)); });
        }
    }
};

void BM_FrameWithCoinBursts(benchmark::State& state) {
    engine::World world;
    Menu menu;
    for (int i = 0; i < 120; ++i) {  // warm: the pool has held every coin at once
        menu.Burst();
        world.Step();
    }
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        // Covers both the restarting of coins and the frame that advances them, so an allocation
        // in either one shows up.
        bench_support::AllocationWindow window;
        menu.Burst();
        world.Step();
        allocations += window.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    // Read after the loop; a capacity above what 100 coins need would point to tweens piling up.
    state.counters["tween_pool"] =
        static_cast<double>(engine::TweenSystem::Get()->stats().capacity);
}
BENCHMARK(BM_FrameWithCoinBursts)->Unit(benchmark::kMicrosecond);

void BM_PointerHitTest(benchmark::State& state) {
    engine::World world;
    Menu menu;
    // One frame passes before measuring. No burst is started here, so the tree stays still and the
    // loop times hit tests alone.
    world.Step();
    engine::UiSystem* ui = engine::UiSystem::Get();
    float x = 100;
    for (auto _ : state) {
        // Sweeps the pointer across the screen at mid height in steps of 7. From 100 it climbs to
        // 1206, the first value above 1200, then returns to 100, which gives 159 different
        // positions.
        x = x > 1200 ? 100 : x + 7;
        benchmark::DoNotOptimize(ui->Raycast(engine::Vector2(x, 360)));
    }
}
BENCHMARK(BM_PointerHitTest)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
    engine::World world;
    Menu menu;
    world.Step();
    engine::UiSystem* ui = engine::UiSystem::Get();
    // Kept outside the loop so that the vector's storage can be reused from one build to the next.
    std::vector<engine::UiDrawItem> items;
    for (auto _ : state) {
        ui->BuildDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
