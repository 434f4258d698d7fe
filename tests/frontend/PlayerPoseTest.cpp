// The player's character as the window poses it: the clip of its animator's state on the model,
// the arms still bent onto the grips by the two-bone IK, the guns carried in the drawn hands,
// and the feet on the floor wherever the look points.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/model/ModelFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "frontend/window/RigPose.h"
#include "game/core/GameManager.h"
#include "game/player/CharacterIK.h"
#include "game/player/CharacterInGameData.h"
#include "game/player/CharacterInGameDataManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/PlayerBodyFraming.h"
#include "game/player/WeaponData.h"
#include "game/player/WeaponsCameraRotation.h"
#include "tests/support/BodyModel.h"
#include "tests/support/game/MissionHarness.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

Quaternion Turn(const engine::Matrix4x4& m) {
    return Quaternion::LookRotation(m.MultiplyVector(Vector3::forward),
                                    m.MultiplyVector(Vector3::up));
}

class PlayerPose : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m.StepUntilReady());
        CharacterInGameDataManager* manager = CharacterInGameDataManager::instance.get();
        character =
            manager->AllCharacters[static_cast<size_t>(manager->SelectedCharacterIndex)].get();
        animator = character->myAnimator.get();
        body = character->transform()->Find("Body");
        ASSERT_NO_FATAL_FAILURE(test_support::LoadBodyModel(body, model));
        ASSERT_FALSE(model->clips.empty());
    }

    int Joint(const char* name) const {
        const int j = model->FindJoint(name);
        EXPECT_GE(j, 0) << name;
        return std::max(j, 0);
    }
    // How far the drawn joint is turned from its rest under its drawn parent, in degrees.
    float TurnFromRest(const char* name) const {
        const int j = Joint(name);
        const int parent = model->joints[static_cast<size_t>(j)].parent;
        const engine::Matrix4x4 local = pose.drawn(parent).inverse() * pose.drawn(j);
        const engine::Matrix4x4 rest = model->joints[static_cast<size_t>(j)].rest;
        return Quaternion::Angle(Turn(local), Turn(rest));
    }
    // The lowest point of the drawn mesh above the floor the walking body stands on.
    float LowestAboveFloor() {
        const float floor = character->transform()->parent()->parent()->position().y;
        float lowest = 1e9f;
        std::vector<float> skinned;
        for (const auto& node : model->nodes)
            for (const auto& s : node.surfaces) {
                engine::SkinSurface(s, pose.skin(), skinned);
                for (size_t i = 0; i < skinned.size(); i += 6)
                    lowest = std::min(lowest, skinned[i + 1]);
            }
        return lowest - floor;
    }

    testing_support::MissionHarness m;
    CharacterInGameData* character = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* body = nullptr;
    std::shared_ptr<const engine::ModelData> model;
    frontend::RigPose pose;
};

// In cover the model kneels as the Cover clip keys it (thighs forward 50°, knees bent 90°); a
// reload bends the head down by the Reload clip's held 25° between 0.4 s and 1.1 s of it.
TEST_F(PlayerPose, TheClipOfTheAnimatorsStatePosesTheDrawnCharacter) {
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Cover"));
    ASSERT_TRUE(pose.Pose(*model, *body));
    EXPECT_NEAR(TurnFromRest("LeftLowerLeg"), 90.0f, 0.5f);
    EXPECT_NEAR(TurnFromRest("RightLowerLeg"), 90.0f, 0.5f);
    EXPECT_NEAR(TurnFromRest("LeftLeg"), 50.0f, 0.5f);
    EXPECT_LT(TurnFromRest("Head"), 0.5f);

    animator->SetTrigger("reload");
    ASSERT_GE(m.world().StepUntil(
                  [&] {
                      const engine::AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
                      return s.IsName("Reload") && s.normalizedTime * s.length > 0.5f;
                  },
                  600),
              0);
    const engine::AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
    ASSERT_LT(s.normalizedTime * s.length, 1.0f);
    ASSERT_TRUE(pose.Pose(*model, *body));
    EXPECT_NEAR(TurnFromRest("Head"), 25.0f, 0.5f);
    // Reload keys nothing but the head: the legs stand at rest.
    EXPECT_LT(TurnFromRest("LeftLowerLeg"), 0.5f);
}

// Through a transition the pose crossfades: rising from the cover crouch into the aim, the
// knees pass between the two clips' bends instead of snapping at its end.
TEST_F(PlayerPose, ATransitionCrossfadesTheTwoClips) {
    m.player().DrawWeapon();
    ASSERT_GE(m.world().StepUntil([&] { return animator->IsInTransition(0); }, 30), 0);
    m.world().StepFrames(5);
    ASSERT_TRUE(animator->IsInTransition(0));
    ASSERT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Aim"));
    ASSERT_TRUE(pose.Pose(*model, *body));
    const float knee = TurnFromRest("LeftLowerLeg");  // 90° in cover, 0° aiming
    EXPECT_GT(knee, 10.0f);
    EXPECT_LT(knee, 80.0f);
}

