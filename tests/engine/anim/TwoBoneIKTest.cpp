/*
 * Tests the bending of two-bone limbs in two layers: first the bare solver on poses given as three
 * points, then the Animator's limb goals on a hierarchy of bone transforms. The solver tests check
 * where the end lands, which way the middle joint bends, and that odd input gives finite results.
 * In the Animator tests a behaviour passes its goals, hints and weights on in OnAnimatorIK, so a
 * test sets the behaviour's fields, calls Step and then reads world positions. The resting pose
 * has to be measured before the first Step, since that may move the bones.
 */
#include "engine/anim/TwoBoneIK.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "tests/support/TestWorld.h"

using engine::Animator;
using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Vector3;
using engine::TwoBoneIK::Pose;
using testing_support::TestWorld;

namespace {

// One NaN or infinite component is enough to fail the whole vector.
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A right arm from the shoulder at the origin, bent a little at the elbow, hand at rest.
const Pose kArm{Vector3(0, 0, 0), Vector3(0.3f, -0.05f, 0), Vector3(0.56f, 0, 0.05f)};

float Upper(const Pose& p) {
    return (p.mid - p.root).magnitude();
}
float Lower(const Pose& p) {
    return (p.end - p.mid).magnitude();
}

TEST(TwoBoneIK, HandOnTheGoalOrStretchedTowardItWithBoneLengthsKept) {
    // The upper bone is about 0.304 long and the lower about 0.269. The hand can therefore be at
    // most 0.574 from the shoulder, with the arm straight, and at least 0.035, with it folded back
    // on itself.
    const float reach = Upper(kArm) + Lower(kArm);
    const float fold = std::fabs(Upper(kArm) - Lower(kArm));
    // The shoulder is at the origin, so goals and hints here are both positions and offsets from
    // the shoulder.
    const Vector3 down(0.3f, -1, 0);
    struct Case {
        const char* name;
        Vector3 goal;
        Vector3 hint;
        float hintWeight;
        Vector3 expectEnd;  // where the hand must land
    };
    // About 2.29 from the shoulder, four times the arm's reach, so the hand is expected on the
    // same line at 0.574.
    const Vector3 far(2, 1, 0.5f);
    const Vector3 behind(-0.25f, 0.05f, -0.2f);
    // In the case straight along the hint, the hint gives no sideways direction to bend in. The
    // arm ends up fully stretched there, so none is needed, but the solver must still cope with
    // it.
    const Case cases[] = {
        {"reachable in front", Vector3(0.35f, 0.1f, 0.3f), down, 1.0f, Vector3(0.35f, 0.1f, 0.3f)},
        {"reachable, no hint", Vector3(0.2f, 0.3f, 0.1f), Vector3::zero, 0.0f,
         Vector3(0.2f, 0.3f, 0.1f)},
        {"behind the shoulder", behind, down, 1.0f, behind},
        {"out of reach", far, down, 1.0f, far.normalized() * reach},
        {"out of reach straight along the hint", Vector3(0, -3, 0), Vector3(0, -1, 0), 1.0f,
         Vector3(0, -reach, 0)},
        // Nearer than the arm can fold: as near as it goes, on the same line.
        {"at the shoulder's side", Vector3(0.001f, 0, 0), down, 1.0f, Vector3(fold, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pose p = engine::TwoBoneIK::Solve(kArm, c.goal, c.hint, c.hintWeight);
        ASSERT_TRUE(Finite(p.mid) && Finite(p.end));
        EXPECT_EQ(p.root, kArm.root);
        // Both lengths are checked along with the end point, because a solver could put the hand
        // on the goal simply by stretching a bone.
        EXPECT_NEAR(Upper(p), Upper(kArm), 1e-4f);
        EXPECT_NEAR(Lower(p), Lower(kArm), 1e-4f);
        EXPECT_NEAR((p.end - c.expectEnd).magnitude(), 0.0f, 1e-3f);
    }
}

// The goal is within reach and well short of a straight arm, so the elbow has to stand off the
// line from shoulder to goal and its side can be measured.
TEST(TwoBoneIK, TheElbowBendsTowardItsHint) {
    const Vector3 goal(0.3f, 0, 0.3f);
    const Vector3 line = goal.normalized();
    for (const Vector3 hint : {Vector3(0, -1, 0), Vector3(0, 1, 0), Vector3(1, 0, -1)}) {
        const Pose p = engine::TwoBoneIK::Solve(kArm, goal, hint, 1.0f);
        // Takes away the part along the shoulder-goal line and leaves only the sideways part, the
        // one thing a hint can decide once the goal is fixed. The hint (1, 0, -1) is already at
        // right angles to the line and stays whole, and the same is true of the two vertical ones.
        const Vector3 elbowOff = p.mid - line * Vector3::Dot(p.mid, line);
        const Vector3 hintOff = hint - line * Vector3::Dot(hint, line);
        // Both vectors have length 1, so the dot product is the cosine of the angle between them:
        // above 0.999 means within about 2.6 degrees.
        EXPECT_GT(Vector3::Dot(elbowOff.normalized(), hintOff.normalized()), 0.999f)
            << hint.x << "," << hint.y << "," << hint.z;
        EXPECT_NEAR((p.end - goal).magnitude(), 0.0f, 1e-4f);
    }
    // Without a hint the elbow keeps the side it bends to now (down, as the arm rests).
    const Pose kept = engine::TwoBoneIK::Solve(kArm, goal, Vector3(0, 1, 0), 0.0f);
    // The hint passed in points up but has weight 0, so an elbow above the line would mean that
    // the weight was ignored.
    EXPECT_LT(kept.mid.y, 0.0f);
}

TEST(TwoBoneIK, DegenerateChainsAndGoalsGiveNoNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Pose pose;
        Vector3 goal, hint;
        // True where the solver must hand the pose back as it came: a bone without length, or a
        // goal that is not a number. In the other cases it may move the arm, but must keep its
        // bone lengths.
        bool unchanged;
    };
    // Shoulder, elbow and hand on one line, so the pose itself shows no side to bend to. The hint
    // used with it lies on that line too.
    const Pose straight{Vector3::zero, Vector3(0, 0, 0.3f), Vector3(0, 0, 0.6f)};
    const Case cases[] = {
        {"zero-length upper bone",
         {Vector3::zero, Vector3::zero, Vector3(0, 0, 0.3f)},
         Vector3(0.1f, 0.1f, 0.1f),
         Vector3::down,
         true},
        {"zero-length lower bone",
         {Vector3::zero, Vector3(0, 0, 0.3f), Vector3(0, 0, 0.3f)},
         Vector3(0.1f, 0.1f, 0.1f),
         Vector3::down,
         true},
        {"goal not a number", kArm, Vector3(nan, 0, 0), Vector3::down, true},
        {"goal on the shoulder", kArm, Vector3::zero, Vector3::down, false},
        {"straight arm, hint on its line", straight, Vector3(0, 0.2f, 0.3f), Vector3(0, 0, 1),
         false},
        {"hint not a number", kArm, Vector3(0.3f, 0, 0.3f), Vector3(nan, nan, nan), false},
        {"hint on the shoulder", kArm, Vector3(0.3f, 0, 0.3f), Vector3::zero, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pose p = engine::TwoBoneIK::Solve(c.pose, c.goal, c.hint, 1.0f);
        ASSERT_TRUE(Finite(p.mid) && Finite(p.end));
        if (c.unchanged) {
            // Compared exactly, not within a tolerance, since an untouched pose has no rounding in
            // it.
            EXPECT_EQ(p.mid, c.pose.mid);
            EXPECT_EQ(p.end, c.pose.end);
        } else {
            EXPECT_NEAR(Upper(p), Upper(c.pose), 1e-4f);
            EXPECT_NEAR(Lower(p), Lower(c.pose), 1e-4f);
        }
    }
}

// A character with a right arm mapped by bone, and a behaviour that sets the hand's goal.
struct ReachFor : engine::MonoBehaviour {
    Vector3 goal;
    Quaternion rotation = Quaternion::identity;
    float weight = 1.0f, rotationWeight = 0.0f;
    Vector3 hint;
    float hintWeight = 0.0f;
    // Sends every value again on each call, so a change to a field between two steps takes effect
    // at the next step. The Animator must be on the same object, as GetComponent looks for it
    // there.
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, goal);
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
        a->SetIKRotation(AvatarIKGoal::RightHand, rotation);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, rotationWeight);
        a->SetIKHintPosition(AvatarIKHint::RightElbow, hint);
        a->SetIKHintPositionWeight(AvatarIKHint::RightElbow, hintWeight);
    }
};

