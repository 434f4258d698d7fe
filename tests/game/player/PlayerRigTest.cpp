/*
 * Measures the player's body inside a running mission: whether the aiming arms reach the weapon's
 * grips, whether the skinned model follows the rig's bones, and how much of the view the body
 * takes up. The arm tests raise the weapon through the controller and compare positions before and
 * after. The framing test moves the camera rig by hand through the firing positions of the shipped
 * maps and estimates the covered share on a coarse grid. The scope test counts the renderers the
 * camera still draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/model/ModelFile.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "game/core/GameManager.h"
#include "game/player/CharacterIK.h"
#include "game/player/CharacterInGameData.h"
#include "game/player/CharacterInGameDataManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/FiringManager.h"
#include "game/player/PlayerBodyFraming.h"
#include "game/player/WeaponData.h"
#include "game/player/WeaponsCameraRotation.h"
#include "scenes/GameContent.h"
#include "scenes/MapFile.h"
#include "tests/support/BodyModel.h"
#include "tests/support/game/MissionHarness.h"

using engine::GameObject;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Vector3;
using testing_support::MissionHarness;

namespace {

// The character is looked up through the manager's current selection on each call. There is no
// null check, so a harness must be alive.
CharacterInGameData* Equipped() {
    CharacterInGameDataManager* m = CharacterInGameDataManager::instance.get();
    return m->AllCharacters[static_cast<size_t>(m->SelectedCharacterIndex)].get();
}

// In a mission, aiming with the pistol brings both hands onto the grip points of the cover side
// in use, with the arms' bones kept at their lengths; letting go brings them back.
TEST(PlayerRig, AimingWithThePistolPutsBothHandsOnTheGripsOfTheCoverSide) {
    MissionHarness m;
    ASSERT_TRUE(m.StepUntilReady());
    CharacterInGameData* character = Equipped();
    // The grip points compared below belong to the pistol, so the test makes sense just with the
    // pistol out.
    ASSERT_TRUE(character->PistolShow);
    engine::Animator* a = character->myAnimator.get();
    auto* ik = character->GetComponent<CharacterIK>();
    engine::Transform* right = a->GetBoneTransform(HumanBodyBones::RightHand);
    engine::Transform* left = a->GetBoneTransform(HumanBodyBones::LeftHand);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    // Positions are read at each call, so the same lambdas serve for the rest pose and the aimed
    // pose.
    auto bone = [a](HumanBodyBones b) { return a->GetBoneTransform(b)->position(); };
    // The order is right upper arm, right forearm, left upper arm, left forearm; a failure below
    // names its bone by this index, so "bone 2" is the left upper arm.
    auto lengths = [&] {
        return std::vector<float>{
            (bone(HumanBodyBones::RightLowerArm) - bone(HumanBodyBones::RightUpperArm)).magnitude(),
            (bone(HumanBodyBones::RightHand) - bone(HumanBodyBones::RightLowerArm)).magnitude(),
            (bone(HumanBodyBones::LeftLowerArm) - bone(HumanBodyBones::LeftUpperArm)).magnitude(),
            (bone(HumanBodyBones::LeftHand) - bone(HumanBodyBones::LeftLowerArm)).magnitude()};
    };
    // The rest values must be taken before the weapon is drawn, as the IK changes the arms from
    // then on.
    const std::vector<float> before = lengths();
    const Vector3 restRight = right->localPosition();
    const Quaternion restUpper =
        a->GetBoneTransform(HumanBodyBones::RightUpperArm)->localRotation();
    // The hand is stored relative to the spine, so a shift of the whole body during the test does
    // not count as a hand that failed to return.
    const Vector3 restRightInSpine =
        character->mySpineBone->InverseTransformPoint(right->position());

    m.player().DrawWeapon();
    m.world().StepFrames(150);  // the weight eases to one
    // At partial weight the hands would be somewhere on the way to the grips, so the distances
    // below are worth checking just at full weight.
    ASSERT_GT(ik->IkWeightForAll, 0.99f);
    // The animator keeps the cover side as a float; cut to a whole number it picks the pair of
    // grips for that side.
    const int side = static_cast<int>(a->GetFloat("cover_direction"));
    const CharacterIKForm& form = ik->CharacterIKSideWise[static_cast<size_t>(side)];
    EXPECT_LT((right->position() - form.RightHandObj->position()).magnitude(), 0.01f);
    EXPECT_LT((left->position() - form.LeftHandObj->position()).magnitude(), 0.01f);
    // Stretched bones would also bring the hands to the grips. Comparing lengths shows that the
    // arms got there by turning at the joints.
    const std::vector<float> after = lengths();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i], before[i], 1e-4f) << "bone " << i;
    // The pistol is in the hand that holds it.
    EXPECT_TRUE(character->PistolInRightHandPos->IsChildOf(right) ||
                character->PistolInLeftHandPos->IsChildOf(left));

    m.player().ReleaseWeapon();
    // Letting go eases the weight back down, so the rest pose is compared after 240 frames and not
    // at once.
    m.world().StepFrames(240);
    EXPECT_LT(ik->IkWeightForAll, 0.01f);
    EXPECT_EQ(right->localPosition(), restRight);
    EXPECT_LT(Quaternion::Angle(a->GetBoneTransform(HumanBodyBones::RightUpperArm)->localRotation(),
                                restUpper),
              1.0f);
    EXPECT_LT((character->mySpineBone->InverseTransformPoint(right->position()) - restRightInSpine)
                  .magnitude(),
              0.01f);
}

// The equipped character's model has the rig's arms: at rest every joint stands on the rig's
// bone of its name (the model's hands are the rig's hands), and with the pistol aimed the
// skinned hands go where the two-bone IK put the rig's hands, onto the grips.
TEST(PlayerRig, TheCharactersSkinnedArmsAreTheRigsArms) {
    MissionHarness m;
    ASSERT_TRUE(m.StepUntilReady());
    CharacterInGameData* character = Equipped();
    engine::Animator* a = character->myAnimator.get();
    engine::Transform* body = character->transform()->Find("Body");
    std::shared_ptr<const engine::ModelData> model;
    // A fatal assertion inside a helper ends the helper alone. The wrapper stops this test too,
    // before the model pointer is used.
    ASSERT_NO_FATAL_FAILURE(test_support::LoadBodyModel(body, model));
    const engine::Matrix4x4 place = body->localToWorldMatrix();
    // A skinning matrix is the joint's world matrix times its inverse bind matrix. Multiplying by
    // the inverse of the latter leaves the world matrix, and the zero point through it gives the
    // joint's place in the world. The name has to exist in the model, since the index is used
    // unchecked.
    auto jointAt = [&](const std::vector<engine::Matrix4x4>& joints, const char* name) {
        const int j = model->FindJoint(name);
        return (joints[static_cast<size_t>(j)] *
                model->joints[static_cast<size_t>(j)].inverseBind.inverse())
            .MultiplyPoint3x4(Vector3::zero);
    };
    const std::pair<const char*, HumanBodyBones> arms[] = {
        {"Spine", HumanBodyBones::Spine},
        {"RightUpperArm", HumanBodyBones::RightUpperArm},
        {"RightLowerArm", HumanBodyBones::RightLowerArm},
        {"RightHand", HumanBodyBones::RightHand},
        {"LeftUpperArm", HumanBodyBones::LeftUpperArm},
        {"LeftLowerArm", HumanBodyBones::LeftLowerArm},
        {"LeftHand", HumanBodyBones::LeftHand}};
    std::vector<engine::Matrix4x4> joints;
    // The rest pose comes from the model's own data and is compared with the rig before anything
    // moves. A mismatch here would shift the skin in every later pose.
    engine::RestJoints(*model, place, joints);
    for (const auto& [name, bone] : arms)
        EXPECT_LT((jointAt(joints, name) - a->GetBoneTransform(bone)->position()).magnitude(),
                  0.005f)
            << name << " at rest";

    m.player().DrawWeapon();
    m.world().StepFrames(150);
    // The same vector is filled again, now from the current bones under the body, so this has to
    // come after the steps that raise the arms.
    engine::PoseJoints(*model, *body, place, joints);
    const int side = static_cast<int>(a->GetFloat("cover_direction"));
    const CharacterIKForm& form =
        character->GetComponent<CharacterIK>()->CharacterIKSideWise[static_cast<size_t>(side)];
    // The skinned joints are compared with the grips directly, which covers the IK and the
    // skinning in one go.
    EXPECT_LT((jointAt(joints, "RightHand") - form.RightHandObj->position()).magnitude(), 0.01f);
    EXPECT_LT((jointAt(joints, "LeftHand") - form.LeftHandObj->position()).magnitude(), 0.01f);
    // The hands' own vertices went with them.
    const int hand = model->FindJoint("RightHand");
    // The buffer is kept outside the loops so that its storage can be used again for each surface.
    std::vector<float> skinned;
    int moved = 0;
    for (const auto& node : model->nodes)
        for (const auto& s : node.surfaces) {
            engine::SkinSurface(s, joints, skinned);
            // A vertex takes six floats, position first, and has four joint indices and four
            // weights. Vertex 2 thus starts at float 12, and its first joint and weight are at 8.
            for (size_t i = 0; i < s.vertices.size() / 6; ++i) {
                // Just vertices held fully by the right hand count. Those near the wrist may blend
                // with the forearm and need not stay close to the grip.
                if (s.jointIndices[i * 4] != hand || s.jointWeights[i * 4] < 0.999f) continue;
                const Vector3 v(skinned[i * 6], skinned[i * 6 + 1], skinned[i * 6 + 2]);
                EXPECT_LT((v - form.RightHandObj->position()).magnitude(), 0.08f);
                ++moved;
            }
        }
    // Without this the loop would pass when no vertex matched at all.
    EXPECT_GT(moved, 0);
}

// Where the look pivot is at each firing position of the shipped maps, with the mission's
// pistol zoom.
struct FiringPosition {
    // The label goes into failure messages, as one test runs through many positions.
    std::string where;
    Vector3 eye;
    Quaternion heading;
    float pistolFov = 35.0f;
};

// Flattens the routes of all loaded maps into one list. Content that fails to load gives a failed
// expectation and an empty list, which the caller's check on the size then turns into a stop.
std::vector<FiringPosition> ShippedFiringPositions() {
    engine::content::ContentErrors errors;
    EXPECT_TRUE(GameContent::Load(errors)) << errors.ToString();
    std::vector<FiringPosition> out;
    if (GameContent::Current() == nullptr) return out;
    for (const auto& map : GameContent::Current()->maps) {
        if (!map) continue;
        for (size_t mi = 0; mi < map->missions.size(); ++mi) {
            const mapfile::Mission& mission = map->missions[mi];
            for (size_t i = 0; i < mission.cameraRoute.size(); ++i) {
                const mapfile::CameraSegment& seg = mission.cameraRoute[i];
                FiringPosition p;
                p.where =
                    map->name + " mission " + std::to_string(mi) + " point " + std::to_string(i);
                // The eye is the fourth point of the camera segment, while the segment's pose
                // supplies just the heading.
                p.eye = seg.points[3];
                p.heading = Quaternion::Euler(seg.pose.rotation);
                // The rig may instead turn toward the player on the way in.
                if (i < mission.playerRoute.size() && mission.playerRoute[i].cameraLookAtPlayer) {
                    // The camera route may be longer than the player's, so the index is tested
                    // against the latter first. When the eye and the player's place coincide there
                    // is no direction to look in, and the heading of the pose stays.
                    const Vector3 look = mission.playerRoute[i].pose.position - p.eye;
                    if (look.sqrMagnitude() > 0.0f) p.heading = Quaternion::LookRotation(look);
                }
                p.pistolFov = mission.zoomFov[0];
                out.push_back(p);
            }
        }
    }
    return out;
}

// The fraction runs from 0 to 1, where 1 is the whole view.
struct Coverage {
    float fraction = 0.0f;
    bool overCrosshair = false;
    int drawn = 0;  // renderers of the character the camera draws
};

// The share of the view the drawn parts of the character cover, from their boxes' outlines on
// screen (so a little more than the pixels), and whether any outline reaches the crosshair.
Coverage Measure(const engine::Camera& camera, GameObject* character) {
    // The view is divided into 192 by 108 cells, 20736 in all, so a tenth of it is about 2073
    // cells. Each cell is a flag, so boxes that overlap on screen are counted once.
    constexpr int kCols = 192, kRows = 108;
    std::vector<char> covered(kCols * kRows, 0);
    Coverage c;
    const float aspect = camera.aspect();
    // The half size is 4% of the view's height. Dividing by the aspect makes the area square on
    // screen: at 16:9 it is 0.0225 of the width.
    const float crossY = 0.04f, crossX = crossY / aspect;  // the crosshair's half size
    for (engine::MeshRenderer* r : character->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !camera.DrawsLayer(r->gameObject()->layer)) continue;
        // The count goes up before the box is placed on screen, so a part outside the view still
        // counts as drawn.
        ++c.drawn;
        // The shape's own box, turned with it (a world-aligned box would swell as it turns).
        const Vector3 h = r->size * 0.5f;
        // The bounds start inside out, so the first corner replaces all four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        bool behind = false;
        // The three bits of k choose the side on each axis: k = 5 is binary 101 and gives +x, -y,
        // +z.
        for (int k = 0; k < 8; ++k) {
            const Vector3 corner = r->transform()->TransformPoint(
                r->center + Vector3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z));
            const Vector3 v = camera.WorldToViewportPoint(corner);
            // A corner at or behind the near plane has no usable place on screen, and the outline
            // built from it would be wrong. Such a box is counted as the full view, which makes
            // the test fail instead of letting a body at the eye slip through.
            if (v.z <= camera.nearClipPlane) behind = true;
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        if (behind) x0 = y0 = 0.0f, x1 = y1 = 1.0f;  // round the eye: counted as everywhere
        if (x1 < 0 || y1 < 0 || x0 > 1 || y0 > 1) continue;
        // Two rectangles overlap when each begins before the other ends, on both axes. Touching
        // edges do not count.
        if (x0 < 0.5f + crossX && x1 > 0.5f - crossX && y0 < 0.5f + crossY && y1 > 0.5f - crossY)
            c.overCrosshair = true;
        // The low edge is rounded down and the high edge up, so a cell touched in part counts
        // whole. A box from 0.503 to 0.51 across covers 96.6 to 97.9 and marks columns 96 and 97.
        const int cx0 = std::clamp(static_cast<int>(std::floor(x0 * kCols)), 0, kCols);
        const int cx1 = std::clamp(static_cast<int>(std::ceil(x1 * kCols)), 0, kCols);
        const int cy0 = std::clamp(static_cast<int>(std::floor(y0 * kRows)), 0, kRows);
        const int cy1 = std::clamp(static_cast<int>(std::ceil(y1 * kRows)), 0, kRows);
        for (int y = cy0; y < cy1; ++y)
            for (int x = cx0; x < cx1; ++x)
                covered[static_cast<size_t>(y * kCols + x)] = 1;
    }
    c.fraction = static_cast<float>(std::count(covered.begin(), covered.end(), 1)) /
                 static_cast<float>(covered.size());
    return c;
}

TEST(PlayerFraming, TheCharacterStaysOffTheCrosshairAndWithinATenthOfTheViewEverywhere) {
    const std::vector<FiringPosition> positions = ShippedFiringPositions();
    // This also stops the test when the content did not load, as the loops below would then have
    // nothing to measure.
    ASSERT_GT(positions.size(), 36u);
    MissionHarness m;
    ASSERT_TRUE(m.StepUntilReady());
    engine::Camera* camera = FiringManager::instance->PlayerCamera.get();
    WeaponsCameraRotation* look = WeaponsCameraRotation::instance.get();
    ASSERT_TRUE(camera && look && look->LeftRotateObject && look->UpDownRotateObject);
    // The parent carries place and heading. The sideways turn and the tilt sit on their own pivots
    // below it, so the three can be set apart from each other.
    engine::Transform* base = look->LeftRotateObject->parent();
    GameObject* characters = m.game().CharacterInGameObject.get();
    auto* framing = characters->GetComponent<PlayerBodyFraming>();
    ASSERT_NE(framing, nullptr);
    const RotationLock yaw = look->RotationLocks.LeftRightRotationLock;
    const RotationLock pitch = look->RotationLocks.UpDownRotationLock;
    // A step may carry the look a little past its limit.
    const float past = 2.0f;
    const float yaws[] = {yaw.Min - past, 0.0f, yaw.Max + past};
    const float pitches[] = {pitch.Min - past, 0.0f, pitch.Max + past};
    // The screens range from 4:3 to 20:9, since a wider view shows more at the sides for the same
    // vertical angle.
    const struct { int w, h; } screens[] = {{1280, 720}, {1024, 768}, {1920, 1080}, {2400, 1080}};

    float worst = 0.0f, least = 1.0f;
    std::string worstAt;
    // Each position is seen with 3 turns, 3 tilts, 4 screens and 2 zooms, which makes 72 views; 37
    // positions give 2664.
    for (const FiringPosition& p : positions)
        for (const float y : yaws)
            for (const float x : pitches)
                for (const auto& s : screens)
                    for (const float fov : {60.0f, p.pistolFov}) {
                        // Rig, look and lens have to be in place before Frame is called, as the
                        // body is framed for the view they make. No world step runs in between, so
                        // Frame is called by hand and the measurement sees exactly this pose.
                        base->SetPositionAndRotation(p.eye, p.heading);
                        look->LeftRotateObject->SetLocalEulerAngles(Vector3(0, y, 0));
                        look->UpDownRotateObject->SetLocalEulerAngles(Vector3(x, 0, 0));
                        camera->fieldOfView = fov;
                        camera->SetAspect(static_cast<float>(s.w) / static_cast<float>(s.h));
                        framing->Frame();
                        const Coverage c = Measure(*camera, characters);
                        const std::string at = p.where + ", look " + std::to_string(y) + "/" +
                                               std::to_string(x) + ", " + std::to_string(s.w) +
                                               "x" + std::to_string(s.h) + ", fov " +
                                               std::to_string(fov);
                        // With nothing drawn the coverage would be zero and the checks on it would
                        // pass for the wrong reason.
                        ASSERT_GT(c.drawn, 0) << at;
                        EXPECT_FALSE(c.overCrosshair) << at;
                        // Just the worst view is kept with its label, so a body that is too large
                        // gives one message and not one for each view.
                        if (c.fraction > worst) worst = c.fraction, worstAt = at;
                        if (x == 0.0f) least = std::min(least, c.fraction);
                    }
    // The aspect set in the loop is an override, so it is taken back once the views are done.
    camera->ResetAspect();
    EXPECT_LE(worst, 0.10f) << "at " << worstAt;
    // Looking ahead; looking down it steps aside to the edge, and looking up it drops below.
    EXPECT_GT(least, 0.01f) << "the character is in the view over the shoulder";
}

TEST(PlayerFraming, NothingOfThePlayerIsDrawnThroughTheScope) {
    MissionHarness m;
    ASSERT_TRUE(m.StepUntilReady());
    ControllerManager& c = m.player();
    engine::Camera* camera = FiringManager::instance->PlayerCamera.get();
    // The search starts one level above the characters, so whatever hangs beside them under the
    // player is counted too.
    GameObject* player = m.game().CharacterInGameObject->transform()->parent()->gameObject();
    // Uses the same test as Measure: a renderer counts when it is active and its layer is in the
    // camera's mask. The mask is read on each call, so the lambda sees the switch to the scope.
    auto drawn = [&] {
        int n = 0;
        for (engine::MeshRenderer* r : player->GetComponentsInChildren<engine::MeshRenderer>())
            if (r->isActiveAndEnabled() && camera->DrawsLayer(r->gameObject()->layer)) ++n;
        return n;
    };
    // This first count proves that the lambda finds something, without which a zero at the end
    // would say little.
    EXPECT_GT(drawn(), 0) << "the character and its pistol show over the shoulder";

    CharacterInGameDataManager::instance->TestChangeWeapon();
    m.world().StepFrames(30);
    // The steps above complete the change of weapon. With the pistol still out, the scope's mask
    // would not be the one to wait for.
    ASSERT_FALSE(Equipped()->PistolShow);
    c.DrawWeapon();
    // Raising the rifle takes time, and the camera changes its mask on the way. StepUntil gives a
    // negative number when that does not happen within its limit.
    ASSERT_GE(
        m.world().StepUntil([&] { return camera->cullingMask == c.SniperCameraCulling; }, 600), 0);
    // The rifle's muzzle flash too, as a shot shows it.
    Equipped()->SniperInUseData->MuzzleFlashObject->SetActive(true);
    // The flash was switched on by hand, so the result does not hang on catching the short moment
    // in which a shot shows it. No renderer under the player may pass the mask now, the flash
    // included.
    EXPECT_EQ(drawn(), 0);
}

}  // namespace
