/*
 * Drives an ItemHudDisplayManager in a small test world and checks the elements it makes: pooled
 * pop-up texts for hits and labels, and markers that follow a target. The fixture wires canvas,
 * camera and manager, then steps the world once so that the pools exist. A test then calls one of
 * the manager's Make methods, steps the world so that the elements place themselves, and reads
 * positions, texts and active flags back. In the agent test the markers come from the agents' own
 * setup and not from a call in the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ai/AiScriptBase.h"
#include "game/ai/CivilianAi.h"
#include "game/ai/EnemyAi.h"
#include "game/core/DamageTextToShow.h"
#include "game/core/HudUiScript.h"
#include "game/core/ItemHudDisplayManager.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A 1280×720 screen under a canvas scaled by 2, so the HUD base is 640×360 units: positions in
// projection pixels and in base units differ by that factor. The camera sits at the origin
// looking along +z.
struct Hud : ::testing::Test {
    // The order matters: camera, base, offsets and templates are all assigned before the closing
    // step, because the manager builds its pools in that step from whatever it has been given by
    // then.
    void SetUp() override {
        engine::Screen::SetResolution(1280, 720);
        engine::Canvas* canvas = engine::Canvas::Create("HudCanvas");
        canvas->scaleFactor = 2.0f;
        GameObject* baseObject =
            GameObject::Create<engine::RectTransform>("ScreenBase", canvas->transform());
        base = static_cast<engine::RectTransform*>(baseObject->transform());
        // Anchors from corner to corner with a zero size delta stretch the base to its parent's
        // size, so its 640×360 follows from 1280 / 2 and 720 / 2 and is not set anywhere as a
        // number.
        base->SetAnchors(Vector2(0, 0), Vector2(1, 1));
        base->SetSizeDelta(Vector2(0, 0));
        GameObject* camObject = world.Create("Camera");
        camera = camObject->AddComponent<engine::Camera>();
        camera->fieldOfView = 60.0f;
        GameObject* managerObject = world.Create("ItemHudDisplayManager");
        hud = managerObject->AddComponent<ItemHudDisplayManager>();
        hud->myPlayerCamera = camera;
        hud->ScreenBase = base;
        // Each pair holds the margin at the low edge and the one at the high edge, added to 0 and
        // to the base's size. For x that gives 0 + 20 = 20 and 640 - 20 = 620, for y 0 + 10 = 10
        // and 360 - 30 = 330.
        hud->XOffest = Vector2(20, -20);
        hud->YOffest = Vector2(10, -30);
        hud->HudUi_Enemy = prefabs::HudMarker(HudUiTypes::Enemy);
        hud->HudUi_Boss = prefabs::HudMarker(HudUiTypes::Boss);
        hud->HudUi_Vip = prefabs::HudMarker(HudUiTypes::Vip);
        hud->DamageTextPrefab = prefabs::DamageTextPopup();
        hud->HeadShotPrefab = prefabs::HeadShotPopup();
        hud->ExplosiveShotPrefab = prefabs::ExplosiveShotPopup();
        // Lays the canvas out before the manager's first step, so the base already has its
        // stretched size when the clamp values are taken.
        engine::Canvas::ForceUpdateCanvases();
        world.Step();  // the manager starts and builds its pools
    }
    // The time scale is a static that outlives the fixture. Resetting it here also covers a test
    // that stops early at a failed assertion.
    void TearDown() override { engine::Time::timeScale = 1.0f; }

    // The world is a member, so it is ready before SetUp runs. The raw pointers below are
    // shortcuts that SetUp fills; the fixture does not delete what they point to.
    TestWorld world;
    engine::RectTransform* base = nullptr;
    engine::Camera* camera = nullptr;
    ItemHudDisplayManager* hud = nullptr;
};

// A pooled text lives under the canvas base while its TrackObject lives under the manager. That
// split lets the tracked world point move on its own, with the text placed from it in base units.
TEST_F(Hud, PoolsAreBuiltOnceNamedAndSetUpUnderTheBase) {
    EXPECT_FLOAT_EQ(hud->ScreenClampXValue, 640.0f) << "in canvas units, not pixels";
    EXPECT_FLOAT_EQ(hud->ScreenClampYValue, 360.0f);
    struct Case {
        std::vector<engine::Ref<DamageTextToShow>>* list;
        size_t size;
        const char* name;
    };
    for (Case c :
         {Case{&hud->HitDamageTextList, 30, "DamageText"}, Case{&hud->HeadShotList, 10, "HeadShot"},
          Case{&hud->ExplosiveShotList, 10, "ExplosiveShot"}}) {
        // Stops here on a wrong size, since the loop below indexes the list up to the expected
        // count.
        ASSERT_EQ(c.list->size(), c.size) << c.name;
        for (size_t i = 0; i < c.size; ++i) {
            DamageTextToShow* t = (*c.list)[i].get();
            // The copy's own name (the engine marks copies) with the index appended.
            const std::string name = std::string(c.name) + "(Clone)(" + std::to_string(i) + ")";
            EXPECT_EQ(t->gameObject()->name, name);
            EXPECT_FALSE(t->gameObject()->activeSelf()) << name;
            EXPECT_EQ(t->transform()->parent(), base) << name;
            // Has to be an assertion: the next two checks go through TrackObject.
            ASSERT_TRUE(t->TrackObject) << name;
            EXPECT_EQ(t->TrackObject->gameObject()->name, "TrackPosOf_" + name);
            EXPECT_EQ(t->TrackObject->parent(), hud->transform()) << name;
            EXPECT_EQ(t->ScreenClamps, Vector2(640, 360)) << name;
            EXPECT_EQ(t->XOffset, Vector2(20, -20)) << name;
        }
    }
}

// The pool is a ring. Calls 1 to 30 fill slots 0 to 29 and bring the cursor back to 0, so call 31
// takes slot 0 again, although that text is still on screen.
TEST_F(Hud, TheThirtyFirstDamageNumberReusesTheFirstEvenWhileItShows) {
    for (int i = 0; i < 30; ++i)
        hud->MakeNewHitDamageText(Vector3(0, 0, 10.0f + static_cast<float>(i)), 10 + i);
    world.Step();
    DamageTextToShow* first = hud->HitDamageTextList[0].get();
    ASSERT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(hud->HitDamageTextListIndex, 0) << "the cursor wrapped";
    // No step follows this call before the checks, so the new point and the new number must both
    // be written inside the call and not on the next frame.
    hud->MakeNewHitDamageText(Vector3(1, 2, 50), 77);
    EXPECT_EQ(first->TrackObject->position(), Vector3(1, 2, 50));
    EXPECT_EQ(first->DamageShow->GetComponent<engine::Text>()->text, "77");
    EXPECT_EQ(hud->HitDamageTextListIndex, 1);
    EXPECT_TRUE(hud->HitDamageTextList[1]->gameObject()->activeSelf()) << "others untouched";
}

// The life of a number is counted in scaled time. At half speed 3.0 s of stepping is 1.5 s of game
// time, and 1.1 s more makes about 2.05 s, just past the limit of 2 s.
TEST_F(Hud, ADamageNumberShowsInYellowFollowsItsPointAndHidesAfterTwoSecondsOfGameTime) {
    engine::Time::timeScale = 0.5f;
    hud->MakeNewHitDamageText(Vector3(0, 0, 10), 42);
    DamageTextToShow* t = hud->HitDamageTextList[0].get();
    auto* text = t->DamageShow->GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "42");
    EXPECT_EQ(text->color, engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    // Any of the three pop styles is accepted, so the test does not depend on which one the call
    // picked.
    const float pop = t->DamageTextAnimator->GetFloat("PopType");
    EXPECT_TRUE(pop == 0.0f || pop == 1.0f || pop == 2.0f) << pop;
    world.Step();
    EXPECT_TRUE(t->DamageShow->activeSelf());
    // The screen centre is the middle of the base in its own units.
    EXPECT_NEAR(t->OnScreenPostions.x, 320.0f, 0.5f);
    EXPECT_NEAR(t->OnScreenPostions.y, 180.0f, 0.5f);
    world.StepSeconds(3.0);  // 1.5 s of game time
    EXPECT_TRUE(t->gameObject()->activeSelf());
    world.StepSeconds(1.1);  // past 2 s of game time
    EXPECT_FALSE(t->gameObject()->activeSelf());
    // Both flags must be down once the text hides, because the same pooled object is handed out
    // again for a later number.
    EXPECT_FALSE(t->StartUse);
    EXPECT_FALSE(t->CanTrackObject);
}

// Head shot and explosive labels have a list and a cursor of their own, so one call to each moves
// both cursors from 0 to 1. Their DamageShow carries no Text component, which has to be accepted
// as normal when the label is made.
TEST_F(Hud, LabelsCarryNoNumber) {
    hud->MakeNewHeadShot(Vector3(0, 0, 10));
    hud->MakeNewExplosiveShot(Vector3(0, 0, 10));
    EXPECT_EQ(hud->HeadShotListIndex, 1);
    EXPECT_EQ(hud->ExplosiveShotListIndex, 1);
    EXPECT_EQ(hud->HeadShotList[0]->DamageShow->GetComponent<engine::Text>(), nullptr);
    EXPECT_TRUE(hud->HeadShotList[0]->gameObject()->activeSelf());
}

// At depth 10 a 60 degree field of view reaches roughly 6 units up and 10 units sideways, so an
// offset of 100 is far outside and the marker must stop at the margin.
TEST_F(Hud, MarkersAreClampedToTheMarginsAndTurnedTowardTheirTarget) {
    // Base 640×360; x within [20, 620], y within [10, 330].
    struct Case {
        const char* where;
        Vector3 point;
        Vector2 expected;
        // The turn depends on which margin was hit, and the vertical one wins over the side: above
        // and right gives 180, not 90. Below gives 0, the same as a marker that was not clamped.
        float turn;
    };
    const Case cases[] = {
        {"centre", Vector3(0, 0, 10), Vector2(320, 180), 0.0f},
        {"right", Vector3(100, 0, 10), Vector2(620, 180), 90.0f},
        {"left", Vector3(-100, 0, 10), Vector2(20, 180), -90.0f},
        {"above", Vector3(0, 100, 10), Vector2(320, 330), 180.0f},
        {"above and right", Vector3(100, 100, 10), Vector2(620, 330), 180.0f},
        {"below", Vector3(0, -100, 10), Vector2(320, 10), 0.0f},
    };
    // Markers of earlier cases stay in the list, so the one just made is taken from the back.
    for (const Case& c : cases) {
        GameObject* target = world.Create("Target");
        target->transform()->SetPosition(c.point);
        hud->MakeNewHudUiElement(HudUiTypes::Enemy, target->transform());
        HudUiScript* m = hud->MyHudUis.back().get();
        world.Step();
        EXPECT_NEAR(m->OnScreenPostions.x, c.expected.x, 0.5f) << c.where;
        EXPECT_NEAR(m->OnScreenPostions.y, c.expected.y, 0.5f) << c.where;
        // The turn is one of a few fixed values and can be compared closely, while the positions
        // come out of a projection and get a tolerance.
        EXPECT_FLOAT_EQ(m->RotationInUse.z, c.turn) << c.where;
        auto* r = static_cast<engine::RectTransform*>(m->transform());
        EXPECT_NEAR(r->anchoredPosition().x, c.expected.x, 0.5f) << c.where;
        // Placed in the base's units: on screen that is twice as many pixels.
        EXPECT_NEAR(r->position().x, c.expected.x * 2.0f, 1.0f) << c.where;
    }
}

TEST_F(Hud, MarkerKindsPickTheirTemplateAndAMarkerHidesWithItsObject) {
    GameObject* target = world.Create("Target");
    target->transform()->SetPosition(Vector3(0, 0, 10));
    hud->MakeNewHudUiElement(HudUiTypes::Boss, target->transform());
    hud->MakeNewHudUiElement(HudUiTypes::Vip, target->transform());
    ASSERT_EQ(hud->MyHudUis.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It leaves room for whatever is appended to a copy's name.
    EXPECT_EQ(hud->MyHudUis[0]->gameObject()->name.rfind("HudUi_Boss", 0), 0u);
    EXPECT_EQ(hud->MyHudUis[1]->gameObject()->name.rfind("HudUi_Vip", 0), 0u);
    target->SetActive(false);
    world.Step();
    // The check is on the Icon and not on the marker's own object: the marker has to notice its
    // target coming back, as the second half shows.
    EXPECT_FALSE(hud->MyHudUis[0]->Icon->activeSelf());
    target->SetActive(true);
    world.Step();
    EXPECT_TRUE(hud->MyHudUis[0]->Icon->activeSelf());
}

TEST_F(Hud, AMarkerGoesWhenItsAgentIsDestroyedNotWhenItDiesAndCiviliansGetNone) {
    GameObject* enemyObject = engine::Object::Instantiate(prefabs::Enemy());
    auto* enemy = enemyObject->GetComponent<EnemyAi>();
    enemy->SetVarientToUse(0, 0, 100.0f, nullptr, AiType::Enemy, HudUiTypes::Enemy, 30.0f, false);
    GameObject* civilianObject = engine::Object::Instantiate(prefabs::Civilian());
    // The civilian is given the Enemy marker type as well, so what keeps it from getting a marker
    // is not the marker type it passes.
    civilianObject->GetComponent<CivilianAi>()->SetVarientToUse(
        0, 0, 1.0f, nullptr, AiType::Civilian, HudUiTypes::Enemy, 0.0f, false);
    ASSERT_EQ(hud->MyHudUis.size(), 1u) << "one marker: the civilian gets none";
    HudUiScript* marker = hud->MyHudUis[0].get();
    EXPECT_EQ(marker->TrackObject->gameObject()->name, "HudFollowPoint");

    enemy->GetDamage(500, 500, false, false, PerkBulletType::None, false);
    // Without a confirmed death the check on the marker below would pass for an enemy that simply
    // lives on.
    ASSERT_TRUE(enemy->IsDead);
    world.StepFrames(3);
    // The list's reference is tested, not the raw pointer, which would say nothing after a
    // destroy. The entry itself stays in the list and turns empty when its marker goes.
    EXPECT_TRUE(hud->MyHudUis[0]) << "the body lies there: the marker stays";
    engine::Object::Destroy(enemyObject);
    world.StepFrames(3);
    EXPECT_FALSE(hud->MyHudUis[0]) << "gone with its agent";
}

TEST_F(Hud, AMissingTemplateIsAnErrorNamingItAndMakesNoElement) {
    // Capturing starts before the step, since the error about missing templates is logged when
    // this second manager starts.
    LogCapture log;
    GameObject* other = world.Create("BrokenHud");
    auto* broken = other->AddComponent<ItemHudDisplayManager>();
    broken->myPlayerCamera = camera;
    broken->ScreenBase = base;
    broken->HudUi_Enemy = prefabs::HudMarker(HudUiTypes::Enemy);
    broken->DamageTextPrefab = prefabs::DamageTextPopup();
    // Asked before the manager has started, so the answer depends on the fields alone.
    EXPECT_EQ(broken->MissingTemplates(),
              "HudUi_Boss, HudUi_Vip, HeadShotPrefab, ExplosiveShotPrefab");
    world.Step();
    EXPECT_TRUE(log.Contains("HudUi_Boss", engine::LogLevel::Error));
    EXPECT_TRUE(broken->HeadShotList.empty());
    // The head shot pool is empty here, so the call must return without indexing it; the Boss call
    // has no template to copy.
    broken->MakeNewHeadShot(Vector3(0, 0, 10));
    broken->MakeNewHudUiElement(HudUiTypes::Boss, other->transform());
    EXPECT_TRUE(broken->MyHudUis.empty());
    // A template without its component is named too.
    broken->HudUi_Vip = prefabs::Impact("Dirt");
    broken->MakeNewHudUiElement(HudUiTypes::Vip, other->transform());
    // Here the message names the template object itself, not the HudUi_Vip field that holds it.
    EXPECT_TRUE(log.Contains("DirtImpact has no HudUiScript", engine::LogLevel::Error));
    EXPECT_TRUE(broken->MyHudUis.empty());
}

}  // namespace