// Plain pointers to objects created in the TestWorld, to be used only while that world is alive.
struct Rig {
    engine::Transform *shoulder, *elbow, *hand;
    Animator* animator;
    ReachFor* reach;
};

Rig MakeRig(TestWorld& world) {
    auto* root = world.Create("Character");
    // The character is moved and turned so that world and local coordinates differ. With the root
    // at the origin, a mix-up of the two could go unseen.
    root->transform()->SetPosition(Vector3(5, 0, -2));
    root->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    auto* shoulder = world.Create("UpperArm", root->transform());
    shoulder->transform()->SetLocalPosition(Vector3(0.2f, 1.4f, 0));
    auto* elbow = world.Create("LowerArm", shoulder->transform());
    // The arm hangs slightly bent, with bones about 0.279 and 0.262 long and so a reach of about
    // 0.54.
    elbow->transform()->SetLocalPosition(Vector3(0.05f, -0.27f, 0.05f));
    auto* hand = world.Create("Hand", elbow->transform());
    hand->transform()->SetLocalPosition(Vector3(0, -0.25f, 0.08f));
    auto* a = root->AddComponent<Animator>();
    a->SetBoneTransform(HumanBodyBones::RightUpperArm, shoulder->transform());
    a->SetBoneTransform(HumanBodyBones::RightLowerArm, elbow->transform());
    a->SetBoneTransform(HumanBodyBones::RightHand, hand->transform());
    auto* reach = root->AddComponent<ReachFor>();
    return {shoulder->transform(), elbow->transform(), hand->transform(), a, reach};
}

