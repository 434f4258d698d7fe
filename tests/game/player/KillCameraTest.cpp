#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/GameManager.h"
#include "game/player/AutoTargeterManager.h"
#include "game/player/BezierCurveFollow.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ControllerManager.h"
#include "game/player/EnvirmentCameraTesterScript.h"
#include "game/player/FiringManager.h"
#include "game/player/SlowMotionBulletScript.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/MissionHarness.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using testing_support::MissionHarness;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The fixture's one-point mission, settled on its point, with the last kill to be made on an
// agent built far from the level (so nothing stands in the shot's way) at a chosen distance.
struct LastKill {
    LastKill() {
        ok = m.StepUntilReady();
        fm = FiringManager::instance.get();
        cini = CiniCameraController::instance.get();
        if (fm) fm->inaccuracy = 0.0f;
    }
    ~LastKill() { engine::Time::timeScale = 1.0f; }

    AiScriptBase* Target(float distance) {
        GameObject* go = engine::Object::Instantiate(
            prefabs::Enemy(), origin + Vector3(0, -1.5f, distance), Quaternion::identity);
        auto* ai = go->GetComponent<AiScriptBase>();
        ai->SetVarientToUse(0, 0, 20.0f, nullptr, AiType::Enemy, HudUiTypes::Enemy, 30, false);
        GameManager& gm = m.game();
        gm.TotalKills = gm.TotalEnemies - 1;
        return ai;
    }
    Vector3 Shoot(AiScriptBase* target, WeaponType weapon) {
        engine::Transform* cam = fm->PlayerCamera->transform();
        cam->SetPosition(origin);
        cam->SetRotation(Quaternion::LookRotation(Body(target) - origin));
        return fm->Fire(30, 100, weapon);
    }
    static Vector3 Body(AiScriptBase* ai) {
        return ai->transform()->position() + Vector3(0, 0.8f, 0);
    }
    bool PauseShown() const {
        engine::Button* pause = m.game().AllGameplayUiRefrences.PauseBtn.get();
        return pause != nullptr && pause->gameObject()->activeInHierarchy();
    }

    MissionHarness m{{.mission = 2}};
    bool ok = false;
    FiringManager* fm = nullptr;
    CiniCameraController* cini = nullptr;
    const Vector3 origin{600.0f, 40.0f, 600.0f};
};

// The sniper's last kill flies a bullet at a ten-thousandth of normal time, in about one real
// second whatever the distance, and the target dies only when it arrives.
TEST(KillCamera, TheSniperLastKillFliesABulletInAboutOneRealSecond) {
    for (float distance : {6.0f, 40.0f, 150.0f}) {
        SCOPED_TRACE(distance);
        LastKill k;
        ASSERT_TRUE(k.ok && k.fm && k.cini);
        ASSERT_TRUE(k.PauseShown());
        AiScriptBase* target = k.Target(distance);
        engine::Ref<SlowMotionBulletScript> bullet = k.fm->SlowMotionBulletObject;
        const Vector3 hit = k.Shoot(target, WeaponType::Sniper);
        ASSERT_TRUE(bullet);
        EXPECT_FALSE(target->IsDead) << "the hit waits for the bullet";
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0001f);
        EXPECT_TRUE(bullet->BulletStarted);
        EXPECT_TRUE(bullet->BulletBase->activeSelf()) << "the body is shown";
        EXPECT_EQ(
            k.cini->BulletFollowPoint.get(),
            bullet->BulletFollowPoint[static_cast<size_t>(bullet->BulletFollowPointIndex)].get());

        const float total = bullet->totalDistance;
        float lastShare = 1.0f;
        float shareWhenMarked = -1.0f;
        int frames = 0;
        engine::Ref<GameObject> marker;
        while (bullet && !bullet->Isreached && frames < 600) {
            k.m.world().Step();
            ++frames;
            if (!bullet || bullet->Isreached) break;
            EXPECT_FALSE(target->IsDead) << "frame " << frames;
            EXPECT_FALSE(k.PauseShown());
            const float share = Vector3::Distance(bullet->transform()->position(), hit) / total;
            if (bullet->EnemySlowMoPoint && !marker) {
                marker = bullet->EnemySlowMoPoint;
                shareWhenMarked = share;
                EXPECT_GT(lastShare, 0.35f) << "placed on the first frame at 35 % left";
                EXPECT_EQ(marker->name, "EnemySlowMoPoint");
            }
            lastShare = share;
        }
        const float seconds = static_cast<float>(frames) * kFrame;
        EXPECT_GE(seconds, 1.0f - 1.0f / distance - 2 * kFrame);
        EXPECT_LE(seconds, 1.0f + kFrame);
        EXPECT_GE(shareWhenMarked, 0.0f);
        EXPECT_LE(shareWhenMarked, 0.35f);
        EXPECT_TRUE(target->IsDead) << "dies on arrival";
        EXPECT_EQ(engine::Time::timeScale, 1.0f) << "exactly normal time again";
        ASSERT_TRUE(marker);
        engine::Transform* cam = k.fm->PlayerCamera->transform();
        EXPECT_EQ(cam->parent(), marker->transform()) << "the impact is watched from the marker";
        EXPECT_EQ(k.m.player().MoveIndex, static_cast<int>(k.m.player().MovePoints.size()));
        k.m.world().Step();
        EXPECT_FALSE(bullet) << "a mission flies it once";
        // The body stays in view, and the next walk wins the mission.
        engine::Ref<GameObject> body(target->gameObject());
        k.m.world().StepSeconds(2.0);
        EXPECT_EQ(k.m.game().gameplayState, GameplayState::Won);
        EXPECT_TRUE(body);
        EXPECT_GT(Vector3::Dot(cam->forward(), (hit - cam->position()).normalized()), 0.99f)
            << "the camera settled on the marker, looking at the impact";
    }
}

