/*
 * Turns a glTF file into engine model data and computes the joint matrices and skinned vertices
 * needed to draw it. LoadModelFile checks the file's opening bytes, lets Assimp parse it, then
 * copies out the skin, the clips and the triangles in that order, because the later steps look
 * joints up by name. ModelLibrary keeps each result, failures included, under its file name. For a
 * frame, AnimatorClip picks a clip and a time, PoseJoints or RestJoints fills one matrix per
 * joint, and SkinSurface blends vertices with them. Joints are stored parents first, and the
 * matrix loops rely on that.
 */
#include "engine/model/ModelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unordered_set>

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"

namespace engine {

namespace {

// The reader guesses a format from the bytes when the name does not settle it, so a foreign
// file could load as something else: only glTF's own openings are let through.
bool LooksLikeGltf(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    char head[4] = {0, 0, 0, 0};
    in.read(head, 4);
    // A file shorter than four bytes fails the read, so the count of bytes that did arrive is what
    // tells empty from short.
    const auto got = in.gcount();
    const std::string ext = file.extension().string();
    if (got == 0) {
        error = "is empty";
        return false;
    }
    // The extension is compared exactly, so the case of its letters matters: ".GLB" falls through
    // to the refusal below.
    if (ext == ".glb") {
        if (got < 4 || std::string_view(head, 4) != "glTF") {
            error = "is not a binary glTF file (no \"glTF\" mark at its start)";
            return false;
        }
        return true;
    }
    if (ext != ".gltf") {
        error = "is not a glTF model (expected a .gltf or .glb file)";
        return false;
    }
    // Only the bytes read above are searched, so the brace must come within the first four, after
    // nothing but blanks: a newline, two spaces and then the brace still passes.
    for (std::streamsize i = 0; i < got; ++i) {
        const char c = head[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '{') return true;
        break;
    }
    error = "is not a glTF file (a .gltf file is a JSON object)";
    return false;
}

// Assimp names its elements by row letter and column digit, so a4, b4 and c4, the translation,
// land in column 3 of the result. ReadClips reads a joint's rest position from there.
Matrix4x4 FromAssimp(const aiMatrix4x4& a) {
    Matrix4x4 m = Matrix4x4::identity;
    const float rows[4][4] = {{a.a1, a.a2, a.a3, a.a4},
                              {a.b1, a.b2, a.b3, a.b4},
                              {a.c1, a.c2, a.c3, a.c4},
                              {a.d1, a.d2, a.d3, a.d4}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = rows[r][c];
    return m;
}

// The skin's joints in the order of the node tree (parents first), each under its nearest
// ancestor that is a joint too.
void CollectJoints(const aiNode& node, int parent, const std::unordered_set<std::string>& bones,
                   const aiMatrix4x4& above, ModelData& out) {
    // A node that is no joint hands its own parent index on, so its children attach to the nearest
    // joint above it, or to -1 when there is none.
    int self = parent;
    // Gathers the transforms of the plain nodes passed since the last joint. With a plain node
    // that moves by 1 above a joint that moves by 2 along the same axis, the joint's rest moves by
    // 3.
    aiMatrix4x4 carried = above * node.mTransformation;
    if (bones.count(node.mName.C_Str()) != 0) {
        ModelData::Joint j;
        j.name = node.mName.C_Str();
        j.parent = parent;
        j.rest = FromAssimp(carried);
        // The index is taken before the push, and children are visited after it, so a parent's
        // index is lower than its child's. RestJoints and PoseJoints read the parent's matrix from
        // the same pass and would get a stale one otherwise.
        self = static_cast<int>(out.joints.size());
        out.joints.push_back(std::move(j));
        // From here on rest transforms are relative to this joint. Without the reset its own
        // transform would be counted again in each child.
        carried = aiMatrix4x4();
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        CollectJoints(*node.mChildren[i], self, bones, carried, out);
}

// Reads the skin: every bone names a node of the tree once, and every vertex of a skinned
// mesh has one to four weights summing to one. False with `error` saying which and why.
bool ReadSkin(const aiScene& scene, ModelData& out, std::string& error) {
    // Several meshes may be bound to the same joint; the set keeps each name once, so its size can
    // be compared with the number of joints found.
    std::unordered_set<std::string> bones;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned b = 0; b < mesh.mNumBones; ++b)
            bones.insert(mesh.mBones[b]->mName.C_Str());
    }
    // A model without bones is valid: it keeps an empty joint list and its meshes are read without
    // weights.
    if (bones.empty()) return true;
    for (const std::string& name : bones) {
        const aiNode* at = scene.mRootNode->FindNode(name.c_str());
        if (at == nullptr) {
            error = "its skin's joint \"" + name + "\" is no node of the model";
            return false;
        }
    }
    CollectJoints(*scene.mRootNode, -1, bones, aiMatrix4x4(), out);
    // Each name is known to match at least one node by now, so a different count means that some
    // name matched several. Three names with two nodes called "hand" would give four joints, and
    // FindJoint could reach only the first of that pair.
    if (out.joints.size() != bones.size()) {
        error = "its skin's joint names are not unique among its nodes";
        return false;
    }
    // Joint indices are stored per vertex as uint8_t, so they have to fit in a byte; with 255
    // joints the highest index is 254.
    if (out.joints.size() > 255) {
        error = "its skin has more than 255 joints";
        return false;
    }
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned b = 0; b < mesh.mNumBones; ++b) {
            const aiBone& bone = *mesh.mBones[b];
            // FindJoint cannot return -1 here, since the names come from the same bones that were
            // collected and counted above.
            out.joints[out.FindJoint(bone.mName.C_Str())].inverseBind =
                FromAssimp(bone.mOffsetMatrix);
        }
    }
    return true;
}

