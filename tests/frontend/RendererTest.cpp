// The renderer against small worlds: what it draws lands where the camera and the layout say.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/window/Offscreen.h"
#include "frontend/window/WindowFrontEnd.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// The fixture's tests build a small world, step it one frame, render it off screen into an RGBA
// buffer of this size and compare single pixels with what geometry or layout predicts. Draw has to
// come before At, which reads the last picture. One renderer serves the whole suite, while the
// world is made anew for each test. Renderer settings, the content root and the model table
// outlive a test, so a test that changes one puts it back before it ends.
constexpr int kW = 320, kH = 240;

// Alpha is left behind when a pixel is read, so the checks compare colour only.
struct Rgb {
    int r, g, b;
};

class RendererTest : public ::testing::Test {
protected:
    // The renderer is opened once and handed over as a raw pointer, which TearDownTestSuite then
    // has to delete. A failure to open is not a test failure: the pointer stays null and the
    // reason is kept for SetUp to report.
    static void SetUpTestSuite() {
        std::string error;
        shots_ = frontend::OffscreenRenderer::Open(error).release();
        if (shots_ == nullptr) skipReason_ = error;
    }
    // Also runs after a failed open, where deleting the null pointer does nothing.
    static void TearDownTestSuite() {
        delete shots_;
        shots_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so Draw and the tests can use shots_
        // without a null check.
        if (shots_ == nullptr) GTEST_SKIP() << "no OpenGL here: " << skipReason_;
        // Set before the world exists, and equal to the size passed to Render, so that layout
        // units, WorldToScreenPoint and picture pixels agree.
        engine::Screen::SetResolution(kW, kH);
        world_ = std::make_unique<testing_support::TestWorld>();
    }

    // Steps a frame (layouts follow the screen) and renders it.
    void Draw() {
        world_->Step();
        std::string error;
        // The buffer is reused, so a test that compares two pictures takes its readings from the
        // first before it calls Draw again.
        ASSERT_TRUE(shots_->Render(kW, kH, pixels_, error)) << error;
    }
    // The pixel at x, y in screen pixels from the bottom left, as the engine counts.
    Rgb At(int x, int y) const {
        // The picture is stored top row first, hence the flip: At(0, 0) reads row 239, byte 239 *
        // 320 * 4 = 305920. There is no range check, so x must be within 0..319 and y within
        // 0..239.
        const size_t i = (static_cast<size_t>(kH - 1 - y) * kW + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // The tolerance is inclusive and applies to each channel by itself: with the default, {6, 6,
    // 249} still matches pure blue while {7, 0, 255} does not.
    static bool Near(Rgb a, Rgb b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    // The camera is left at the origin looking along +z, so a cube at positive z is in front of
    // it. The solid blue background shares no channel with the red cubes, which makes a miss easy
    // to tell from a hit.
    engine::Camera* MakeCamera() {
        engine::GameObject* go = world_->Create("Camera");
        auto* cam = go->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = engine::Color(0, 0, 1, 1);
        return cam;
    }
    // The colour given is the material's, not the final pixel's, so tests ask for enough red
    // instead of exactly 255.
    engine::MeshRenderer* MakeCube(engine::Vector3 at, engine::Color color) {
        engine::GameObject* go = world_->Create("Cube");
        go->transform()->SetPosition(at);
        auto* mr = go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube);
        mr->material.color = color;
        return mr;
    }
    // With anchors and pivot all at the bottom left, the size delta is the size itself and the
    // position counts from the parent's bottom left corner. The rectangle (100, 50, 80, 60) on the
    // canvas thus covers x 100 to 179 and y 50 to 109. Nested rectangles add their offsets.
    engine::RectTransform* Place(engine::Transform* parent, engine::Rect r) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("W", parent);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetAnchors(engine::Vector2::zero, engine::Vector2::zero);
        rt->SetPivot(engine::Vector2::zero);
        rt->SetSizeDelta(engine::Vector2(r.width, r.height));
        rt->SetAnchoredPosition(engine::Vector2(r.x, r.y));
        return rt;
    }
    // Without a sprite the image is a plain block of its colour, which is what the pixel checks
    // count on.
    engine::Image* PlaceImage(engine::Transform* parent, engine::Rect r, engine::Color c) {
        auto* img = Place(parent, r)->gameObject()->AddComponent<engine::Image>();
        img->color = c;
        return img;
    }

    // Owned by the suite, not by a test; null means that OpenGL could not be opened.
    static inline frontend::OffscreenRenderer* shots_ = nullptr;
    static inline std::string skipReason_;
    std::unique_ptr<testing_support::TestWorld> world_;
    // Four bytes a pixel, top row first: 320 * 240 * 4 = 307200 bytes after a render.
    std::vector<uint8_t> pixels_;
};

TEST_F(RendererTest, CameraDrawsTheMeshesOfItsLayersOnly) {
    engine::Camera* cam = MakeCamera();
    engine::MeshRenderer* cube = MakeCube(engine::Vector3(0, 0, 5), engine::Color(1, 0, 0, 1));
    Draw();
    const Rgb centre = At(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 80);
    EXPECT_LT(centre.g, 10);
    EXPECT_TRUE(Near(At(5, 5), {0, 0, 255})) << "the background is the camera's colour";
    EXPECT_EQ(shots_->renderer().meshesDrawn(), 1);

    cube->gameObject()->layer = 14;
    // Clears bit 14 alone, so the cube vanishes because of its own layer and not because the
    // camera draws nothing at all.
    cam->cullingMask = ~(1 << 14);
    Draw();
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {0, 0, 255})) << "a layer outside the mask is not drawn";

    // All bits set again: the cube's layer no longer hides it, so its absence in the next picture
    // comes from its position alone.
    cam->cullingMask = -1;
    cube->transform()->SetPosition(engine::Vector3(0, 0, -5));
    Draw();
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {0, 0, 255})) << "behind the camera";
    // The count shows that the cube was left out of drawing, not merely drawn where it can't be
    // seen.
    EXPECT_EQ(shots_->renderer().meshesDrawn(), 0);
}

