#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// The clips of a skinned model, cut down to the bones a body carries hit boxes on, so that a
// game without a window poses those bones (and so what a shot or a sight line meets) exactly
// as the window draws them, without opening a model file. Written next to the models by
// scripts/make-models:
//
//   {"bones": ["Hips", "Spine", "Head", "LeftLeg", "RightLeg"],
//    "models": {"models/soldier.gltf": {"Fire": {"length": 0.25,
//                 "bones": {"Spine": {"t": [0, 0.05, 0.25],               // seconds
//                                     "r": [x, y, z, w, ...],             // a turn per key
//                                     "o": [x, y, z, ...]}}}}}}           // optional moves
//
// A key turns its bone from its rest rotation and, where the turn pivots off the bone (a leg
// at the hip), moves it from its rest place, in its parent's frame: the model file's keys.
struct BonePoseClip {
    struct Channel {
        int bone = -1;  // index in RigPose::bones
        std::vector<float> times;
        std::vector<Quaternion> turns;
        std::vector<Vector3> moves;  // empty, or one per key
        // Per key after the first: the arc from the key before, in radians (0 where the two
        // are close enough to blend linearly), with each turn on the near side of the one
        // before, so sampling needs no inverse cosine.
        std::vector<float> arcs;
    };
    std::string name;
    int nameHash = 0;  // the animator's hash of the name: states find their clip by it
    float length = 0.0f;
    std::vector<Channel> channels;

    // The bone's turn and move at `time` seconds (clamped to the keys), interpolated as the
    // model's own clips are; identity and zero for a bone the clip does not key.
    void Sample(const Channel& channel, float time, Quaternion& turn, Vector3& move) const;
};

struct RigPose {
    std::string model;               // content-relative model file
    std::vector<std::string> bones;  // names of the posed bones under a body
    std::vector<BonePoseClip> clips;

    const BonePoseClip* FindClip(int nameHash) const;
};

using RigPosePtr = std::shared_ptr<const RigPose>;

class BonePoseTable {
public:
    static constexpr const char* kPath = "models/poses.json";

    // Replaces the table with the file's; false with an error per fault, naming the file, the
    // JSON path and why. A content folder without the file poses no bone.
    bool LoadFile(const std::filesystem::path& file, content::ContentErrors& errors,
                  const std::string& displayName);
    void Clear() { rigs_.clear(); }

    // The rig of a model file (content-relative), or null.
    RigPosePtr Find(std::string_view model) const;
    const std::vector<RigPosePtr>& rigs() const { return rigs_; }

    // The table the scene builders use; the game's content load fills it.
    static BonePoseTable& Default();

private:
    std::vector<RigPosePtr> rigs_;
};

}  // namespace engine