// Formats a number for an error text in short form: 0.9 reads as "0.9", where std::to_string would
// give "0.900000".
std::string Figure(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(x));
    return text;
}

// One skinned mesh's weights per vertex, checked: four joints and weights per vertex.
bool MeshWeights(const aiMesh& mesh, unsigned meshIndex, const ModelData& model,
                 std::vector<uint8_t>& joints, std::vector<float>& weights, std::string& error) {
    // Vertex v owns the slots v * 4 to v * 4 + 3 in both arrays. Slots that stay unused keep joint
    // 0 with weight 0, which SkinSurface passes over.
    joints.assign(static_cast<size_t>(mesh.mNumVertices) * 4, 0);
    weights.assign(static_cast<size_t>(mesh.mNumVertices) * 4, 0.0f);
    // Counts the slots already filled for each vertex. Weights arrive grouped by joint, not by
    // vertex, so the next free slot has to be remembered across the outer loop.
    std::vector<int> used(mesh.mNumVertices, 0);
    const std::string where = "mesh " + std::to_string(meshIndex) + " (" + mesh.mName.C_Str() + ")";
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
        const aiBone& bone = *mesh.mBones[b];
        const int joint = model.FindJoint(bone.mName.C_Str());
        for (unsigned w = 0; w < bone.mNumWeights; ++w) {
            const aiVertexWeight& vw = bone.mWeights[w];
            // Must come before the vertex number is used as an index into the three arrays.
            if (vw.mVertexId >= mesh.mNumVertices) {
                error = where + ": joint \"" + bone.mName.C_Str() + "\" weighs vertex " +
                        std::to_string(vw.mVertexId) + " of " + std::to_string(mesh.mNumVertices);
                return false;
            }
            // Written as a negated comparison so that NaN, which fails every ordered comparison,
            // is refused too; isfinite then catches infinity.
            if (!(vw.mWeight >= 0.0f) || !std::isfinite(vw.mWeight)) {
                error = where + ": vertex " + std::to_string(vw.mVertexId) +
                        " has a negative or broken joint weight";
                return false;
            }
            // A zero weight takes no slot, so a vertex listed under five joints passes when one of
            // the five has weight 0.
            if (vw.mWeight == 0.0f) continue;
            int& n = used[vw.mVertexId];
            if (n == 4) {
                error = where + ": vertex " + std::to_string(vw.mVertexId) +
                        " is weighted to more than four joints";
                return false;
            }
            // The cast loses nothing, because ReadSkin has limited the joint count and found a
            // joint for each bone name before this runs.
            joints[vw.mVertexId * 4 + n] = static_cast<uint8_t>(joint);
            weights[vw.mVertexId * 4 + n] = vw.mWeight;
            ++n;
        }
    }
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        const float sum =
            weights[v * 4] + weights[v * 4 + 1] + weights[v * 4 + 2] + weights[v * 4 + 3];
        // Tested ahead of the sum, so that a vertex without joints gets its own message instead of
        // a sum of 0.
        if (used[v] == 0) {
            error = where + ": vertex " + std::to_string(v) + " has no joint weight";
            return false;
        }
        // Allows for rounding in the exported weights: a sum of 0.995 passes, 0.98 does not.
        // Weights that pass are kept as they are, not rescaled to 1.
        if (std::fabs(sum - 1.0f) > 0.01f) {
            error = where + ": the joint weights of vertex " + std::to_string(v) + " sum to " +
                    Figure(sum) + ", not 1";
            return false;
        }
    }
    return true;
}