TEST_F(RendererTest, NarrowerFieldOfViewMagnifies) {
    engine::Camera* cam = MakeCamera();
    MakeCube(engine::Vector3(0, 0, 20), engine::Color(1, 0, 0, 1));
    // Width is measured along the middle row, which the cube crosses because it lies on the
    // camera's axis.
    auto redColumns = [&] {
        int n = 0;
        for (int x = 0; x < kW; ++x)
            n += At(x, kH / 2).r > 80 ? 1 : 0;
        return n;
    };
    Draw();
    const int wide = redColumns();
    cam->fieldOfView = 15.0f;
    Draw();
    const int zoomed = redColumns();
    // Guards the ratio below: with no red at all in the wide view, a single red column would
    // satisfy it.
    EXPECT_GT(wide, 0);
    // Going from 60° to 15° magnifies by tan 30° / tan 7.5°, about 4.4. Asking for more than 3
    // leaves room for the rounding of a small cube to whole pixels.
    EXPECT_GT(zoomed, wide * 3);
}

TEST_F(RendererTest, WidgetPixelsAreWhereItsRectangleSays) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    PlaceImage(canvas->transform(), engine::Rect(100, 50, 80, 60), engine::Color(0, 1, 0, 1));
    Draw();
    // There is no camera in this world, so whatever the widget does not cover stays black.
    const Rgb green{0, 255, 0}, black{0, 0, 0};
    // Two pixels in from every edge is inside, two pixels out is outside.
    for (auto [x, y] : {std::pair{102, 52}, {177, 52}, {102, 107}, {177, 107}, {140, 80}})
        EXPECT_TRUE(Near(At(x, y), green)) << x << "," << y;
    // The rectangle's pixels end at 100 and 179 across and at 50 and 109 up, so 97, 182, 47 and
    // 112 each leave two pixels between themselves and the edge.
    for (auto [x, y] : {std::pair{97, 80}, {182, 80}, {140, 47}, {140, 112}})
        EXPECT_TRUE(Near(At(x, y), black)) << x << "," << y;
}