TEST(AnimatorLimbIK, TheHandReachesItsGoalByWeightAndGoesBackWhenTheWeightFalls) {
    TestWorld world;
    Rig rig = MakeRig(world);
    // Taken before any Step, as the half-weight and zero-weight checks below compare against the
    // arm without a goal.
    const Vector3 rest = rig.hand->position();
    const Vector3 restElbow = rig.elbow->position();
    const float upper = (rig.elbow->position() - rig.shoulder->position()).magnitude();
    const float lower = (rig.hand->position() - rig.elbow->position()).magnitude();
    // About 0.38 from the shoulder, within the reach of 0.54, so at full weight the hand can land
    // right on it.
    const Vector3 goal = rig.shoulder->position() + Vector3(0.1f, -0.1f, 0.35f);
    rig.reach->goal = goal;
    rig.reach->hint = rig.shoulder->position() + Vector3(1, -1, 0);
    rig.reach->hintWeight = 1.0f;
    rig.reach->rotation = Quaternion::Euler(10, 70, 0);
    rig.reach->rotationWeight = 1.0f;

    // Several frames at full weight: the hand stays on the goal, the bones keep their length.
    for (int frame = 0; frame < 3; ++frame) {
        world.Step();
        EXPECT_NEAR((rig.hand->position() - goal).magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR((rig.elbow->position() - rig.shoulder->position()).magnitude(), upper, 1e-4f);
        EXPECT_NEAR((rig.hand->position() - rig.elbow->position()).magnitude(), lower, 1e-4f);
        EXPECT_LT(Quaternion::Angle(rig.hand->rotation(), rig.reach->rotation), 0.05f);
    }

    // Half weight: half the way from the pose the arm would have without the goal.
    rig.reach->weight = 0.5f;
    rig.reach->rotationWeight = 0.0f;
    world.Step();
    // The hand has just spent three frames on the goal. If the blend started from the last frame's
    // pose instead of the resting one, it would stay there and miss this midpoint.
    EXPECT_NEAR((rig.hand->position() - Vector3::Lerp(rest, goal, 0.5f)).magnitude(), 0.0f, 1e-4f);

    // No weight: the arm is back where it was before any goal.
    rig.reach->weight = 0.0f;
    world.Step();
    EXPECT_NEAR((rig.hand->position() - rest).magnitude(), 0.0f, 1e-5f);
    // The hint still has its full weight here, so this also shows that a hint alone does not move
    // the elbow once the goal's weight is 0.
    EXPECT_NEAR((rig.elbow->position() - restElbow).magnitude(), 0.0f, 1e-5f);
}

TEST(AnimatorLimbIK, AGoalOutOfReachStraightensTheArmTowardIt) {
    TestWorld world;
    Rig rig = MakeRig(world);
    const float reach = (rig.elbow->position() - rig.shoulder->position()).magnitude() +
                        (rig.hand->position() - rig.elbow->position()).magnitude();
    // 4 units away against a reach of about 0.54. The hint weight stays at its default of 0, so
    // the arm straightens without help from a hint.
    const Vector3 goal = rig.shoulder->position() + Vector3(0, 0, 4);
    rig.reach->goal = goal;
    world.Step();
    const Vector3 dir = (goal - rig.shoulder->position()).normalized();
    EXPECT_NEAR((rig.hand->position() - (rig.shoulder->position() + dir * reach)).magnitude(), 0.0f,
                1e-4f);
    EXPECT_TRUE(Finite(rig.elbow->position()));
}

// Each goal bends its own limb, toward its own hint: a foot's knee, a hand's elbow.
struct AllLimbs : engine::MonoBehaviour {
    Vector3 goals[4], hints[4];
    // One index serves as both goal and hint, which works only if the two enums list the limbs in
    // the same order.
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        for (int i = 0; i < 4; ++i) {
            a->SetIKPosition(static_cast<AvatarIKGoal>(i), goals[i]);
            a->SetIKPositionWeight(static_cast<AvatarIKGoal>(i), 1.0f);
            a->SetIKHintPosition(static_cast<AvatarIKHint>(i), hints[i]);
            a->SetIKHintPositionWeight(static_cast<AvatarIKHint>(i), 1.0f);
        }
    }
};