// The skin's clips: rotation keys per joint, in seconds. A channel on a node that is no joint,
// or keys out of time order, make the file unreadable rather than a pose that jumps.
bool ReadClips(const aiScene& scene, ModelData& out, std::string& error) {
    for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
        const aiAnimation& anim = *scene.mAnimations[a];
        ModelData::Clip clip;
        clip.name = anim.mName.C_Str();
        clip.nameHash = AnimatorHash(clip.name);
        // Key times are in ticks. At 1000 ticks per second a key at 500 falls at 0.5 s; a file
        // that gives no rate is read as one tick per second.
        const double ticks = anim.mTicksPerSecond > 0.0 ? anim.mTicksPerSecond : 1.0;
        for (unsigned c = 0; c < anim.mNumChannels; ++c) {
            const aiNodeAnim& ch = *anim.mChannels[c];
            ModelData::Clip::Channel channel;
            channel.joint = out.FindJoint(ch.mNodeName.C_Str());
            if (channel.joint < 0) {
                error = "its clip \"" + clip.name + "\" turns \"" + ch.mNodeName.C_Str() +
                        "\", which is no joint of its skin";
                return false;
            }
            for (unsigned k = 0; k < ch.mNumRotationKeys; ++k) {
                const aiQuatKey& key = ch.mRotationKeys[k];
                const float t = static_cast<float>(key.mTime / ticks);
                // Equal times are let through and only a step back is refused. Between searches
                // the list front to back and needs this order.
                if (!channel.keys.empty() && t < channel.keys.back().time) {
                    error = "its clip \"" + clip.name + "\" has keys out of time order";
                    return false;
                }
                channel.keys.push_back(
                    {t, Quaternion(key.mValue.x, key.mValue.y, key.mValue.z, key.mValue.w)
                            .normalized()});
                // The clip lasts until the latest key of any channel, rotation or position. A
                // channel that ends earlier holds its last key for the rest.
                clip.duration = std::max(clip.duration, t);
            }
            // Position keys are stored as the distance from the joint's rest position, so that an
            // offset of zero means no move. With the rest at y = 1, a key at y = 1.5 is stored as
            // 0.5.
            const Matrix4x4& rest = out.joints[channel.joint].rest;
            const Vector3 restAt(rest(0, 3), rest(1, 3), rest(2, 3));
            for (unsigned k = 0; k < ch.mNumPositionKeys; ++k) {
                const aiVectorKey& key = ch.mPositionKeys[k];
                const float t = static_cast<float>(key.mTime / ticks);
                if (!channel.moves.empty() && t < channel.moves.back().time) {
                    error = "its clip \"" + clip.name + "\" has keys out of time order";
                    return false;
                }
                channel.moves.push_back(
                    {t, Vector3(key.mValue.x, key.mValue.y, key.mValue.z) - restAt});
                clip.duration = std::max(clip.duration, t);
            }
            // A channel with neither kind of key, such as one that only scales, is dropped, and
            // Sample then treats the joint as unmoved.
            if (!channel.keys.empty() || !channel.moves.empty())
                clip.channels.push_back(std::move(channel));
        }
        out.clips.push_back(std::move(clip));
    }
    return true;
}

