// The player's character as the window draws it in a mission: over the shoulder, a small part of
// the view, clear of the crosshair, and nothing of it through the scope.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "frontend/window/Offscreen.h"
#include "game/player/ControllerManager.h"
#include "game/player/FiringManager.h"
#include "scenes/Layers.h"
#include "tests/support/game/MissionHarness.h"

namespace {

struct Difference {
    float fraction = 0.0f;
    bool atCrosshair = false;
};

// Pixels that change when the character's layer is left out: what the character covers.
Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h) {
    Difference d;
    size_t changed = 0;
    const int box = h / 25;  // the crosshair's half size
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            const int delta = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) +
                              std::abs(a[i + 2] - b[i + 2]);
            if (delta <= 12) continue;
            ++changed;
            if (std::abs(x - w / 2) <= box && std::abs(y - h / 2) <= box) d.atCrosshair = true;
        }
    d.fraction = static_cast<float>(changed) / static_cast<float>(w * h);
    return d;
}

TEST(PlayerFramingPicture, TheCharacterCoversAtMostATenthOfTheMissionViewAndNotTheCrosshair) {
    std::string error;
    auto shots = frontend::OffscreenRenderer::Open(error);
    if (!shots) GTEST_SKIP() << "no OpenGL here: " << error;
    // Without shadows, so only the character's own pixels differ.
    shots->renderer().SetQuality(frontend::GlRenderer::Quality::Low);
    testing_support::MissionHarness m;
    ASSERT_TRUE(m.StepUntilReady());
    engine::Camera* camera = FiringManager::instance->PlayerCamera.get();
    const int normal = m.player().NormalCameraCulling;
    const struct { int w, h; } screens[] = {{1280, 720}, {1920, 1080}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Screen::SetResolution(s.w, s.h);
        m.world().Step();
        std::vector<uint8_t> with, without;
        camera->cullingMask = normal;
        ASSERT_TRUE(shots->Render(s.w, s.h, with, error)) << error;
        camera->cullingMask = normal & ~layers::Bit(layers::PlayerBody);
        ASSERT_TRUE(shots->Render(s.w, s.h, without, error)) << error;
        camera->cullingMask = normal;
        const Difference d = Compare(with, without, s.w, s.h);
        EXPECT_LE(d.fraction, 0.10f);
        EXPECT_GT(d.fraction, 0.005f) << "the character shows over the shoulder";
        EXPECT_FALSE(d.atCrosshair);
    }
}

}  // namespace