// A flight too short for 35 % to be left before it arrives still has its marker, placed where
// it would have been: 35 % of the way short of the target.
TEST(KillCamera, AFlightTooShortForTheMarkerPlacesItOnArrival) {
    for (float distance : {2.0f, 0.6f}) {
        SCOPED_TRACE(distance);
        LastKill k;
        ASSERT_TRUE(k.ok);
        AiScriptBase* target = k.Target(distance);
        engine::Ref<SlowMotionBulletScript> bullet = k.fm->SlowMotionBulletObject;
        const Vector3 hit = k.Shoot(target, WeaponType::Sniper);
        ASSERT_TRUE(bullet);
        const Vector3 start = bullet->IniTransform;
        EXPECT_FALSE(bullet->EnemySlowMoPoint);
        k.m.world().StepUntil([&] { return !bullet; }, 600);
        ASSERT_TRUE(target->IsDead);
        // The camera watches from the marker.
        engine::Transform* marker = k.fm->PlayerCamera->transform()->parent();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->gameObject()->name, "EnemySlowMoPoint");
        EXPECT_LT(Vector3::Distance(marker->position(), Vector3::Lerp(start, hit, 0.65f)), 1e-3f);
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
    }
}

// The pistol's last kill keeps normal time and sends the camera to the midpoint between itself
// and the target, looking at the target.
TEST(KillCamera, ThePistolLastKillSwingsTheCameraToTheMidpointAtNormalTime) {
    LastKill k;
    ASSERT_TRUE(k.ok);
    AiScriptBase* target = k.Target(30.0f);
    const Vector3 hit = k.Shoot(target, WeaponType::Pistol);
    EXPECT_TRUE(target->IsDead) << "applied at once";
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(k.cini->IsCameraPosHolderClose);
    EXPECT_FALSE(k.fm->SlowMotionBulletObject->gameObject()->activeSelf()) << "no bullet flies";
    const Vector3 mid = (k.origin + hit) * 0.5f;
    for (int i = 0; i < 180; ++i) {
        k.m.world().Step();
        ASSERT_EQ(engine::Time::timeScale, 1.0f);
    }
    engine::Transform* cam = k.fm->PlayerCamera->transform();
    EXPECT_LT(Vector3::Distance(cam->position(), mid), 0.05f);
    EXPECT_GT(Vector3::Dot(cam->forward(), (hit - cam->position()).normalized()), 0.999f);
}