// Walks the node tree and stores the triangles of each node that has some, placed relative to the
// model's root by multiplying the transforms on the way down. Needs the joints from ReadSkin
// first, as they decide whether weights are read. A failure in any subtree ends the whole walk
// with the error already set.
bool Collect(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, ModelData& out,
             std::string& error) {
    const aiMatrix4x4 placement = parent * node.mTransformation;
    if (node.mNumMeshes > 0) {
        ModelData::Node n;
        n.name = node.mName.C_Str();
        n.placement = FromAssimp(placement);
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            const aiMesh& mesh = *scene.mMeshes[node.mMeshes[i]];
            // Both arrays are read for each corner below, so a mesh that lacks either is left out.
            if (!mesh.HasNormals() || !mesh.HasPositions()) continue;
            ModelData::Surface s;
            // A model with a skin skins every mesh: one left out would stay at the rest pose.
            std::vector<uint8_t> joints;
            std::vector<float> weights;
            if (out.skinned()) {
                if (!MeshWeights(mesh, node.mMeshes[i], out, joints, weights, error)) return false;
            }
            // White stays in place when the material index is out of range or the material has
            // neither colour. The base colour is asked for first and the diffuse colour is only a
            // fallback.
            aiColor4D diffuse(1, 1, 1, 1);
            if (mesh.mMaterialIndex < scene.mNumMaterials) {
                const aiMaterial* mat = scene.mMaterials[mesh.mMaterialIndex];
                if (mat->Get(AI_MATKEY_BASE_COLOR, diffuse) != AI_SUCCESS)
                    mat->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
            }
            // The material's alpha is dropped, so each surface is stored as opaque.
            s.color = Color(diffuse.r, diffuse.g, diffuse.b, 1.0f);
            // Each triangle takes 18 floats: three corners with a position and a normal of three
            // floats each.
            s.vertices.reserve(static_cast<size_t>(mesh.mNumFaces) * 18);
            for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
                const aiFace& face = mesh.mFaces[f];
                // Triangulation splits larger polygons but leaves points and lines alone, with one
                // or two indices. They would break the 18 floats per triangle that triangles()
                // divides by.
                if (face.mNumIndices != 3) continue;
                for (unsigned k = 0; k < 3; ++k) {
                    const unsigned v = face.mIndices[k];
                    if (v >= mesh.mNumVertices) continue;
                    const aiVector3D& p = mesh.mVertices[v];
                    const aiVector3D& nn = mesh.mNormals[v];
                    // The index list is unrolled: a vertex shared by several triangles is written
                    // once per corner. Joints and weights are appended in the same step, so corner
                    // v has its floats at v * 6 and its weights at v * 4, as SkinSurface expects;
                    // corner 5 starts at 30 and 20.
                    s.vertices.insert(s.vertices.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z});
                    if (out.skinned()) {
                        s.jointIndices.insert(s.jointIndices.end(), &joints[v * 4],
                                              &joints[v * 4] + 4);
                        s.jointWeights.insert(s.jointWeights.end(), &weights[v * 4],
                                              &weights[v * 4] + 4);
                    }
                }
            }
            if (!s.vertices.empty()) n.surfaces.push_back(std::move(s));
        }
        // Nodes that end up with no surface are left out, so an empty node list after the walk
        // means that the model has no triangles at all.
        if (!n.surfaces.empty()) out.nodes.push_back(std::move(n));
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        if (!Collect(scene, *node.mChildren[i], placement, out, error)) return false;
    return true;
}

}  // namespace

// Searches only nodes that hold triangles, in tree order, and returns the first match or null. The
// pointer refers into this model's own list, so it must not outlive the model.
const ModelData::Node* ModelData::FindNode(std::string_view name) const {
    for (const Node& n : nodes)
        if (n.name == name) return &n;
    return nullptr;
}

