#pragma once

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class Transform;
struct ModelData;
}  // namespace engine

namespace frontend {

// How the window draws a character whose animator maps the model's bones to the game's own
// transforms (the player's: a spine the look bends and arms the two-bone IK puts on the grips).
// The clip of the animator's state turns the model's joints; each bone the game poses keeps its
// place relative to its parent joint, so the arms stay bent onto the grips of a spine the clip
// leans; and the whole pose is lowered or raised until its lowest foot stands on the floor the
// body stands on, so a crouch kneels instead of floating. Drawing only: the game's transforms
// are read and never moved, and what hangs on a bone (the gun in the hand, the rifle on the
// back) is drawn carried along by `Carry`. No allocation once warm.
class RigPose {
public:
    // Poses `model` for the skinned renderer's object `body`, whose parent (or itself) holds
    // the animator. False, leaving nothing posed, when the body has no such rig.
    bool Pose(const engine::ModelData& model, const engine::Transform& body);

    const engine::Transform* body() const { return body_; }
    // The skinning matrices: a bind-pose vertex of joint j to the world.
    const std::vector<engine::Matrix4x4>& skin() const { return skin_; }
    // Where joint j is drawn (its frame in the world), and where the game's bones put it.
    const engine::Matrix4x4& drawn(int joint) const { return drawn_[static_cast<size_t>(joint)]; }
    const engine::Matrix4x4& game(int joint) const { return game_[static_cast<size_t>(joint)]; }
    // For a transform that hangs on the posed body (under one of its bones, or under the body
    // itself): the world-to-world move from where the game has it to where it is drawn. False
    // for anything else.
    bool Carry(const engine::Transform& t, engine::Matrix4x4& out) const;

    // The animator of a rigged body: on the body or its parent, running, with a mapped spine.
    static const engine::Animator* RigOf(const engine::Transform& body);

private:
    struct Sole {
        int joint = -1;
        engine::Vector3 point;  // in the joint's frame
        float key = 0.0f;
    };
    void FindSoles(const engine::ModelData& model);

    const engine::ModelData* solesOf_ = nullptr;
    std::vector<Sole> soles_;
    const engine::Transform* body_ = nullptr;
    const engine::Transform* character_ = nullptr;
    std::vector<const engine::Transform*> bones_;  // per joint: the game's bone, or none
    std::vector<engine::Matrix4x4> game_, drawn_, skin_;
};

}  // namespace frontend