TEST_F(RendererTest, FillsMasksAndGroups) {
    struct Case {
        const char* what;
        // Gets the image and the box around it, so that masks and groups can be put on the parent
        // and shown to act on the child.
        void (*setUp)(engine::Image* img, engine::RectTransform* parent);
        std::vector<std::pair<int, int>> drawn, empty;  // points relative to the 100x100 box
    };
    const Case cases[] = {
        {"horizontal fill from the left",
         [](engine::Image* i, engine::RectTransform*) {
             i->type = engine::Image::Type::Filled;
             i->fillMethod = engine::Image::FillMethod::Horizontal;
             // 0.3 of the 100 pixel width ends at x = 30; the probes at 25 and 40 lie on either
             // side of that.
             i->SetFillAmount(0.3f);
         },
         {{10, 50}, {25, 50}},
         {{40, 50}, {90, 50}}},
        {"radial quarter clockwise from the top",
         [](engine::Image* i, engine::RectTransform*) {
             i->type = engine::Image::Type::Filled;
             i->fillMethod = engine::Image::FillMethod::Radial360;
             // Origin 2 starts the sweep at the top. A clockwise quarter from there fills the
             // upper right quadrant only, where both drawn points lie; the other three quadrants
             // each have an empty point.
             i->fillOrigin = 2;
             i->SetFillAmount(0.25f);
         },
         {{75, 75}, {60, 90}},
         {{25, 75}, {75, 25}, {25, 25}}},
        {"radial three quarters",
         [](engine::Image* i, engine::RectTransform*) {
             i->type = engine::Image::Type::Filled;
             i->fillMethod = engine::Image::FillMethod::Radial360;
             i->fillOrigin = 2;
             // Three quarters clockwise fill the upper right, lower right and lower left, leaving
             // the upper left as the one empty quadrant. A sweep the other way round would leave
             // the upper right empty instead.
             i->SetFillAmount(0.75f);
         },
         {{75, 75}, {75, 25}, {25, 25}},
         {{25, 75}}},
        {"clipped by the mask above",
         [](engine::Image*, engine::RectTransform* p) {
             p->gameObject()->AddComponent<engine::RectMask2D>();
             // Narrowing the parent does not shrink the child, whose anchors coincide and whose
             // size is therefore fixed at 100. What is missing beyond x = 50 is cut off by the
             // mask and not by the layout.
             p->SetSizeDelta(engine::Vector2(50, 100));
         },
         {{10, 50}, {45, 50}},
         {{55, 50}, {90, 50}}},
        {"faded out by its group",
         [](engine::Image*, engine::RectTransform* p) {
             // The image keeps its own opaque yellow, so only the parent's alpha can make it
             // disappear.
             p->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
         },
         {},
         {{50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old world is destroyed first; assigning the new one directly would build it while
        // the old one still lived. Starting afresh also keeps one case's mask or group out of the
        // next.
        world_.reset();
        world_ = std::make_unique<testing_support::TestWorld>();
        engine::Canvas* canvas = engine::Canvas::Create("Canvas");
        engine::RectTransform* box = Place(canvas->transform(), engine::Rect(100, 60, 100, 100));
        engine::RectTransform* inner = Place(box, engine::Rect(0, 0, 100, 100));
        engine::Image* img = inner->gameObject()->AddComponent<engine::Image>();
        img->color = engine::Color(1, 1, 0, 1);
        // Runs once both rectangles exist and before Draw, whose step lays them out with the
        // changed size.
        c.setUp(img, box);
        Draw();
        for (auto [x, y] : c.drawn)
            EXPECT_TRUE(Near(At(100 + x, 60 + y), {255, 255, 0})) << "drawn at " << x << "," << y;
        for (auto [x, y] : c.empty)
            EXPECT_TRUE(Near(At(100 + x, 60 + y), {0, 0, 0})) << "empty at " << x << "," << y;
    }
}

TEST_F(RendererTest, TextStaysInItsRectangleAndSizeTagsEnlargeIt) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    auto* text = Place(canvas->transform(), engine::Rect(20, 100, 280, 80))
                     ->gameObject()
                     ->AddComponent<engine::Text>();
    text->color = engine::Color::white;
    text->fontSize = 14;
    text->alignment = engine::TextAnchor::MiddleCenter;
    // Counts the rows that hold any text. The scan of a row stops at its first bright pixel, so
    // the rectangle check is made on the leftmost ink of each row.
    auto inkRows = [&] {
        int rows = 0;
        for (int y = 0; y < kH; ++y) {
            bool ink = false;
            for (int x = 0; x < kW && !ink; ++x) {
                const Rgb p = At(x, y);
                ink = p.r > 128;
                if (ink) {
                    EXPECT_TRUE(x >= 20 && x < 300 && y >= 100 && y < 180)
                        << "ink outside the rectangle at " << x << "," << y;
                }
            }
            rows += ink ? 1 : 0;
        }
        return rows;
    };
    text->text = "HELLO";
    Draw();
    const int plain = inkRows();
    // fontSize stays at 14, so any growth comes from the tag.
    text->text = "<size=40>HELLO</size>";
    Draw();
    const int large = inkRows();
    // A few rows at least must show ink, or the comparison below would hold for text that was not
    // drawn at all.
    EXPECT_GT(plain, 4);
    // 40 / 14 is about 2.9, so more than double is expected even after the glyphs are rounded to
    // whole pixel rows.
    EXPECT_GT(large, plain * 2);
}

TEST_F(RendererTest, ContentPicturesAreDrawnUprightAndSliced) {
    testing_support::TempFolder content("render-content");
    // The override is global and makes "pic.png" resolve inside the temporary folder. It stays
    // until after Draw, so a picture read only at drawing time is still found.
    engine::content::SetContentRootOverride(content.path());
    // 8x8: the top half red, the bottom half blue, a green border pixel all round.
    constexpr int n = 8;
    // Filling with 255 makes the picture opaque; the loop below writes the three colour bytes and
    // leaves alpha alone.
    std::vector<uint8_t> pic(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &pic[static_cast<size_t>((y * n + x) * 4)];
            const bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            // Row 0 is the top of the picture while At counts from the bottom, so red has to show
            // up at the larger y on screen.
            p[0] = !edge && y < n / 2 ? 255 : 0;
            p[1] = edge ? 255 : 0;
            p[2] = !edge && y >= n / 2 ? 255 : 0;
        }
    std::string error;
    ASSERT_TRUE(frontend::WritePng((content.path() / "pic.png").string(), n, n, pic, error));
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    engine::Image* plain =
        PlaceImage(canvas->transform(), engine::Rect(20, 20, 100, 100), engine::Color::white);
    plain->sprite = engine::Sprite::Create("pic", engine::Vector2(n, n), "pic.png");
    engine::Image* sliced =
        PlaceImage(canvas->transform(), engine::Rect(180, 20, 100, 100), engine::Color::white);
    sliced->sprite = engine::Sprite::Create("pic9", engine::Vector2(n, n), "pic.png",
                                            engine::Vector4(1, 1, 1, 1));
    sliced->type = engine::Image::Type::Sliced;
    Draw();
    engine::content::SetContentRootOverride(std::nullopt);
    // Each picture pixel is stretched to 12.5 on screen. Height 90 is 30 below the image's top
    // edge, in picture row 2, which is red; height 50 is 70 below it, in row 5, which is blue. An
    // upside-down picture would swap the two.
    const Rgb top = At(70, 90), bottom = At(70, 50);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 60);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 60);
    // Sliced, the one-pixel border stays one pixel wide on screen; the middle stretches.
    EXPECT_GT(At(180, 70).g, 200);
    // This point is 10 pixels in from the left. Stretched as in the plain image, the green border
    // would be 12.5 wide and still cover it, so the lack of green shows that the border was not
    // scaled.
    EXPECT_LT(At(190, 70).g, 60);
    EXPECT_GT(At(230, 100).r, 200);
}