namespace {

// Where `time` falls between two keys of a list by time: the pair and how far along.
template <class K>
void Between(const std::vector<K>& k, float time, size_t& a, size_t& b, float& t) {
    // The answer for an empty list and for a time at or before the first key: stay on key 0. An
    // empty list has no key 0, so the caller has to check for that before indexing, as Sample
    // does.
    a = b = 0;
    t = 0.0f;
    if (k.empty() || time <= k.front().time) return;
    for (size_t i = 1; i < k.size(); ++i) {
        // Stops at the first key that is not before the time. For keys at 0, 1 and 3 and a time of
        // 1.5 the pair is keys 1 and 2, with t = 0.5 / 2 = 0.25. Two keys at the same time make a
        // jump: the first ends the stretch before it, the second starts the one after.
        if (time > k[i].time) continue;
        const float span = k[i].time - k[i - 1].time;
        a = i - 1, b = i;
        t = span > 0.0f ? (time - k[i - 1].time) / span : 1.0f;
        return;
    }
    // Past the last key the last one is held, with t still 0; wrapping a looping clip is left to
    // the caller.
    a = b = k.size() - 1;
}

}  // namespace

// Gives a joint's turn and its offset from rest at a time in seconds. A joint without a channel
// gets the identity and zero, which changes nothing when PoseJoints multiplies them in. Only the
// first channel found for the joint is used.
void ModelData::Clip::Sample(int joint, float time, Quaternion& rotation, Vector3& offset) const {
    rotation = Quaternion::identity;
    offset = Vector3::zero;
    for (const Channel& c : channels) {
        if (c.joint != joint) continue;
        size_t a = 0, b = 0;
        float t = 0.0f;
        if (!c.keys.empty()) {
            Between(c.keys, time, a, b, t);
            rotation = Quaternion::Slerp(c.keys[a].rotation, c.keys[b].rotation, t);
        }
        if (!c.moves.empty()) {
            // Rotations and moves have separate key lists with their own times, so the pair found
            // for the rotation cannot be reused here.
            Between(c.moves, time, a, b, t);
            offset = c.moves[a].offset + (c.moves[b].offset - c.moves[a].offset) * t;
        }
        return;
    }
}

// The hash is made from the clip's name by ReadClips. AnimatorClip passes the hash of the current
// state, so a clip plays when its name hashes to the same value as the state's. If several match,
// the first in the file wins.
const ModelData::Clip* ModelData::FindClip(int nameHash) const {
    for (const Clip& c : clips)
        if (c.nameHash == nameHash) return &c;
    return nullptr;
}

// Returns the joint's index in the parents-first list, or -1. Names are unique in a loaded skin,
// because ReadSkin refuses duplicates.
int ModelData::FindJoint(std::string_view name) const {
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name) return static_cast<int>(i);
    return -1;
}

size_t ModelData::triangles() const {
    size_t t = 0;
    for (const Node& n : nodes)
        for (const Surface& s : n.surfaces)
            t += s.vertices.size() / 18;
    return t;
}

std::shared_ptr<const ModelData> LoadModelFile(const std::filesystem::path& file,
                                               std::string& error) {
    std::error_code ec;
    // The error_code form does not throw: a directory, a missing file or a path that cannot be
    // queried all end in the same message.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return nullptr;
    }
    if (!LooksLikeGltf(file, error)) return nullptr;
    // The importer owns the scene and frees it on return, so whatever the model needs is copied
    // into ModelData and no Assimp pointer is kept.
    Assimp::Importer importer;
    const aiScene* scene =
        importer.ReadFile(file.string(), aiProcess_Triangulate | aiProcess_GenNormals |
                                             aiProcess_ValidateDataStructure);
    if (scene == nullptr || scene->mRootNode == nullptr ||
        (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0) {
        // A scene can come back flagged incomplete while the importer has no message of its own;
        // the fixed text then fills in.
        const char* why = importer.GetErrorString();
        error = std::string("does not read as glTF 2.0: ") +
                (why != nullptr && *why != '\0' ? why : "incomplete model");
        return nullptr;
    }
    auto data = std::make_shared<ModelData>();
    // The order matters: ReadSkin fills the joint list that ReadClips searches and that Collect
    // uses for weights. The || chain stops at the first failure, so its error text is the one
    // reported.
    if (!ReadSkin(*scene, *data, error) || !ReadClips(*scene, *data, error) ||
        !Collect(*scene, *scene->mRootNode, aiMatrix4x4(), *data, error))
        return nullptr;
    if (data->nodes.empty()) {
        error = "holds no triangles";
        return nullptr;
    }
    return data;
}

// One library shared by all callers, built on the first call.
ModelLibrary& ModelLibrary::Default() {
    static ModelLibrary library;
    return library;
}