TEST(AnimatorLimbIK, EveryGoalMovesItsOwnLimbBentTowardItsOwnHint) {
    // Row i has to name the limb that goal i and hint i belong to, from root to end, because
    // AllLimbs casts the same index to both enums.
    const HumanBodyBones limbs[4][3] = {
        {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
        {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
        {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
        {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
    };
    TestWorld world;
    auto* root = world.Create("Character");
    auto* a = root->AddComponent<Animator>();
    auto* reach = root->AddComponent<AllLimbs>();
    engine::Transform* chain[4][3];
    for (int i = 0; i < 4; ++i) {
        // Four limbs side by side, each hanging straight down from its root.
        engine::Transform* parent = root->transform();
        for (int b = 0; b < 3; ++b) {
            auto* go = world.Create(std::string(engine::HumanBodyBoneName(limbs[i][b])), parent);
            // The limbs stand 1 apart along x. Both lower offsets are equal, so each limb starts
            // out straight and its bend has to come from the hint.
            go->transform()->SetLocalPosition(b == 0 ? Vector3(static_cast<float>(i), 1, 0)
                                                     : Vector3(0, -0.4f, 0.01f));
            a->SetBoneTransform(limbs[i][b], go->transform());
            // Moving `parent` on hangs the next bone from this one, which makes a chain instead of
            // three siblings.
            chain[i][b] = parent = go->transform();
        }
        const Vector3 top = chain[i][0]->position();
        // About 0.54 from the top, against a full length of about 0.8, so each limb has to bend
        // clearly to get there.
        reach->goals[i] = top + Vector3(0, -0.5f, 0.2f);
        // Alternate sides, so a limb taking another's hint bends the wrong way.
        reach->hints[i] = top + Vector3(i % 2 ? 1.0f : -1.0f, -0.3f, 0);
    }
    world.Step();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(std::string(engine::HumanBodyBoneName(limbs[i][2])));
        EXPECT_NEAR((chain[i][2]->position() - reach->goals[i]).magnitude(), 0.0f, 1e-4f);
        const float side = chain[i][1]->position().x - chain[i][0]->position().x;
        // Even limbs must bend toward negative x and odd ones toward positive x. Bones of 0.4 over
        // a distance of 0.54 push the joint out by about 0.29, well past the limit of 0.1.
        EXPECT_GT(i % 2 ? side : -side, 0.1f) << "bent toward its hint";
    }
}

TEST(AnimatorLimbIK, AnUnmappedLimbIsLeftAlone) {
    TestWorld world;
    Rig rig = MakeRig(world);
    // Takes away only the middle bone. The shoulder and hand stay mapped, so the limb has to be
    // skipped as a whole when one of its three bones is missing.
    rig.animator->SetBoneTransform(HumanBodyBones::RightLowerArm, nullptr);
    const Vector3 rest = rig.hand->position();
    // Within reach and at the default full weight, so a complete arm would move its hand here.
    rig.reach->goal = rig.shoulder->position() + Vector3(0.1f, 0, 0.3f);
    world.Step();
    EXPECT_EQ(rig.hand->position(), rest);
}

}  // namespace
