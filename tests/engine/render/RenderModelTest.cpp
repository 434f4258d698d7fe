/*
 * Checks which renderers, lights and cameras the render system knows about, the world-space box a
 * primitive renderer reports, and when a renderer counts as visible. Each test builds its own
 * TestWorld, adds components to it and compares the query results straight away. Destruction is
 * the exception: the test runs a world step before it looks at the lists again. The expected
 * numbers are worked out by hand from size, scale, rotation and the view angle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

using engine::Bounds;
using engine::Camera;
using engine::Light;
using engine::MeshRenderer;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Ray;
using engine::Renderer;
using engine::RenderSystem;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

bool Listed(const std::vector<Renderer*>& list, const Renderer* r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

TEST(RenderModel, RegistryHoldsExactlyTheEnabledComponentsOnActiveObjects) {
    TestWorld world;
    auto* a = world.Add<MeshRenderer>("Crate", PrimitiveType::Cube);
    auto* b = world.Add<MeshRenderer>("Barrel", PrimitiveType::Cylinder);
    auto* c = world.Add<MeshRenderer>("Ball", PrimitiveType::Sphere);
    auto* lamp = world.Add<Light>("Sun");
    RenderSystem* rs = world.GetSystem<RenderSystem>();
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->renderers().size(), 3u);
    EXPECT_EQ(rs->lights().size(), 1u);

    // Two different ways off the list: one renderer is disabled itself, the other has its whole
    // object deactivated. Only c is left, so the full list can be compared.
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(rs->renderers(), std::vector<Renderer*>{c});
    a->SetEnabled(true);
    b->gameObject()->SetActive(true);
    // Only membership is checked here, so the order in which renderers come back after being
    // switched on again is left open.
    EXPECT_TRUE(Listed(rs->renderers(), a));
    EXPECT_TRUE(Listed(rs->renderers(), b));

    engine::Object::Destroy(c->gameObject());
    engine::Object::Destroy(lamp);
    // One Destroy names a whole object, the other just the Light component. The step comes before
    // the lists are read again.
    world.Step();
    EXPECT_EQ(rs->renderers().size(), 2u);
    EXPECT_FALSE(Listed(rs->renderers(), c));
    EXPECT_TRUE(rs->lights().empty());

    // One that never woke up is not listed, and goes away cleanly with its object.
    auto* sleeping = world.Create("Hidden");
    sleeping->SetActive(false);
    sleeping->AddComponent<MeshRenderer>();
    EXPECT_EQ(rs->renderers().size(), 2u);
    engine::Object::Destroy(sleeping);
    world.Step();
}

TEST(RenderModel, CamerasInDrawOrder) {
    TestWorld world;
    auto* hud = world.Add<Camera>("Hud");
    hud->depth = 5;
    auto* player = world.Add<Camera>("Player");
    auto* weapon = world.Add<Camera>("Weapon");
    weapon->depth = 1;
    auto* also0 = world.Add<Camera>("Second");
    // player and also0 leave depth alone and so tie below weapon at 1 and hud at 5. The tie is
    // expected in creation order, although hud was created first of all.
    EXPECT_EQ(world.GetSystem<RenderSystem>()->camerasByDepth(),
              (std::vector<Camera*>{player, also0, weapon, hud}));
}

TEST(RenderModel, PrimitiveBoundsFollowTheTransform) {
    TestWorld world;
    auto* cube = world.Add<MeshRenderer>("Wall", PrimitiveType::Cube);
    cube->size = {1, 2, 4};
    cube->center = {0, 1, 0};
    cube->transform()->SetPosition({10, 0, 0});
    cube->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    cube->transform()->SetLocalScale({2, 2, 2});
    const Bounds b = cube->bounds();
    // The local centre (0, 1, 0) is doubled to (0, 2, 0), is unmoved by a turn about y, and lands
    // at (10, 2, 0). Half of size times scale is (1, 2, 4), and the quarter turn swaps x and z to
    // give (4, 2, 1).
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    EXPECT_NEAR(b.center.y, 2, 1e-4f);
    EXPECT_NEAR(b.extents.x, 4, 1e-4f);  // the 4-deep side now lies along x
    EXPECT_NEAR(b.extents.y, 2, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1, 1e-4f);

    EXPECT_EQ(MeshRenderer(PrimitiveType::Capsule).size, Vector3(1, 2, 1));
    EXPECT_EQ(MeshRenderer(PrimitiveType::Plane).size, Vector3(10, 0, 10));

    float distance = 0;
    EXPECT_TRUE(b.IntersectRay(Ray({0, 2, 0}, Vector3::right), distance));
    // Along x the box runs from 10 - 4 = 6 to 14, so a ray from x = 0 enters at 6. In y it runs
    // from 0 to 4, so the ray at height 10 passes over it.
    EXPECT_NEAR(distance, 6.0f, 1e-4f);
    EXPECT_FALSE(b.IntersectRay(Ray({0, 10, 0}, Vector3::right), distance));
}

TEST(RenderModel, VisibilityNeedsTheViewVolumeAndALayerTheCameraDraws) {
    // Fixes the aspect ratio at 16:9, which the rightEdge calculation below depends on.
    engine::Screen::SetResolution(1280, 720);
    TestWorld world;
    auto* cam = world.Add<Camera>("Main");
    auto* ahead = world.Add<MeshRenderer>("Ahead");
    ahead->transform()->SetPosition({0, 0, 10});
    auto* behind = world.Add<MeshRenderer>("Behind");
    behind->transform()->SetPosition({0, 0, -10});
    auto* aside = world.Add<MeshRenderer>("Aside");
    aside->transform()->SetPosition({30, 0, 10});
    auto* far = world.Add<MeshRenderer>("Far");
    far->transform()->SetPosition({0, 0, 2000});
    // Centre just beyond the right edge of the view, one face inside it.
    const float rightEdge = 10.0f * std::tan(30.0f * engine::Mathf::Deg2Rad) * 1280.0f / 720.0f;
    auto* edge = world.Add<MeshRenderer>("Edge");
    // rightEdge is about 10 * 0.577 * 1.778 = 10.26, so the centre sits near 10.76. With a width
    // of 2 the left face is near 9.76, inside the view, which a test of the centre alone would
    // miss.
    edge->transform()->SetPosition({rightEdge + 0.5f, 0, 10});
    edge->size = {2, 1, 1};
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(aside->isVisible());
    EXPECT_FALSE(far->isVisible());
    EXPECT_TRUE(edge->isVisible());

    ahead->gameObject()->layer = 8;  // a scope-only layer
    // Clears bit 8 and leaves the other layers on. The later -1 has every bit set, so layer 8 is
    // drawn again.
    cam->cullingMask = ~(1 << 8);
    EXPECT_FALSE(ahead->isVisible());
    cam->cullingMask = -1;
    EXPECT_TRUE(ahead->isVisible());
    // This is the only camera in the world, so with it off even an object straight ahead is not
    // visible.
    cam->SetEnabled(false);
    EXPECT_FALSE(ahead->isVisible());
}

}  // namespace