TEST_F(RendererTest, PlatformDialogAndToastAreDrawnOverTheGame) {
    engine::DesktopPlatform platform{engine::SimulationProfile{}};
    // The renderer is given the address of a local, so it has to be detached before the platform
    // goes out of scope at the end of the test.
    shots_->renderer().SetPlatform(&platform);
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    PlaceImage(canvas->transform(), engine::Rect(0, 0, kW, kH), engine::Color(0, 1, 0, 1));
    platform.ShowToast("Saved");
    Draw();
    // A toast alone does not count as a dialog.
    EXPECT_FALSE(shots_->renderer().dialogShown());
    // The toast's dark box sits low in the middle, over the game's green.
    EXPECT_LT(At(kW / 2, static_cast<int>(kH * 0.15f)).g, 120);
    // The toast leaves the middle of the game's picture untouched, neither covered nor dimmed.
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {0, 255, 0}));

    platform.ShowDialog(
        engine::DialogRequest{"No connection", "Check your network.", {"OK"}, false, nullptr});
    Draw();
    EXPECT_TRUE(shots_->renderer().dialogShown());
    const Rgb box = At(kW / 2, kH / 2 + 10);
    EXPECT_GT(box.r, 200) << "the dialog's light box is in the middle";
    // The corner is well away from the dialog's box, so the drop from 255 there comes from the
    // dimming.
    EXPECT_LT(At(3, 3).g, 160) << "the game is dimmed behind the dialog";
    std::string error;
    EXPECT_TRUE(frontend::WritePng(::testing::TempDir() + "dialog.png", kW, kH, pixels_, error));
    shots_->renderer().SetPlatform(nullptr);
}

