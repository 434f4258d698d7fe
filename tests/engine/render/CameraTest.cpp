/*
 * Checks the camera's mapping between world, viewport and screen, its cached matrices, its
 * visibility test and the choice of the main camera. Expected pixels are worked out by hand for a
 * 1280 by 720 screen and a vertical field of view of 60 degrees, which the fixture sets up for
 * each test. Screen points count from the bottom left and carry the distance along the view axis
 * in z. The screen size is global state, so the fixture restores it after tests that change it.
 * Every test gets a fresh world, which the main camera test relies on when it expects no camera at
 * the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

using engine::Camera;
using engine::Mathf;
using engine::Quaternion;
using engine::Ray;
using engine::Rect;
using engine::Screen;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

// Compares each component on its own, so a failure shows which axis is off. The label identifies
// the table row, since the reported line lies in this helper.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // Set both before and after, because the resolution is shared by the whole process and some
    // tests turn the screen upright.
    void SetUp() override { Screen::SetResolution(1280, 720); }
    void TearDown() override { Screen::SetResolution(1280, 720); }

    Camera* MakeCamera(Vector3 position = {}, Quaternion rotation = Quaternion::identity) {
        auto* cam = world.Add<Camera>("Camera");
        cam->transform()->SetPositionAndRotation(position, rotation);
        // Set explicitly because the expected numbers build on half of it, the tangent of 30
        // degrees.
        cam->fieldOfView = 60.0f;
        return cam;
    }

    TestWorld world;
};

struct ProjectionCase {
    const char* name;
    Vector3 world;   // for a camera at the origin looking along +z, 60° vertical, 16:9
    Vector3 screen;  // pixels from the bottom left, z the distance along the view axis
    // Lets GoogleTest print a case by its name instead of dumping its bytes.
    friend void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.name; }
};

// Half the visible height at distance 1, about 0.577. At depth 10 the view thus reaches 5.77 up
// and down, and kAspect (about 1.78) times that to each side.
const float kTan30 = std::tan(30.0f * Mathf::Deg2Rad);
const float kAspect = 1280.0f / 720.0f;

class CameraProjection : public CameraTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(CameraProjection, WorldToScreenPointOfKnownPoints) {
    const ProjectionCase& k = GetParam();
    Camera* cam = MakeCamera();
    ExpectNear(cam->WorldToScreenPoint(k.world), k.screen, 1e-2f, k.name);
    const Vector3 viewport = cam->WorldToViewportPoint(k.world);
    // The camera covers the whole screen here, so viewport values are pixels divided by the
    // resolution: 320 of 1280 is 0.25.
    EXPECT_NEAR(viewport.x, k.screen.x / 1280.0f, 1e-5f);
    EXPECT_NEAR(viewport.y, k.screen.y / 720.0f, 1e-5f);
}

// Worked example for QuarterUpLeft: at depth 5 the half height is 5 * kTan30, and the point lies
// at half of that, so y is 360 + 180 = 540. Sideways it is likewise halfway to the left edge, so x
// is 640 - 320 = 320. The point behind the camera keeps the centre pixel, and only its negative z
// tells it apart.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraProjection,
    ::testing::Values(
        ProjectionCase{"Centre", {0, 0, 10}, {640, 360, 10}},
        ProjectionCase{"TopEdgeAtHalfTheFov", {0, 10 * kTan30, 10}, {640, 720, 10}},
        ProjectionCase{"BottomEdge", {0, -4 * kTan30, 4}, {640, 0, 4}},
        ProjectionCase{"RightEdgeAtTheAspect", {10 * kTan30 * kAspect, 0, 10}, {1280, 360, 10}},
        ProjectionCase{
            "QuarterUpLeft", {-2.5f * kTan30 * kAspect, 2.5f * kTan30, 5}, {320, 540, 5}},
        ProjectionCase{"BehindHasNegativeDepth", {0, 0, -3}, {640, 360, -3}}),
    [](const ::testing::TestParamInfo<ProjectionCase>& i) { return std::string(i.param.name); });

TEST_F(CameraTest, ProjectionFollowsTheCamerasPlacement) {
    // Turned to look along +x from (5, 2, -3): a point ahead lands in the centre; one to its
    // right (towards -z) lands right of centre.
    Camera* cam = MakeCamera({5, 2, -3}, Quaternion::Euler(0, 90, 0));
    // After the turn, depth runs along x: from 5 to 15 is 10.
    ExpectNear(cam->WorldToScreenPoint({15, 2, -3}), {640, 360, 10}, 1e-2f);
    EXPECT_GT(cam->WorldToScreenPoint({15, 2, -5}).x, 640.0f);
    EXPECT_GT(cam->WorldToScreenPoint({15, 4, -3}).y, 360.0f);

    // Scale on the camera's object does not change what it sees.
    cam->transform()->SetLocalScale({3, 3, 3});
    // If the scale of 3 entered the view matrix, the depth would shrink from 10 to a third of
    // that.
    ExpectNear(cam->WorldToScreenPoint({15, 2, -3}), {640, 360, 10}, 1e-2f);

    // Narrowing the field of view (a scope) spreads the same offset over more pixels.
    const float wide = cam->WorldToScreenPoint({15, 3, -3}).y - 360.0f;
    cam->fieldOfView = 25.0f;
    const float zoomed = cam->WorldToScreenPoint({15, 3, -3}).y - 360.0f;
    // Pixels per unit go with 1 / tan(half the angle), so the ratio is tan 30° / tan 12.5°, about
    // 2.6.
    EXPECT_NEAR(zoomed / wide, kTan30 / std::tan(12.5f * Mathf::Deg2Rad), 1e-3f);
}

// The camera keeps its matrices between calls; every input they are made of must reach them
// at once, within the frame, including a move of a parent and a change of the screen.
TEST_F(CameraTest, MatricesFollowEveryChangeBetweenCalls) {
    engine::Transform* rig = world.Create("Rig")->transform();
    Camera* cam = MakeCamera({0, 1, 0});
    // Parenting lets a change on the rig move the camera without touching the camera's own
    // transform, the case a cache could most easily miss.
    cam->transform()->SetParent(rig, false);
    // Rebuilds both matrices from the current inputs on each call, as a reference that cannot be
    // stale.
    const auto fresh = [&] {
        const engine::Transform* t = cam->transform();
        // Moves the world by minus the camera position, undoes its rotation, then flips z, as the
        // projection expects the view to look along -z. The parent's or camera's scale is left
        // out. The grouping of the products matters: floating-point multiplication is not
        // associative, and the comparison below is exact.
        const engine::Matrix4x4 view =
            engine::Matrix4x4::Scale({1, 1, -1}) *
            (engine::Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) *
             engine::Matrix4x4::Translate(-t->position()));
        const engine::Matrix4x4 projection =
            cam->orthographic
                ? engine::Matrix4x4::Ortho(-cam->orthographicSize * cam->aspect(),
                                           cam->orthographicSize * cam->aspect(),
                                           -cam->orthographicSize, cam->orthographicSize,
                                           cam->nearClipPlane, cam->farClipPlane)
                : engine::Matrix4x4::Perspective(cam->fieldOfView, cam->aspect(),
                                                 cam->nearClipPlane, cam->farClipPlane);
        return std::pair{view, projection};
    };
    // Off to the side of the view axis: in view at 16:9, out of it on an upright screen.
    const engine::Bounds ahead({0, 1, 10}, {1, 1, 1});
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool aheadVisible;
    };
    // The changes pile up, so each row starts from the state left by those above it and reordering
    // them alters the expected visibility. For example, once the rig has moved, the box sits 3 to
    // the left at depth 12. With a field of view of 20 degrees the half width there is about 3.8
    // at 16:9, so it is seen; upright it is about 1.2, so it is not; with an aspect of 3 it is
    // about 6.3, and it is seen again.
    const Change changes[] = {
        {"nothing", [] {}, true},
        {"the rig moves",
         [&] {
             rig->SetPosition({3, 0, -2});
         },
         true},
        {"the rig turns away", [&] { rig->SetRotation(Quaternion::Euler(0, 180, 0)); }, false},
        {"the camera turns back",
         [&] { cam->transform()->SetLocalRotation(Quaternion::Euler(0, 180, 0)); }, true},
        {"a scope's field of view", [&] { cam->fieldOfView = 20.0f; }, true},
        {"the screen turns upright", [] { Screen::SetResolution(720, 1280); }, false},
        {"a fixed aspect", [&] { cam->SetAspect(3.0f); }, true},
        {"the near plane", [&] { cam->nearClipPlane = 1.0f; }, true},
        {"the far plane cuts the box", [&] { cam->farClipPlane = 5.0f; }, false},
        {"orthographic",
         [&] {
             cam->orthographic = true;
             // Pushed back out because the far plane of 5 from the previous row would still cut
             // the box off.
             cam->farClipPlane = 100.0f;
         },
         true},
        {"a smaller size", [&] { cam->orthographicSize = 2.0f; }, true},
    };
    for (const Change& c : changes) {
        // Use the matrices before the change, so that a stale copy would be there to find.
        (void)cam->WorldToScreenPoint({1, 2, 3});
        (void)cam->IsVisible(ahead);
        c.apply();
        const auto [view, projection] = fresh();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(cam->worldToCameraMatrix()[i], view[i]) << c.what << " view " << i;
            EXPECT_EQ(cam->projectionMatrix()[i], projection[i]) << c.what << " proj " << i;
        }
        const Vector3 p{0.5f, 1.5f, 8.0f};
        // Projects the point by hand. Dividing by w gives -1 to 1 across the view, and adding 1
        // and halving turns that into the viewport's 0 to 1.
        const engine::Vector4 clip = projection * (view * engine::Vector4(p.x, p.y, p.z, 1.0f));
        const Vector3 viewport = cam->WorldToViewportPoint(p);
        EXPECT_NEAR(viewport.x, (clip.x / clip.w + 1.0f) * 0.5f, 1e-5f) << c.what;
        EXPECT_NEAR(viewport.y, (clip.y / clip.w + 1.0f) * 0.5f, 1e-5f) << c.what;
        EXPECT_EQ(cam->IsVisible(ahead), c.aheadVisible) << c.what;
    }
}

TEST_F(CameraTest, ScreenPointToRayRoundTrip) {
    Camera* cam = MakeCamera({1, 1.5f, -10}, Quaternion::Euler(10, -20, 0));
    // The centre, two opposite corners and two uneven points, so a swapped axis or a wrong sign
    // cannot cancel out.
    for (const Vector3 screen : {Vector3(640, 360, 0), Vector3(0, 0, 0), Vector3(1280, 720, 0),
                                 Vector3(100, 650, 0), Vector3(1100, 80, 0)}) {
        const Ray ray = cam->ScreenPointToRay(screen);
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        // The ray starts on the near plane ...
        EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
        // ... and every point along it projects back to where it came from.
        for (float d : {0.0f, 5.0f, 50.0f}) {
            const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(d));
            EXPECT_NEAR(back.x, screen.x, 0.05f);
            EXPECT_NEAR(back.y, screen.y, 0.05f);
        }
        // For this conversion z is the depth to place the point at, so all three components must
        // survive the trip there and back.
        const Vector3 atDepth{screen.x, screen.y, 12.0f};
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(atDepth)), atDepth, 0.05f);
    }
}

TEST_F(CameraTest, ViewportRectAndAspect) {
    Camera* cam = MakeCamera();
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);  // right half of the screen
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 720);
    // The aspect comes from the camera's own pixel area, 640 by 720, not from the full screen.
    EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 720.0f);
    // Screen points stay relative to the whole screen, so the middle of the right half is 640 +
    // 320 = 960. Viewport points are relative to the camera's rect, hence 0.5 below.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 360, 10}, 1e-2f);
    ExpectNear(cam->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}, 1e-5f);

    cam->rect = Rect(0, 0, 1, 1);
    Screen::SetResolution(1080, 1920);  // a phone held upright
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    // A set aspect overrides the one derived from the screen until ResetAspect is called.
    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
}

TEST_F(CameraTest, OrthographicCameraMapsItsSizeToTheScreenEdges) {
    Camera* cam = MakeCamera({0, 0, -5});
    cam->orthographic = true;
    cam->orthographicSize = 4.0f;
    // The size is half the visible height, so y = 4 lands on the top edge whatever the depth,
    // which is 20 + 5 = 25 here.
    ExpectNear(cam->WorldToScreenPoint({0, 4, 20}), {640, 720, 25}, 1e-2f);
    ExpectNear(cam->WorldToScreenPoint({4 * kAspect, 0, 0}), {1280, 360, 5}, 1e-2f);
    // Pixel 320 is halfway from the centre to the left edge, so the ray starts at half of 4 *
    // kAspect to the left. Orthographic rays all run parallel to the view direction, and only
    // their origin shifts.
    const Ray ray = cam->ScreenPointToRay({320, 360, 0});
    ExpectNear(ray.direction, Vector3::forward, 1e-5f);
    ExpectNear(ray.origin, {-2 * kAspect, 0, -5 + cam->nearClipPlane}, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* ui = MakeCamera();
    EXPECT_EQ(Camera::main(), nullptr);  // untagged

    // Created ahead of the player camera but disabled, so it must be neither chosen nor counted;
    // the count of 3 is ui, player and kill.
    Camera* off = MakeCamera();
    off->gameObject()->tag = "MainCamera";
    off->SetEnabled(false);
    Camera* player = MakeCamera();
    player->gameObject()->tag = "MainCamera";
    Camera* kill = MakeCamera();
    kill->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), player);
    EXPECT_EQ(Camera::allCamerasCount(), 3);

    player->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), kill);
    off->SetEnabled(true);
    // What decides is the order of enabling, not of creation: this camera is older than the kill
    // camera but joined the list after it.
    EXPECT_EQ(Camera::main(), kill);  // enabled later than the kill camera
    engine::Object::Destroy(kill->gameObject());
    // The result of Destroy is checked only after the world has stepped. By then the player is
    // inactive and the kill camera gone, which leaves the re-enabled one.
    world.Step();
    EXPECT_EQ(Camera::main(), off);
    EXPECT_EQ(Camera::allCameras().front(), ui);
}

}  // namespace