// With the pistol aimed the clip leans the drawn spine, and a shot kicks it back; the arms go
// with it: the drawn hands on the grips where the lean carries them, the pistol carried in the
// drawn hand.
TEST_F(PlayerPose, TheIKArmsHoldTheGripsOnTopOfTheClipsPose) {
    ASSERT_TRUE(character->PistolShow);
    m.player().DrawWeapon();
    m.world().StepFrames(150);
    const int side = static_cast<int>(animator->GetFloat("cover_direction"));
    const CharacterIKForm& form =
        character->GetComponent<CharacterIK>()->CharacterIKSideWise[static_cast<size_t>(side)];
    auto drawnAt = [&](const engine::Transform& t) {
        engine::Matrix4x4 carry;
        EXPECT_TRUE(pose.Carry(t, carry)) << t.gameObject()->name;
        return carry.MultiplyPoint3x4(t.position());
    };
    auto jointAt = [&](const char* name) {
        return pose.drawn(Joint(name)).MultiplyPoint3x4(Vector3::zero);
    };
    const int spine = Joint("Spine");
    // The spine's lean from the game's, positive forward.
    auto lean = [&] {
        const Vector3 game = pose.game(spine).MultiplyVector(Vector3::up);
        const Vector3 drawn = pose.drawn(spine).MultiplyVector(Vector3::up);
        const Vector3 ahead = pose.game(spine).MultiplyVector(Vector3::forward);
        return Vector3::Angle(game, drawn) * (Vector3::Dot(drawn - game, ahead) >= 0 ? 1 : -1);
    };
    auto holds = [&] {
        EXPECT_LT((jointAt("RightHand") - drawnAt(*form.RightHandObj)).magnitude(), 0.01f);
        EXPECT_LT((jointAt("LeftHand") - drawnAt(*form.LeftHandObj)).magnitude(), 0.01f);
        // The game's hand is elsewhere, so the check above is the pose's, not the game's.
        EXPECT_GT((jointAt("RightHand") - form.RightHandObj->position()).magnitude(), 0.005f);
        // The pistol sits in the drawn hand as it sits in the game's.
        engine::Transform* pistol = character->PistolInUseData->transform();
        const int hand = Joint(character->IsPistolInRightHand ? "RightHand" : "LeftHand");
        const Vector3 inGameHand = pose.game(hand).inverse().MultiplyPoint3x4(pistol->position());
        const Vector3 inDrawnHand = pose.drawn(hand).inverse().MultiplyPoint3x4(drawnAt(*pistol));
        EXPECT_LT((inDrawnHand - inGameHand).magnitude(), 0.001f);
    };
    {
        SCOPED_TRACE("aiming");
        ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Aim"));
        ASSERT_TRUE(pose.Pose(*model, *body));
        EXPECT_GT(lean(), 1.0f) << "the Aim clip leans the spine in";
        holds();
    }
    {
        SCOPED_TRACE("firing");
        m.player().FireWeapon();
        // The Fire clip's kick: the spine 6° back at 0.05 s.
        ASSERT_GE(m.world().StepUntil(
                      [&] {
                          const engine::AnimatorStateInfo s =
                              animator->GetCurrentAnimatorStateInfo(0);
                          return s.IsName("Fire") && !animator->IsInTransition(0) &&
                                 s.normalizedTime * s.length >= 0.04f;
                      },
                      60),
                  0);
        const engine::AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
        ASSERT_LT(s.normalizedTime * s.length, 0.08f);
        ASSERT_TRUE(pose.Pose(*model, *body));
        EXPECT_LT(lean(), -4.0f) << "the shot kicks the spine back";
        holds();
    }
    // And back to the aim.
    ASSERT_GE(m.world().StepUntil(
                  [&] { return animator->GetCurrentAnimatorStateInfo(0).IsName("Aim"); }, 60),
              0);
}

// Looking down the body stays upright on the floor and the spine bends instead; crouched in
// cover, aiming and running, the drawn mesh's lowest point is on the floor, not under it.
TEST_F(PlayerPose, TheFeetStayOnTheFloorWhereverTheLookPoints) {
    WeaponsCameraRotation* look = WeaponsCameraRotation::instance.get();
    ASSERT_TRUE(look && look->UpDownRotateObject);
    auto* framing = m.game().CharacterInGameObject->GetComponent<PlayerBodyFraming>();
    ASSERT_NE(framing, nullptr);
    const float pitches[] = {-25.0f, 0.0f, 12.0f, 25.0f};
    auto check = [&](const char* state) {
        for (const float pitch : pitches) {
            SCOPED_TRACE(std::string(state) + ", look " + std::to_string(pitch));
            look->UpDownRotateObject->SetLocalEulerAngles(Vector3(pitch, 0, 0));
            framing->Frame();
            EXPECT_LT(Vector3::Angle(body->up(), Vector3::up), 0.01f) << "the body stands upright";
            ASSERT_TRUE(pose.Pose(*model, *body));
            const float lowest = LowestAboveFloor();
            EXPECT_GT(lowest, -0.01f) << "nothing under the floor";
            EXPECT_LT(lowest, 0.03f) << "the feet on the floor";
            // The look's pitch bends the spine, and the head and arms go with it.
            const float bend =
                Quaternion::Angle(character->mySpineBone->rotation(), body->rotation());
            EXPECT_GT(bend, std::abs(pitch) - 0.5f);
        }
    };
    check("Cover");
    m.player().DrawWeapon();
    m.world().StepFrames(60);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Aim"));
    check("Aim");
    m.player().ReleaseWeapon();
    animator->SetFloat("speed", 1.0f);
    ASSERT_GE(m.world().StepUntil(
                  [&] { return animator->GetCurrentAnimatorStateInfo(0).IsName("Run"); }, 120),
              0);
    m.world().StepFrames(7);  // into the stride
    check("Run");
}

}  // namespace