// A soldier on open ground under the sun, seen from a firing position as in a mission.
TEST_F(RendererTest, SunCastsAShadowUnderASoldierAndTheSkyIsAGradient) {
    engine::GameObject* sunObject = world_->Create("Sun");
    // Low from the side, so the shadow lies on open ground beside the soldier.
    sunObject->transform()->SetRotation(engine::Quaternion::Euler(40, -95, 0));
    sunObject->AddComponent<engine::Light>();
    engine::GameObject* camObject = world_->Create("Camera");
    camObject->transform()->SetPosition(engine::Vector3(0, 4, -2));
    camObject->transform()->SetRotation(engine::Quaternion::Euler(12, 0, 0));
    // MakeCamera is not used here, because its solid blue background would take the place of the
    // sky.
    auto* cam = camObject->AddComponent<engine::Camera>();
    engine::GameObject* ground = world_->Create("Ground");
    auto* plane = ground->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube);
    plane->size = engine::Vector3(80, 0.2f, 80);
    // Half the 0.2 m thickness is 0.1, so the upper face lies at y = 0, the height of the feet and
    // of both measured ground points.
    plane->center = engine::Vector3(0, -0.1f, 0);
    plane->material.color = engine::Color(0.45f, 0.5f, 0.4f, 1);
    engine::GameObject* soldier = world_->Create("Soldier");
    const engine::Vector3 feet(0, 0, 10);
    soldier->transform()->SetPosition(feet + engine::Vector3(0, 1, 0));
    auto* body = soldier->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Capsule);
    body->material.color = engine::Color(0.3f, 0.35f, 0.25f, 1);

    // Where the sun's shadow of the soldier's middle falls on the ground, and a patch of open
    // ground as far from the feet on the other side.
    const engine::Vector3 sun = sunObject->transform()->forward();
    const engine::Vector3 mid = feet + engine::Vector3(0, 0.8f, 0);
    // Follows the sunlight from the soldier's middle down to y = 0. sun.y is about -0.64, so the
    // way is 0.8 / 0.64, about 1.24 m, and the spot ends up some 0.95 m to the side of the feet.
    // The light must point downwards, as a level one would divide by zero.
    const engine::Vector3 shade = mid - sun * (mid.y / sun.y);
    // The same offset mirrored through the feet, so both patches are seen at nearly the same
    // distance and angle and differ mainly in the shadow.
    const engine::Vector3 open = feet - (shade - feet);
    auto brightness = [&](engine::Vector3 p) {
        // Screen points count from the bottom left, as At does, so they need no flip; the world
        // point has to be in view.
        const engine::Vector3 sp = cam->WorldToScreenPoint(p);
        const Rgb c = At(static_cast<int>(sp.x), static_cast<int>(sp.y));
        return c.r + c.g + c.b;
    };

    struct Case {
        frontend::GlRenderer::Quality quality;
        bool shadow;
    };
    // Both passes draw the same world, so a difference between them comes from the quality
    // setting.
    for (const Case& c : {Case{frontend::GlRenderer::Quality::High, true},
                          Case{frontend::GlRenderer::Quality::Low, false}}) {
        SCOPED_TRACE(c.shadow ? "high quality" : "low quality");
        shots_->renderer().SetQuality(c.quality);
        Draw();
        EXPECT_EQ(shots_->renderer().shadowsDrawn(), c.shadow);
        const int shaded = brightness(shade), lit = brightness(open);
        // Multiplying before dividing keeps the whole-number arithmetic meaningful. With open
        // ground at 300, a shadowed patch has to be below 210, and without shadows the same patch
        // has to be above 270.
        if (c.shadow)
            EXPECT_LT(shaded, lit * 7 / 10) << "shadow " << shaded << ", open ground " << lit;
        else
            EXPECT_GT(shaded, lit * 9 / 10) << "shadow " << shaded << ", open ground " << lit;
        // The sky: deeper blue high up than at the horizon, and never one flat colour.
        const Rgb top = At(kW / 2, kH - 2);
        // A point 2 m above the camera and some 900 m away is only about 0.13° above eye level, so
        // it marks the horizon. Three pixels more keep the reading in the sky.
        const Rgb low =
            At(kW / 2, static_cast<int>(cam->WorldToScreenPoint(engine::Vector3(0, 6, 900)).y) + 3);
        EXPECT_GT(top.b, top.r + 40) << "the sky is blue";
        // Compares how far blue exceeds red instead of blue alone, since a pale horizon can be
        // high in blue too.
        EXPECT_GT(top.b - top.r, low.b - low.r + 15) << "deeper blue above the horizon";
    }
    std::string error;
    EXPECT_TRUE(frontend::WritePng(::testing::TempDir() + "sun.png", kW, kH, pixels_, error));
    // The loop leaves the shared renderer at low quality, and SetUp does not reset it for later
    // tests.
    shots_->renderer().SetQuality(frontend::GlRenderer::Quality::High);
}