// A shot kicks the camera by at least half the weapon's amount along each positive axis and
// turns it within the turn amount; the camera then eases back by 4.5 x frame time a frame.
TEST(KillCamera, AShotKickDisplacesAtLeastHalfTheAmountAndEasesBack) {
    MissionHarness m;
    ASSERT_TRUE(m.StepUntilReady());
    CiniCameraController* cini = CiniCameraController::instance.get();
    engine::Transform* cam = cini->myPlayerCamera->transform();
    struct Case {
        Vector3 pos, rot;
    };
    for (Case c : {Case{Vector3(0.1f, 0.2f, 0.3f), Vector3(2, 3, 4)},
                   Case{Vector3(0.02f, 0.0f, 0.5f), Vector3(0, 6, 0)}}) {
        for (int i = 0; i < 100; ++i) {
            cini->CameraShakeOnShoot(c.pos, c.rot);
            const Vector3 p = cam->localPosition();
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_GE(p[axis], c.pos[axis] * 0.5f - 1e-6f);
                ASSERT_LE(p[axis], c.pos[axis] + 1e-6f);
            }
            Vector3 e = cam->localRotation().eulerAngles();
            for (int axis = 0; axis < 3; ++axis) {
                const float a = e[axis] > 180.0f ? e[axis] - 360.0f : e[axis];
                ASSERT_LE(std::fabs(a), c.rot[axis] + 1e-3f);
            }
        }
        const Vector3 kicked = cam->localPosition();
        m.world().Step();
        EXPECT_LT(Vector3::Distance(cam->localPosition(), kicked * (1.0f - 4.5f * kFrame)), 1e-5f);
        m.world().StepSeconds(3.0);
        EXPECT_LT(cam->localPosition().magnitude(), 1e-4f) << "back on its holder";
    }
}

// The rig's base travels the camera route one curve segment per walk, ending each on the
// segment's last control point, and counts the route point it approaches up to the last.
TEST(KillCamera, TheRigTravelsOneRouteSegmentPerWalk) {
    MissionHarness m;  // two firing positions, two camera segments
    ASSERT_TRUE(m.StartPlay());
    CiniCameraController* cini = CiniCameraController::instance.get();
    ASSERT_TRUE(cini->CanBeUsed);
    ASSERT_EQ(cini->CameraMovePoints.size(), 2u);
    EXPECT_EQ(cini->CameraMoveIndex, 1);
    auto* follow = cini->CameraBaseHolder->GetComponent<BezierCurveFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->routes.size(), 2u);
    m.world().StepSeconds(2.2);  // 1 / 0.5 s for the segment
    engine::Transform* end = cini->CameraMovePoints[0]->GetChild(3);
    EXPECT_LT(Vector3::Distance(cini->CameraBaseHolder->transform()->position(), end->position()),
              0.1f);
    EXPECT_EQ(follow->routeToGo, 1);
    cini->MoveToNextPoint(0.5f, 0.5f, false, false, false);
    EXPECT_EQ(cini->CameraMoveIndex, 1) << "held on the last route point";
}

// Near the route point it approaches, the base turns to that point's heading: the fixture's
// camera starts pitched 3 degrees and its second segment holds a level view.
TEST(KillCamera, TheBaseTurnsToTheHeadingOfTheRoutePointItNears) {
    MissionHarness m;
    ASSERT_TRUE(m.StartPlay());
    CiniCameraController* cini = CiniCameraController::instance.get();
    engine::Transform* base = cini->CameraBaseHolder->transform();
    const Quaternion level = cini->CameraMovePoints[1]->rotation();
    ASSERT_NEAR(Quaternion::Angle(base->rotation(), level), 3.0f, 0.01f);
    m.world().StepSeconds(1.0);
    EXPECT_NEAR(Quaternion::Angle(base->rotation(), level), 3.0f, 0.01f)
        << "still more than 3 units away";
    m.world().StepSeconds(3.0);
    EXPECT_LT(Quaternion::Angle(base->rotation(), level), 0.05f);
}