// Loads a file on the first request and answers later ones from the map. A failure is kept as
// well, as a null model with its error, so a broken file is not read again on each request. The
// library holds the model, and callers get a plain pointer they must not delete.
const ModelData* ModelLibrary::Get(const std::string& file, std::string* error) {
    auto it = models_.find(file);
    if (it == models_.end()) {
        Entry e;
        e.data = LoadModelFile(content::ContentPath(file), e.error);
        it = models_.emplace(file, std::move(e)).first;
    }
    // Written on success too, when the stored text is empty, so a message left in the caller's
    // string is cleared.
    if (error != nullptr) *error = it->second.error;
    return it->second.data.get();
}

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The starting transform itself is not tested.
const Transform* FindUnder(const Transform& t, std::string_view name) {
    for (int i = 0; i < t.childCount(); ++i) {
        const Transform* c = t.GetChild(i);
        if (c->gameObject()->name == name) return c;
        if (const Transform* deeper = FindUnder(*c, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

// Builds the matrices for the rest pose. A joint's inverse bind matrix brings a vertex from the
// bind pose into the joint's space, and the joint's placement carries it on to the world, so
// SkinSurface gives world positions with these. The model need not have any objects in the scene.
void RestJoints(const ModelData& model, const Matrix4x4& modelToWorld,
                std::vector<Matrix4x4>& out) {
    out.resize(model.joints.size());
    // The joints' world placements first (a child reads its parent's), then each turned into
    // its skinning matrix.
    for (size_t j = 0; j < model.joints.size(); ++j) {
        const ModelData::Joint& joint = model.joints[j];
        out[j] = (joint.parent < 0 ? modelToWorld : out[joint.parent]) * joint.rest;
    }
    for (size_t j = 0; j < model.joints.size(); ++j)
        out[j] = out[j] * model.joints[j].inverseBind;
}

// Finds a placement for each joint in three steps: the rig's human bone, else a transform under
// the body with the joint's name, else the rest pose under the parent joint. A clip, if one is
// given, is then applied on top.
void PoseJoints(const ModelData& model, const Transform& body, const Matrix4x4& modelToWorld,
                std::vector<Matrix4x4>& out, const ModelData::Clip* clip, float time) {
    out.resize(model.joints.size());
    // A rig that maps its own bone names to the human bones (the player's character) is
    // posed through that map; other bodies by name.
    const Animator* rig = body.gameObject()->GetComponent<Animator>();
    // The Animator may sit on the object above the body instead of on the body itself; one level
    // up is as far as the search goes.
    if (rig == nullptr && body.parent() != nullptr)
        rig = body.parent()->gameObject()->GetComponent<Animator>();
    for (size_t j = 0; j < model.joints.size(); ++j) {
        const ModelData::Joint& joint = model.joints[j];
        const Transform* bone = nullptr;
        HumanBodyBones human = HumanBodyBones::LastBone;
        if (rig != nullptr && TryParseHumanBodyBone(joint.name, human))
            bone = rig->GetBoneTransform(human);
        // Also reached when the rig knows the human bone but has no transform for it.
        if (bone == nullptr) bone = FindUnder(body, joint.name);
        if (bone != nullptr)
            out[j] = bone->localToWorldMatrix();
        else
            out[j] = (joint.parent < 0 ? modelToWorld : out[joint.parent]) * joint.rest;
        // A bone the animator poses itself already stands in the clip's pose: the bones a
        // game without a window plays with are the ones drawn.
        if (clip != nullptr && (rig == nullptr || !rig->PosesBone(bone))) {
            Quaternion turn;
            Vector3 move;
            clip->Sample(static_cast<int>(j), time, turn, move);
            // Multiplied on the right, so the move and the turn act in the joint's own frame, with
            // the turn applied to a point before the move.
            out[j] = out[j] * Matrix4x4::Translate(move) * Matrix4x4::Rotate(turn);
        }
    }
    // Kept out of the loop above, because a child without a transform reads its parent's plain
    // placement; with the inverse bind already in it, the child would end up in the wrong place.
    for (size_t j = 0; j < model.joints.size(); ++j)
        out[j] = out[j] * model.joints[j].inverseBind;
}

// Picks the clip that matches the state on the animator's layer 0 and sets the time in seconds to
// sample it at. Returns null with time 0 when the model has no clips, the animator is missing,
// disabled or without a controller, or no clip matches the state.
const ModelData::Clip* AnimatorClip(const ModelData& model, const Transform& body, float& time) {
    time = 0.0f;
    if (model.clips.empty()) return nullptr;
    const Animator* animator = body.gameObject()->GetComponent<Animator>();
    if (animator == nullptr || !animator->enabled() || !animator->runtimeAnimatorController())
        return nullptr;
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    const ModelData::Clip* clip = model.FindClip(info.shortNameHash);
    if (clip == nullptr) return nullptr;
    // A looping state keeps the fraction and any other stops at the end. At 2.25 passes of a 2 s
    // clip, a loop samples at 0.25 * 2 = 0.5 s and a single play at 2 s.
    const float t = info.loop ? info.normalizedTime - std::floor(info.normalizedTime)
                              : std::min(info.normalizedTime, 1.0f);
    // Holds a negative time at the start of the clip. Only the branch without a loop can give one,
    // since the fraction taken with floor is never below 0.
    time = std::max(0.0f, t) * clip->duration;
    return clip;
}

// Moves each vertex by the weighted sum of what its joints would do to it, and writes the same
// layout of six floats as the input. The matrices come from RestJoints or PoseJoints for the same
// model, since the stored indices point into that list.
void SkinSurface(const ModelData::Surface& surface, const std::vector<Matrix4x4>& joints,
                 std::vector<float>& out) {
    const size_t count = surface.vertices.size() / 6;
    out.resize(surface.vertices.size());
    for (size_t v = 0; v < count; ++v) {
        const float* in = &surface.vertices[v * 6];
        const Vector3 p(in[0], in[1], in[2]), n(in[3], in[4], in[5]);
        Vector3 sp = Vector3::zero, sn = Vector3::zero;
        for (int k = 0; k < 4; ++k) {
            const float w = surface.jointWeights[v * 4 + k];
            if (w == 0.0f) continue;
            const Matrix4x4& m = joints[surface.jointIndices[v * 4 + k]];
            sp = sp + m.MultiplyPoint3x4(p) * w;
            // A normal is a direction, so it takes the vector form of the transform and not the
            // point form used for the position.
            sn = sn + m.MultiplyVector(n) * w;
        }
        // Blending shortens normals: two equal weights whose joints turn it 90 degrees apart give
        // a length of about 0.71. When the parts cancel out almost fully there is no direction to
        // restore, and the division is skipped.
        const float len = sn.magnitude();
        if (len > 1e-6f) sn = sn / len;
        float* o = &out[v * 6];
        o[0] = sp.x, o[1] = sp.y, o[2] = sp.z, o[3] = sn.x, o[4] = sn.y, o[5] = sn.z;
    }
}

// Loads each file named in the table once and reports those that fail. The models are dropped
// again and no ModelLibrary is filled.
void CheckModelFiles(const ModelTable& table, content::ContentErrors& errors) {
    std::vector<std::string> files;
    for (const auto& [name, file] : table.files())
        files.push_back(file);
    // unique removes only neighbouring duplicates, hence the sort, which also makes the errors
    // come out in file name order.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    for (const std::string& file : files) {
        std::string error;
        if (!LoadModelFile(content::ContentPath(file), error)) errors.Add(file, "$", error);
    }
}

bool LoadSceneModels(Scene& scene, const ModelTable& table, ModelLibrary& library,
                     content::ContentErrors& errors) {
    // The list may already hold errors from other checks; only those added here decide the result.
    const size_t before = errors.size();
    std::unordered_set<std::string> seen;
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
            if (r->model.empty()) continue;
            const std::string* file = table.FileFor(r->model);
            // A model name that is not in the table is passed over without an error. A file that
            // several renderers share is handled at its first use only, so its error is reported
            // once.
            if (file == nullptr || !seen.insert(*file).second) continue;
            std::string error;
            // The loaded model stays in the library, so a later Get for the same file is answered
            // from memory.
            if (library.Get(*file, &error) == nullptr) errors.Add(*file, "$", error);
        }
    }
    return errors.size() == before;
}

}  // namespace engine
