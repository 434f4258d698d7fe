/*
 * Works out for each joint of a model where the game has it, where it is drawn and the matrix that
 * skins its vertices. Pose samples the animator's clips, goes through the joints from parent to
 * child, then shifts the whole result so that the lowest sole corner meets the floor; FindSoles
 * supplies those corners. Carry reads the same arrays to move attached objects along, so it needs
 * a successful Pose before it. The body, character and bone pointers are borrowed and must still
 * be alive when Carry runs.
 */
#include "frontend/window/RigPose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/model/ModelFile.h"

namespace frontend {

namespace {

// The clip of a state and the time into it: a looping state's wrapped, another's held at its
// end.
const engine::ModelData::Clip* StateClip(const engine::ModelData& model,
                                         const engine::AnimatorStateInfo& info, float& time) {
    time = 0.0f;
    const engine::ModelData::Clip* clip = model.FindClip(info.shortNameHash);
    if (clip == nullptr) return nullptr;
    // The whole part of normalizedTime counts finished plays. At 2.25 a looping clip of 2 s is
    // read at 0.25 * 2 = 0.5 s, one that does not loop at its end, 2 s.
    const float t = info.loop ? info.normalizedTime - std::floor(info.normalizedTime)
                              : std::min(info.normalizedTime, 1.0f);
    // Only a state that does not loop can be below zero here, as the floor above already lifts a
    // looping one.
    time = std::max(0.0f, t) * clip->duration;
    return clip;
}

// How far the first layer's running transition has gone, 0 to 1: the time its destination
// has played against the transition's length (seconds, as the controller gives it).
float TransitionShare(const engine::Animator& animator, const engine::AnimatorStateInfo& from,
                      const engine::AnimatorStateInfo& to) {
    const engine::AnimatorController& controller = *animator.runtimeAnimatorController();
    if (controller.layers.empty()) return 1.0f;
    const engine::AnimatorControllerLayer& layer = controller.layers.front();
    // More than one transition can lead to the same destination, and the state infos do not tell
    // which one is running, so the longest duration counts.
    float duration = 0.0f;
    auto consider = [&](const std::vector<engine::AnimatorStateTransition>& list) {
        for (const engine::AnimatorStateTransition& t : list)
            if (t.destinationState >= 0 &&
                static_cast<size_t>(t.destinationState) < layer.states.size() &&
                layer.states[static_cast<size_t>(t.destinationState)].nameHash == to.shortNameHash)
                duration = std::max(duration, t.duration);
    };
    for (const engine::AnimatorState& s : layer.states)
        if (s.nameHash == from.shortNameHash) consider(s.transitions);
    consider(layer.anyStateTransitions);
    // No match, or a transition without length, counts as finished. This also keeps the division
    // below from a zero divisor.
    if (duration <= 0.0f) return 1.0f;
    // Normalized time times length is seconds played: 0.1 of a 2 s state is 0.2 s, which is half
    // of a 0.4 s transition.
    return std::clamp(to.normalizedTime * to.length / duration, 0.0f, 1.0f);
}

}  // namespace

// The parent is asked only when the body has no Animator at all; a disabled one on the body ends
// the search with null.
const engine::Animator* RigPose::RigOf(const engine::Transform& body) {
    const engine::Animator* rig = body.gameObject()->GetComponent<engine::Animator>();
    if (rig == nullptr && body.parent() != nullptr)
        rig = body.parent()->gameObject()->GetComponent<engine::Animator>();
    if (rig == nullptr || !rig->isActiveAndEnabled()) return nullptr;
    if (rig->GetBoneTransform(engine::HumanBodyBones::Spine) == nullptr) return nullptr;
    return rig;
}

bool RigPose::Pose(const engine::ModelData& model, const engine::Transform& body) {
    // Cleared before the checks, so that after a failed call Carry returns false instead of using
    // the matrices of an earlier body.
    body_ = nullptr;
    const engine::Animator* rig = RigOf(body);
    if (rig == nullptr || model.joints.empty()) return false;
    body_ = &body;
    character_ = rig->transform();
    const size_t n = model.joints.size();
    // Reset to null because a joint that matches no human bone writes nothing here. The other
    // arrays are overwritten in full below, so a resize is enough and keeps their storage.
    bones_.assign(n, nullptr);
    game_.resize(n);
    drawn_.resize(n);
    skin_.resize(n);
    // The state's clip, crossfaded into the next state's while a transition runs.
    float time = 0.0f, nextTime = 0.0f, share = 0.0f;
    const engine::ModelData::Clip* clip = nullptr;
    const engine::ModelData::Clip* next = nullptr;
    if (!model.clips.empty() && rig->runtimeAnimatorController()) {
        const engine::AnimatorStateInfo current = rig->GetCurrentAnimatorStateInfo(0);
        clip = StateClip(model, current, time);
        if (rig->IsInTransition(0)) {
            const engine::AnimatorStateInfo to = rig->GetNextAnimatorStateInfo(0);
            next = StateClip(model, to, nextTime);
            share = TransitionShare(*rig, current, to);
        }
    }
    const engine::Matrix4x4 modelToWorld = body.localToWorldMatrix();
    // Parents have to come before their children in model.joints, because entry p is read as
    // already computed.
    for (size_t j = 0; j < n; ++j) {
        const engine::ModelData::Joint& joint = model.joints[j];
        const bool root = joint.parent < 0;
        const size_t p = root ? 0 : static_cast<size_t>(joint.parent);
        engine::HumanBodyBones human = engine::HumanBodyBones::LastBone;
        if (engine::TryParseHumanBodyBone(joint.name, human))
            bones_[j] = rig->GetBoneTransform(human);
        engine::Quaternion r = engine::Quaternion::identity;
        engine::Vector3 move = engine::Vector3::zero;
        if (clip != nullptr) clip->Sample(static_cast<int>(j), time, r, move);
        if (share > 0.0f) {
            // A state without a clip of its own blends toward the rest pose.
            engine::Quaternion r2 = engine::Quaternion::identity;
            engine::Vector3 move2 = engine::Vector3::zero;
            if (next != nullptr) next->Sample(static_cast<int>(j), nextTime, r2, move2);
            r = engine::Quaternion::Slerp(r, r2, share);
            move = move + (move2 - move) * share;
        }
        // The sampled values act in the joint's own frame, after its rest or game placement, so an
        // identity turn leaves that placement unchanged.
        const engine::Matrix4x4 turn =
            engine::Matrix4x4::Translate(move) * engine::Matrix4x4::Rotate(r);
        if (bones_[j] != nullptr) {
            // The game's bone, moved with its drawn parent joint.
            game_[j] = bones_[j]->localToWorldMatrix();
            // If the parent is drawn 0.1 lower than the game has it, this bone also lands 0.1
            // lower before its own turn is applied.
            drawn_[j] = (root ? game_[j] : drawn_[p] * game_[p].inverse() * game_[j]) * turn;
        } else {
            // A joint without a game bone follows its parent by the rest offset in both chains, so
            // a mapped bone further down still has a game and a drawn parent to relate to.
            game_[j] = (root ? modelToWorld : game_[p]) * joint.rest;
            drawn_[j] = (root ? modelToWorld : drawn_[p]) * joint.rest * turn;
        }
    }
    // The lowest foot onto the floor: the corners of each boot's sole, found once per model.
    if (solesOf_ != &model) FindSoles(model);
    // Heights are measured along the body's own up axis from its origin, so a tilted or scaled
    // body still settles in its own direction.
    const engine::Vector3 up = modelToWorld.MultiplyVector(engine::Vector3::up).normalized();
    const engine::Vector3 floor = modelToWorld.MultiplyPoint3x4(engine::Vector3::zero);
    float lowest = 0.0f;
    const bool feet = !soles_.empty();
    for (size_t i = 0; i < soles_.size(); ++i) {
        const float h = engine::Vector3::Dot(
            drawn_[static_cast<size_t>(soles_[i].joint)].MultiplyPoint3x4(soles_[i].point) - floor,
            up);
        lowest = i == 0 ? h : std::min(lowest, h);
    }
    if (feet && lowest != 0.0f) {
        // A lowest corner at -0.05 shifts every joint by 0.05 along up; one at 0.05 lowers them by
        // as much.
        const engine::Matrix4x4 settle = engine::Matrix4x4::Translate(up * -lowest);
        for (size_t j = 0; j < n; ++j)
            drawn_[j] = settle * drawn_[j];
    }
    // Has to follow the settling, or the skinned mesh would stand at another height than the
    // objects Carry moves.
    for (size_t j = 0; j < n; ++j)
        skin_[j] = drawn_[j] * model.joints[j].inverseBind;
    return true;
}

void RigPose::FindSoles(const engine::ModelData& model) {
    // Remembered even when no sole is found, so a model without such legs is not searched again on
    // each Pose.
    solesOf_ = &model;
    soles_.clear();
    for (size_t j = 0; j < model.joints.size(); ++j) {
        engine::HumanBodyBones human = engine::HumanBodyBones::LastBone;
        if (!engine::TryParseHumanBodyBone(model.joints[j].name, human) ||
            (human != engine::HumanBodyBones::LeftLowerLeg &&
             human != engine::HumanBodyBones::RightLowerLeg))
            continue;
        // The vertices the lower leg alone carries that lie on the model's ground at rest;
        // the outermost four stand for the sole.
        Sole corner[4];
        bool found = false;
        for (const engine::ModelData::Node& node : model.nodes)
            for (const engine::ModelData::Surface& s : node.surfaces)
                for (size_t v = 0; v * 4 < s.jointIndices.size(); ++v) {
                    // Joints and weights come four to a vertex, and vertex data six floats with
                    // the position first. Only the first joint slot is looked at, and it has to
                    // carry nearly all the weight.
                    if (s.jointIndices[v * 4] != j || s.jointWeights[v * 4] < 0.99f) continue;
                    const engine::Vector3 p(s.vertices[v * 6], s.vertices[v * 6 + 1],
                                            s.vertices[v * 6 + 2]);
                    if (p.y > 0.02f) continue;
                    // Each key makes one corner an extreme: greatest z, least z, greatest x, least
                    // x. The negated keys let one comparison serve both directions. The first
                    // vertex fills all four corners, and one vertex may end up as more than one of
                    // them.
                    const float keys[4] = {p.z, -p.z, p.x, -p.x};
                    for (int k = 0; k < 4; ++k)
                        if (!found || keys[k] > corner[k].key)
                            corner[k] = {static_cast<int>(j), p, keys[k]};
                    found = true;
                }
        if (!found) continue;
        for (Sole& c : corner) {
            // From the bind pose into the joint's frame, so that Pose can take the point to the
            // world with the joint's drawn matrix alone.
            c.point = model.joints[j].inverseBind.MultiplyPoint3x4(c.point);
            soles_.push_back(c);
        }
    }
}

// Climbs from t towards the character and stops at the nearest posed bone, so an object in the
// hand follows the hand and not the arm above it.
bool RigPose::Carry(const engine::Transform& t, engine::Matrix4x4& out) const {
    if (body_ == nullptr || game_.empty()) return false;
    for (const engine::Transform* a = &t; a != nullptr && a != character_; a = a->parent()) {
        for (size_t j = 0; j < bones_.size(); ++j)
            if (bones_[j] == a) {
                out = drawn_[j] * game_[j].inverse();
                return true;
            }
        // With no bone in between, the object follows the first joint.
        if (a == body_) {
            out = drawn_[0] * game_[0].inverse();
            return true;
        }
    }
    return false;
}

}  // namespace frontend