// The auto-targeter turns the view pivots (yaw on the outer, pitch on the inner) so that the
// view looks at its target, only while one is set.
TEST(KillCamera, TheAutoTargeterTurnsThePivotsToItsTarget) {
    testing_support::TestWorld world;
    GameObject* base = world.Create("Base");
    base->transform()->SetPosition(Vector3(1, 2, 3));
    GameObject* left = world.Create("Left", base->transform());
    GameObject* upDown = world.Create("UpDown", left->transform());
    auto* targeter =
        world.Create("Pointer", base->transform())->AddComponent<AutoTargeterManager>();
    targeter->AutoTargeterObject = targeter->transform();
    targeter->UpDownRotateObject = upDown->transform();
    targeter->LeftRotateObject = left->transform();
    GameObject* target = world.Create("Target");
    target->transform()->SetPosition(Vector3(-8, 6, 20));
    world.Step();
    EXPECT_EQ(Quaternion::Angle(left->transform()->localRotation(), Quaternion::identity), 0.0f)
        << "no target, no turn";
    targeter->SetToLookAtObject(target->transform());
    world.Step();
    const Vector3 toTarget = (target->transform()->position() - Vector3(1, 2, 3)).normalized();
    EXPECT_GT(Vector3::Dot(upDown->transform()->forward(), toTarget), 0.9999f);
    const Vector3 le = left->transform()->localEulerAngles();
    EXPECT_NEAR(le.x, 0.0f, 1e-3f);
    EXPECT_NEAR(le.z, 0.0f, 1e-3f);
    targeter->ClearToLookAtObject();
    const Quaternion held = upDown->transform()->rotation();
    target->transform()->SetPosition(Vector3(30, 0, 0));
    world.Step();
    EXPECT_LT(Quaternion::Angle(upDown->transform()->rotation(), held), 1e-4f);
}

// The level-viewing camera flies and turns only while the right mouse button is held.
TEST(LevelViewer, FliesWithTheKeysAndTurnsWithADragWhileTheRightButtonIsHeld) {
    testing_support::TestWorld world;
    auto* viewer = world.Add<EnvirmentCameraTesterScript>("Viewer");
    world.Step();
    EXPECT_NE(viewer->gameObject()->GetComponent<engine::Camera>(), nullptr);
    engine::Transform* t = viewer->transform();

    engine::Input::PressKey(engine::KeyCode::W);
    world.StepFrames(30);
    EXPECT_EQ(t->position(), Vector3::zero) << "the button is not held";

    engine::Input::SetMousePosition(engine::Vector2(100, 100));
    engine::Input::PressMouseButton(1);
    world.StepFrames(30);
    // 2 units/s x 10 per second of frame time: a third of a unit a frame.
    EXPECT_NEAR(t->position().z, 30 * 2.0f * 10.0f * kFrame, 1e-3f);
    engine::Input::ReleaseKey(engine::KeyCode::W);
    engine::Input::PressKey(engine::KeyCode::D);
    engine::Input::PressKey(engine::KeyCode::LeftShift);
    world.StepFrames(10);
    EXPECT_NEAR(t->position().x, 10.0f, 1e-3f) << "six times faster, at most a unit a frame";
    engine::Input::ReleaseKey(engine::KeyCode::D);
    engine::Input::ReleaseKey(engine::KeyCode::LeftShift);

    // Drag from where the button went down: 20 pixels down pitches 20 degrees, 30 to the
    // right yaws 30 degrees.
    ASSERT_TRUE(viewer->MouseIniPosSet);
    EXPECT_EQ(viewer->MouseIniPos, Vector3(100, 100, 0));
    engine::Input::SetMousePosition(engine::Vector2(130, 80));
    world.StepFrames(120);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(20, 30, 0)), 0.01f);

    engine::Input::ReleaseMouseButton(1);
    world.Step();
    EXPECT_FALSE(viewer->MouseIniPosSet);
    EXPECT_FALSE(viewer->IsMoveAble);
    // A second drag goes on from where the first left the view.
    engine::Input::PressMouseButton(1);
    world.Step();
    engine::Input::SetMousePosition(engine::Vector2(140, 80));
    world.StepFrames(120);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(20, 40, 0)), 0.01f);
    engine::Input::ReleaseMouseButton(1);
}

}  // namespace
