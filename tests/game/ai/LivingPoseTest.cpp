#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/BonePoseTable.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/model/ModelFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ModelTable.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/AiWeaponData.h"
#include "game/ai/EnemyAi.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/support/game/MissionHarness.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using testing_support::MissionHarness;

namespace {

// A soldier far off the fixture's ground with no route, so nothing but the test drives its
// animator.
EnemyAi* LooseSoldier(Vector3 at = Vector3(500, 0, 500)) {
    GameObject* go =
        engine::Object::Instantiate(prefabs::Enemy(), at, engine::Quaternion::identity);
    auto* ai = go->GetComponent<EnemyAi>();
    ai->SetVarientToUse(0, 0, 100.0f, nullptr, AiType::Enemy, HudUiTypes::Enemy, 30.0f, false);
    return ai;
}

Transform* Bone(EnemyAi* ai, const char* path) {
    return ai->DeployedBody->transform()->Find(path);
}

// Where the animator stands at `normalized` time of `state`, posed now.
void Hold(EnemyAi* ai, const char* state, float normalized) {
    engine::Animator* a = ai->myVarientAnimator.get();
    a->Play(state, 0, normalized);
    a->Update(0.0f);
}

float GroundDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float Degrees(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b);
}

std::shared_ptr<const engine::ModelData> Soldier() {
    std::string error;
    auto model = engine::LoadModelFile(engine::content::ContentPath("models/soldier.gltf"), error);
    EXPECT_TRUE(model) << error;
    return model;
}

// The world point where the window draws a joint of the body's skin.
Vector3 Drawn(const engine::ModelData& model, const Transform& body, const char* joint) {
    float time = 0.0f;
    const engine::ModelData::Clip* clip = engine::AnimatorClip(model, body, time);
    std::vector<engine::Matrix4x4> joints;
    engine::PoseJoints(model, body, body.localToWorldMatrix(), joints, clip, time);
    const int j = model.FindJoint(joint);
    return (joints[j] * model.joints[j].inverseBind.inverse()).MultiplyPoint3x4(Vector3::zero);
}

}  // namespace