TEST(WindowAddresses, OnlyPlainWebAddressesGoToTheDesktop) {
    EXPECT_TRUE(frontend::IsOpenableAddress("https://example.com/privacy?x=1"));
    EXPECT_TRUE(frontend::IsOpenableAddress("http://example.com"));
    // The refused samples cover other schemes, a space, quotes and shell characters, a leading
    // dash that a command could take for an option, and the empty string.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a.com/ b",
                            "https://a.com/'$(rm -rf ~)'", "-x", ""})
        EXPECT_FALSE(frontend::IsOpenableAddress(bad)) << bad;
}

}  // namespace

namespace {

// The body's bones where the soldier's body template puts them (height 1.8 m, feet at the
// root), each drawing its node of the soldier's model.
engine::GameObject* Soldier(testing_support::TestWorld& world, engine::Vector3 at,
                            engine::GameObject** spineOut = nullptr) {
    const float h = 1.8f;
    engine::GameObject* root = world.Create("Enemy");
    root->transform()->SetPosition(at);
    root->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));  // facing the camera
    // Offsets are relative to the parent, so turning the spine carries the head with it while the
    // legs stay with the hips. The bone's name doubles as the model node's name, so the two have
    // to match.
    auto bone = [](const char* name, engine::GameObject* parent, engine::Vector3 local) {
        engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
        go->transform()->SetLocalPosition(local);
        auto* r = go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Capsule);
        r->model = "Enemy";
        r->modelNode = name;
        return go;
    };
    // Adding up the offsets gives the heights that later tests probe: hips 0.9 m, spine 1.22 m,
    // head 1.64 m and leg bones 0.41 m.
    engine::GameObject* hips = bone("Hips", root, engine::Vector3(0, h * 0.5f, 0));
    engine::GameObject* spine = bone("Spine", hips, engine::Vector3(0, h * 0.18f, 0));
    if (spineOut != nullptr) *spineOut = spine;
    bone("Head", spine, engine::Vector3(0, h * 0.23f, 0));
    bone("LeftLeg", hips, engine::Vector3(-0.12f, -h * 0.27f, 0));
    bone("RightLeg", hips, engine::Vector3(0.12f, -h * 0.27f, 0));
    return root;
}

}  // namespace

