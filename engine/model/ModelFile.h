#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace engine {

class ModelTable;
class Scene;
class Transform;

// A model file read into what a renderer draws: its nodes, each with its placement in the
// model and its triangles grouped by colour.
struct ModelData {
    struct Surface {
        Color color;
        std::vector<float> vertices;  // x y z nx ny nz per vertex, three per triangle, node frame
        // A skinned surface's four joints (indices into `joints`) and their weights per
        // vertex, the weights summing to one; empty for a rigid one.
        std::vector<uint8_t> jointIndices;
        std::vector<float> jointWeights;
    };
    // A joint of the model's skin, parents before children. The bind pose is the model's
    // rest: `inverseBind` takes the model frame to the joint's, `rest` places the joint in
    // its parent joint's frame (the model's for the root).
    struct Joint {
        std::string name;
        int parent = -1;
        Matrix4x4 rest = Matrix4x4::identity;
        Matrix4x4 inverseBind = Matrix4x4::identity;
    };
    struct Node {
        std::string name;
        Matrix4x4 placement = Matrix4x4::identity;  // node frame to model frame
        std::vector<Surface> surfaces;
    };
    // A clip of a skinned model: rotation keys per joint, turning it from its rest pose.
    struct Clip {
        struct Key {
            float time;  // seconds
            Quaternion rotation;
        };
        struct Move {
            float time;      // seconds
            Vector3 offset;  // from the joint's rest place, in its parent's frame
        };
        struct Channel {
            int joint = -1;
            std::vector<Key> keys;    // by time
            std::vector<Move> moves;  // by time; a turn about a pivot off the joint moves it
        };
        std::string name;
        int nameHash = 0;  // the animator's hash of the name, as its states are found
        float duration = 0.0f;
        std::vector<Channel> channels;

        // The joint's turn and move at `time` (clamped to the keys); none without a channel.
        void Sample(int joint, float time, Quaternion& rotation, Vector3& offset) const;
    };
    std::vector<Node> nodes;    // only nodes with triangles
    std::vector<Joint> joints;  // empty for a model without a skin
    std::vector<Clip> clips;

    const Clip* FindClip(int nameHash) const;

    bool skinned() const { return !joints.empty(); }
    const Node* FindNode(std::string_view name) const;
    int FindJoint(std::string_view name) const;  // -1 when none
    size_t triangles() const;
};

// Reads a glTF 2.0 model (.gltf with its buffers embedded, or .glb). Null with `error` saying
// why: the file is missing, is not glTF, is truncated or damaged (the reader's reason), or
// holds no triangles.
std::shared_ptr<const ModelData> LoadModelFile(const std::filesystem::path& file,
                                               std::string& error);

// The content's model files, each read once (content-relative names). A file that failed
// stays failed with its reason, so a frame never retries it.
class ModelLibrary {
public:
    const ModelData* Get(const std::string& file, std::string* error = nullptr);
    void Clear() { models_.clear(); }
    static ModelLibrary& Default();

private:
    struct Entry {
        std::shared_ptr<const ModelData> data;
        std::string error;
    };
    std::unordered_map<std::string, Entry> models_;
};

// Poses a skinned model by the bones of a body: fills `out` (one per joint; no allocation
// once it has the size) with the matrices that take a bind-pose vertex of the model to the
// world. A joint takes the world placement of the bone the body's animator (on `body` or its
// parent) maps its human bone name to, else of the transform of its name under `body` (the
// first found, depth first); one the body has none for keeps its rest place under its parent
// joint, and the root joint without a transform stands where `modelToWorld` puts it.
// With a clip, every joint it has a channel for is turned by the clip's key at `time` on top,
// except a bone the animator poses itself (Animator::SetBonePose), which already stands in it.
void PoseJoints(const ModelData& model, const Transform& body, const Matrix4x4& modelToWorld,
                std::vector<Matrix4x4>& out, const ModelData::Clip* clip = nullptr,
                float time = 0.0f);
// The clip the body's animator plays on its first layer and the time into it (a looping
// state's wrapped, another's held at its end); null when the animator is off (a dead body's
// ragdoll poses it) or plays a state the model has no clip for.
const ModelData::Clip* AnimatorClip(const ModelData& model, const Transform& body, float& time);
// The rest pose: every joint where the model places it, moved by `modelToWorld`.
void RestJoints(const ModelData& model, const Matrix4x4& modelToWorld, std::vector<Matrix4x4>& out);
// Skins one surface by posed joint matrices into `out` (resized to the surface's vertex
// floats, world positions and normals); no allocation once it has the size.
void SkinSurface(const ModelData::Surface& surface, const std::vector<Matrix4x4>& joints,
                 std::vector<float>& out);

// `sniper content check`'s demand: every file of the table reads as a model; each that does
// not is an error naming the file and why.
void CheckModelFiles(const ModelTable& table, content::ContentErrors& errors);

// Loads the model of every renderer of a scene (inactive ones too): what the scene needs to be
// drawn. False with an error per file that does not read; the scene must not start.
bool LoadSceneModels(Scene& scene, const ModelTable& table, ModelLibrary& library,
                     content::ContentErrors& errors);

}  // namespace engine