// The hit boxes' bones play the clip of the animator's state, by the keys the model file has:
// at a key's time a bone is turned by that key, and a turn keyed about a pivot (the spine at
// the waist) leaves the pivot where it was.
TEST(LivingPose, HitBoxBonesStandInTheirStatesClipAtAKey) {
    MissionHarness m;
    EnemyAi* ai = LooseSoldier();
    Transform* spine = Bone(ai, "Hips/Spine");
    Transform* head = Bone(ai, "Hips/Spine/Head");
    ASSERT_NE(spine, nullptr);
    ASSERT_NE(head, nullptr);
    const float h = 1.8f;
    const Vector3 spineRest = spine->localPosition();
    const Vector3 waist = spine->localToWorldMatrix().MultiplyPoint3x4(Vector3(0, -0.13f * h, 0));

    struct Case {
        const char* state;
        float normalized;     // the key's time over the clip's length
        Vector3 spine, head;  // the keys, Euler degrees
    } cases[] = {
        {"Roll", 0.45f / 0.9f, {40, 0, 0}, {0, 0, 0}},
        {"GetHit", 0.1f / 0.4f, {-14, 0, 6}, {-20, 0, 0}},
        {"Fire", 0.05f / 0.25f, {-6, 0, 0}, {0, 0, 0}},
        {"LookDown", 0.5f / 2.0f, {6, -10, 0}, {25, -35, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Hold(ai, c.state, c.normalized);
        EXPECT_LT(Degrees(spine->localRotation(), Quaternion::Euler(c.spine)), 0.05f);
        EXPECT_LT(Degrees(head->localRotation(), Quaternion::Euler(c.head)), 0.05f);
        EXPECT_LT(
            Vector3::Distance(
                spine->localToWorldMatrix().MultiplyPoint3x4(Vector3(0, -0.13f * h, 0)), waist),
            1e-3f)
            << "the spine turns about the waist";
    }
    // A state that keys nothing on a bone holds it at rest; and the Roll moved the spine.
    Hold(ai, "Roll", 0.5f);
    EXPECT_GT(Vector3::Distance(spine->localPosition(), spineRest), 0.05f);
    Hold(ai, "Walk", 0.25f);
    EXPECT_LT(Degrees(head->localRotation(), Quaternion::identity), 1e-3f);
}

// A round fired from the aim pose kicks the body: the animator goes to Fire, restarts it with
// every round of a burst and goes back to Aim once it has played; a round from another pose
// leaves that pose alone.
TEST(LivingPose, EachRoundFromTheAimPlaysTheFireClip) {
    MissionHarness m;
    ASSERT_TRUE(m.StartPlay()) << "the spawner hands out the guns";
    EnemyAi* ai = LooseSoldier();
    engine::Animator* a = ai->myVarientAnimator.get();
    AiWeaponData* gun = ai->myVarientWeapon.get();
    ASSERT_NE(gun, nullptr);
    const std::vector<engine::Ref<engine::Transform>> none;
    const int fire = engine::Animator::StringToHash("Fire");
    const int aim = engine::Animator::StringToHash("Aim");
    auto state = [&] { return a->GetCurrentAnimatorStateInfo(0).shortNameHash; };

    m.world().StepFrames(2);
    gun->ShowFireEffects_Once(none, false);
    m.world().StepFrames(1);
    EXPECT_NE(state(), fire) << "idle: no recoil";

    a->SetBool("alarm", true);
    a->SetBool("aim", true);
    m.world().StepUntil([&] { return state() == aim && !a->IsInTransition(0); }, 120);
    ASSERT_EQ(state(), aim);
    Transform* spine = Bone(ai, "Hips/Spine");
    gun->ShowFireEffects_Once(none, false);
    m.world().StepFrames(3);  // 0.05 s: the recoil's peak
    EXPECT_EQ(state(), fire);
    EXPECT_LT(Degrees(spine->localRotation(), Quaternion::Euler(-6, 0, 0)), 1.0f);
    const float into = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    gun->ShowFireEffects_Once(none, false);
    m.world().StepFrames(1);
    EXPECT_EQ(state(), fire);
    EXPECT_LT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, into) << "the next round restarts";
    m.world().StepSeconds(0.3);
    EXPECT_EQ(state(), aim) << "back to the aim once the kick has played";
}

// The window draws the hit boxes' bones where play put them, and draws them from the model
// file's own clips otherwise: the table play reads holds the model's keys, so both agree at
// every time of every clip.
TEST(LivingPose, TheWindowAndPlayGiveTheSameBonePose) {
    MissionHarness m;
    // Every AI body's model has its table, and the table holds the model's keys.
    for (const char* thing : {"Enemy", "Boss", "Vip", "Civilian"}) {
        SCOPED_TRACE(thing);
        const std::string* file = engine::ModelTable::Default().FileFor(thing);
        ASSERT_NE(file, nullptr);
        engine::RigPosePtr rig = engine::BonePoseTable::Default().Find(*file);
        ASSERT_NE(rig, nullptr);
        std::string error;
        auto model = engine::LoadModelFile(engine::content::ContentPath(*file), error);
        ASSERT_TRUE(model) << error;
        int compared = 0;
        for (const engine::ModelData::Clip& clip : model->clips) {
            const engine::BonePoseClip* table = rig->FindClip(clip.nameHash);
            ASSERT_NE(table, nullptr) << clip.name;
            EXPECT_NEAR(table->length, clip.duration, 1e-5f) << clip.name;
            for (size_t b = 0; b < rig->bones.size(); ++b) {
                const int joint = model->FindJoint(rig->bones[b]);
                ASSERT_GE(joint, 0) << rig->bones[b];
                const engine::BonePoseClip::Channel* channel = nullptr;
                for (const auto& c : table->channels)
                    if (c.bone == static_cast<int>(b)) channel = &c;
                for (int k = 0; k <= 20; ++k) {
                    const float t = clip.duration * static_cast<float>(k) / 20.0f;
                    Quaternion want, got = Quaternion::identity;
                    Vector3 wantMove, gotMove = Vector3::zero;
                    clip.Sample(joint, t, want, wantMove);
                    if (channel != nullptr) table->Sample(*channel, t, got, gotMove);
                    ASSERT_LT(Degrees(got, want), 0.01f)
                        << clip.name << " " << rig->bones[b] << " " << t;
                    ASSERT_LT(Vector3::Distance(gotMove, wantMove), 1e-4f)
                        << clip.name << " " << rig->bones[b] << " " << t;
                    ++compared;
                }
            }
        }
        EXPECT_GT(compared, 100);
    }
    auto model = Soldier();
    ASSERT_TRUE(model);
    engine::RigPosePtr rig =
        engine::BonePoseTable::Default().Find(*engine::ModelTable::Default().FileFor("Enemy"));

    // A posed body: every bone the animator poses is drawn where it stands, not turned twice.
    EnemyAi* ai = LooseSoldier();
    const Transform& body = *ai->DeployedBody->transform();
    Hold(ai, "GetHit", 0.25f);
    for (const std::string& bone : rig->bones) {
        SCOPED_TRACE(bone);
        const Transform* t = bone == "Hips"    ? body.Find("Hips")
                             : bone == "Spine" ? body.Find("Hips/Spine")
                             : bone == "Head"  ? body.Find("Hips/Spine/Head")
                                               : body.Find("Hips/" + bone);
        ASSERT_NE(t, nullptr);
        EXPECT_LT(Vector3::Distance(Drawn(*model, body, bone.c_str()), t->position()), 1e-4f);
    }
}

// A shot where the player sees the head is a shot at the head: in a crouched roll, a hit
// reaction, the crouch behind a low cover and the moves in and out of it the drawn head has moved
// well off where it stands at rest, and a ray at the drawn head meets the head's hit box while a
// ray at the rest place does not.
TEST(LivingPose, AShotAtTheDrawnHeadHitsTheHeadBox) {
    MissionHarness m;
    auto model = Soldier();
    ASSERT_TRUE(model);
    EnemyAi* ai = LooseSoldier();
    const Transform& body = *ai->DeployedBody->transform();
    ai->myVarientAnimator->Update(0.0f);
    const Vector3 rest = body.Find("Hips/Spine/Head")->position();
    struct Case {
        const char* state;
        float normalized;
    } cases[] = {{"Roll", 0.5f},   {"GetHit", 0.25f},    {"LookDown", 0.6f},
                 {"Crouch", 0.3f}, {"CrouchRise", 0.5f}, {"CrouchDuck", 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Hold(ai, c.state, c.normalized);
        const Vector3 drawn = Drawn(*model, body, "Head");
        EXPECT_GT(Vector3::Distance(drawn, rest), 0.05f) << "the pose moves the head";
        // From the side, as a sniper up the street would see it.
        for (const Vector3 target : {drawn, rest}) {
            const Vector3 from = target + Vector3(-30, 2, 0);
            engine::RaycastHit hit;
            const bool any =
                engine::Physics::Raycast(from, (target - from).normalized(), hit, 60.0f);
            const GameObject* struck = any && hit.collider ? hit.collider->gameObject() : nullptr;
            const AiHitBox* box = struck != nullptr ? struck->GetComponent<AiHitBox>() : nullptr;
            const bool headShot = box != nullptr && box->IsHead;
            if (target == drawn) {
                EXPECT_TRUE(headShot)
                    << "at the drawn head: "
                    << (struck != nullptr ? struck->name : std::string("nothing"));
            } else if (Vector3::Distance(drawn, rest) > 0.3f) {
                EXPECT_FALSE(headShot) << "at where the head would stand at rest";
            }
        }
    }
}

// A soldier settled in a low cover crouches behind it while it waits, its head well below where
// it stands and low enough for a crate to hide most of it, and comes up to aim over it for its
// burst: the player sees the head rise before the shot and can answer it. A soldier at a
// standing cover stays upright there.
TEST(LivingPose, ASoldierCrouchesInALowCoverAndRisesToAim) {
    MissionHarness m{{.mission = 3, .style = MissionStyleType::Boss}};
    ASSERT_TRUE(m.StepUntilReady());
    EnemyAi* low = nullptr;
    EnemyAi* high = nullptr;
    for (AiScriptBase* ai : m.Agents(AiType::Enemy)) {
        auto* e = static_cast<EnemyAi*>(ai);
        if (e->Is2HandedEnemy)
            high = e;
        else if (e->HasCover)
            low = e;
    }
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    ASSERT_EQ(low->CoverHeightOnPoint, 0);
    ASSERT_EQ(high->CoverHeightOnPoint, 1);
    auto headUp = [](EnemyAi* e) {
        return Bone(e, "Hips/Spine/Head")->position().y - e->transform()->position().y;
    };
    auto state = [](EnemyAi* e) {
        return e->myVarientAnimator->GetCurrentAnimatorStateInfo(0).shortNameHash;
    };
    auto settledIn = [&](EnemyAi* e, int s) {
        return state(e) == s && !e->myVarientAnimator->IsInTransition(0);
    };
    const int crouch = engine::Animator::StringToHash("Crouch");
    const int aim = engine::Animator::StringToHash("Aim");
    const int alarm = engine::Animator::StringToHash("Alarm");
    const float standing = headUp(low);
    ASSERT_GT(standing, 1.5f) << "patrolling upright";

    bool highCrouched = false;
    auto step = [&](auto&& until) {
        return m.world().StepUntil(
            [&] {
                highCrouched = highCrouched || state(high) == crouch;
                return until();
            },
            60 * 30);
    };
    low->SetAlert(true);
    ASSERT_GE(step([&] { return settledIn(low, crouch); }), 0) << "crouches in its cover";
    EXPECT_FALSE(low->myVarientAnimator->GetBool("aim"));
    EXPECT_LT(headUp(low), standing - 0.5f);
    EXPECT_LT(headUp(low), 1.0f) << "the head's middle below the top of a 1 m crate";
    const float crouched = headUp(low);

    // Up for the burst: standing to aim before the first round, and down again after it.
    ASSERT_GE(step([&] { return low->myVarientAnimator->GetBool("aim"); }), 0);
    ASSERT_GE(step([&] { return settledIn(low, aim); }), 0) << "rises into the aim";
    EXPECT_GT(headUp(low), standing - 0.1f);
    ASSERT_GE(step([&] { return !low->myVarientAnimator->GetBool("aim"); }), 0);
    ASSERT_GE(step([&] { return settledIn(low, crouch); }), 0) << "ducks again";
    EXPECT_NEAR(headUp(low), crouched, 0.05f);

    // The standing cover: upright while it waits there, whatever it does.
    ASSERT_GE(step([&] {
                  return GroundDistance(high->transform()->position(),
                                        high->CoverPoint->position()) <= 0.2f &&
                         settledIn(high, alarm);
              }),
              0);
    EXPECT_GT(headUp(high), standing - 0.1f);
    EXPECT_FALSE(highCrouched);
}