// At 5 m with a 60° view 240 pixels high, a metre is 41.6 pixels: the soldier's head, chest
// and both legs are where its bones are, and the air above and beside it is the background.
TEST_F(RendererTest, ASoldiersSilhouetteCoversItsHeadBodyAndLegs) {
    // The default model table is shared by the whole process. It is filled before the soldier is
    // drawn and cleared after the last Draw; the checks then need only the stored picture.
    engine::content::ContentErrors errors;
    ASSERT_TRUE(engine::ModelTable::Default().LoadFile(engine::ModelTable::kPath, errors))
        << errors.ToString();
    engine::Camera* cam = MakeCamera();
    // Half the soldier's height, so the view's centre falls on its hips and 0.9 is subtracted
    // wherever a height is turned into a pixel row.
    cam->transform()->SetPosition(engine::Vector3(0, 0.9f, -5));
    Soldier(*world_, engine::Vector3::zero);
    Draw();
    engine::ModelTable::Default().Clear();
    // Five bones carry a renderer, yet the body has to be drawn once and not once for each bone.
    EXPECT_EQ(shots_->renderer().meshesDrawn(), 1) << "one skinned mesh, drawn from the hips";
    EXPECT_EQ(shots_->renderer().modelError(), "");
    const float ppm = static_cast<float>(kH) * 0.5f / (5.0f * std::tan(30.0f * 3.14159265f / 180));
    // Turns metres in the soldier's plane into pixels around the picture's centre: the head at (0,
    // 1.64) becomes x = 160 and y = 120 + 0.74 * 41.6, rounded to 151.
    auto px = [&](float x, float y) {
        return std::pair{static_cast<int>(std::lround(kW * 0.5f + x * ppm)),
                         static_cast<int>(std::lround(kH * 0.5f + (y - 0.9f) * ppm))};
    };
    const Rgb sky{0, 0, 255};
    const struct {
        const char* what;
        float x, y;
        bool covered;
    } points[] = {
        {"head", 0, 1.64f, true},
        {"chest", 0, 1.25f, true},
        {"belt", 0, 0.95f, true},
        {"left leg", -0.12f, 0.45f, true},
        {"right leg", 0.12f, 0.45f, true},
        {"boot", 0.12f, 0.06f, true},
        {"above the head", 0, 2.05f, false},
        {"beside the chest", 0.65f, 1.2f, false},
        {"beside the legs", -0.5f, 0.4f, false},
    };
    for (const auto& p : points) {
        auto [x, y] = px(p.x, p.y);
        // A point counts as covered when at least one channel is more than 30 away from the
        // background blue, so a slight tint is still taken as background.
        EXPECT_EQ(!Near(At(x, y), sky, 30), p.covered) << p.what << " at " << x << "," << y;
    }
}

// A dead soldier's ragdoll throws its spine over sideways: the skinned mesh goes with it (the
// head and chest now lie to the side, the air where the head stood is clear) and bends at the
// waist rather than tearing there.
TEST_F(RendererTest, ADeadSoldiersSkinFollowsItsBones) {
    engine::content::ContentErrors errors;
    ASSERT_TRUE(engine::ModelTable::Default().LoadFile(engine::ModelTable::kPath, errors))
        << errors.ToString();
    engine::Camera* cam = MakeCamera();
    cam->transform()->SetPosition(engine::Vector3(0, 0.9f, -5));
    engine::GameObject* spine = nullptr;
    Soldier(*world_, engine::Vector3::zero, &spine);
    // A quarter turn about the view's axis swings the head's 0.41 m offset from upright to
    // sideways, at the spine's own height of 1.22 m.
    spine->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
    Draw();
    engine::ModelTable::Default().Clear();
    EXPECT_EQ(shots_->renderer().modelError(), "");
    std::string error;
    EXPECT_TRUE(
        frontend::WritePng(::testing::TempDir() + "dead_soldier.png", kW, kH, pixels_, error));
    const float ppm = static_cast<float>(kH) * 0.5f / (5.0f * std::tan(30.0f * 3.14159265f / 180));
    auto covered = [&](float x, float y) {
        const int px = static_cast<int>(std::lround(kW * 0.5f + x * ppm));
        const int py = static_cast<int>(std::lround(kH * 0.5f + (y - 0.9f) * ppm));
        return !Near(At(px, py), Rgb{0, 0, 255}, 30);
    };
    EXPECT_FALSE(covered(0, 1.64f)) << "the head left where it stood";
    EXPECT_FALSE(covered(0, 1.54f)) << "so did the neck";
    // The spine turned about the view's axis: the head went 0.41 m to one side.
    EXPECT_TRUE(covered(0.41f, 1.22f) || covered(-0.41f, 1.22f)) << "the head lies to the side";
    // Exactly one side may be covered; a mesh smeared or mirrored to both would pass the check
    // above but not this one.
    EXPECT_NE(covered(0.41f, 1.22f), covered(-0.41f, 1.22f)) << "to one side only";
    EXPECT_TRUE(covered(0, 0.95f)) << "the belt stays on the hips";
    EXPECT_TRUE(covered(-0.12f, 0.45f) && covered(0.12f, 0.45f)) << "the legs stand";
}

// A living soldier's animator poses the drawn mesh: seen from the side at mid-stride of its
// Walk, its feet stand apart with the ground clear between them, where standing (Idle) they
// are together; the pictures of each pose are kept for a look.
TEST_F(RendererTest, ALivingSoldierIsDrawnInItsAnimatorsPose) {
    engine::content::ContentErrors errors;
    ASSERT_TRUE(engine::ModelTable::Default().LoadFile(engine::ModelTable::kPath, errors))
        << errors.ToString();
    // Has to come before the controller is looked up by name below, as the animation content is
    // what supplies it.
    ASSERT_TRUE(
        engine::LoadAnimationContent(engine::content::ContentPath("anim/animation.json"), errors))
        << errors.ToString();
    engine::Camera* cam = MakeCamera();
    cam->transform()->SetPosition(engine::Vector3(0, 0.9f, -5));
    engine::GameObject* soldier = Soldier(*world_, engine::Vector3::zero);
    // Replaces the turn towards the camera, so that the stride runs across the picture and a gap
    // between the feet can be seen.
    soldier->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // side on
    auto* animator = soldier->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(engine::AnimatorController::Find("Agent"));
    const float ppm = static_cast<float>(kH) * 0.5f / (5.0f * std::tan(30.0f * 3.14159265f / 180));
    auto covered = [&](float x, float y) {
        const int px = static_cast<int>(std::lround(kW * 0.5f + x * ppm));
        const int py = static_cast<int>(std::lround(kH * 0.5f + (y - 0.9f) * ppm));
        return !Near(At(px, py), Rgb{0, 0, 255}, 30);
    };
    struct Pose {
        const char* state;
        // Normalised time within the state: 0.5 is half way through its clip.
        float at;
        bool gapBetweenFeet;
    };
    for (const Pose& pose : {Pose{"Idle", 0.0f, false}, Pose{"Walk", 0.0f, true},
                             Pose{"Aim", 0.0f, false}, Pose{"Run", 0.5f, true}}) {
        // Jumps straight into the state, so one soldier serves all four poses without waiting for
        // transitions between them.
        animator->Play(pose.state, 0, pose.at);
        Draw();
        EXPECT_EQ(shots_->renderer().modelError(), "");
        // The probe is on the soldier's middle line at ankle height: background there means that
        // the feet are apart.
        EXPECT_EQ(!covered(0, 0.12f), pose.gapBetweenFeet) << pose.state;
        // Shows that a clear spot between the feet is a real gap and not a soldier that failed to
        // draw.
        EXPECT_TRUE(covered(0, 1.25f)) << pose.state << ": the chest";
        std::string error;
        EXPECT_TRUE(frontend::WritePng(::testing::TempDir() + "soldier_" + pose.state + ".png", kW,
                                       kH, pixels_, error));
    }
    // Cleared only after the loop, since each pass draws the model again.
    engine::ModelTable::Default().Clear();
}
