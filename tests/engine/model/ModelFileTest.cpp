// The content's models: every one the table names reads, with the nodes the game draws; a
// file that is not a model is refused with its name and the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/anim/AnimationContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/model/ModelFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
// Set by the build to the source content folder. The tests read from it and write only to
// temporary copies, so the shipped files stay as they are.
const fs::path kContent = SNIPER_CONTENT_SOURCE;

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string and no
// error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A content folder holding only the shipped models, for cases that spoil one of them.
class ModelFolder {
public:
    ModelFolder() {
        fs::copy(kContent / "models", folder_ / "models", fs::copy_options::recursive);
        // From here content paths resolve inside the copy. The setting is shared, not kept per
        // object, and the destructor clears it instead of restoring an earlier value, so two
        // ModelFolders must not live at once.
        engine::content::SetContentRootOverride(folder_.path());
    }
    // The destructor body runs before folder_ is destroyed, so the override is gone before the
    // folder it names.
    ~ModelFolder() { engine::content::SetContentRootOverride(std::nullopt); }
    fs::path operator/(const std::string& name) const { return folder_ / name; }

private:
    testing_support::TempFolder folder_{"sniper-models"};
};

TEST(ShippedModels, EveryModelTheTableNamesReadsWithTheNodesTheGameDraws) {
    engine::content::SetContentRootOverride(kContent);
    engine::ModelTable table;
    engine::content::ContentErrors errors;
    ASSERT_TRUE(table.LoadFile(engine::ModelTable::kPath, errors)) << errors.ToString();
    EXPECT_GE(table.files().size(), 40u);
    for (const auto& [name, file] : table.files()) {
        std::string error;
        auto model = engine::LoadModelFile(engine::content::ContentPath(file), error);
        // Stops the test here because the next line dereferences the model.
        ASSERT_TRUE(model) << file << ": " << error;
        EXPECT_GT(model->triangles(), 10u) << file;
    }
    // The things the scenes ask for by name, and the bone nodes of every body.
    for (const char* thing : {"Enemy",
                              "Boss",
                              "Vip",
                              "Civilian",
                              "Nova",
                              "Rook",
                              "Ghost",
                              "Shade",
                              "Atlas",
                              "Viper 9",
                              "Regent .50",
                              "Longbow R1",
                              "Titan M2",
                              "AiGun_Ak47",
                              "AiGun_Uzi2Handed",
                              "SlowMotionBullet",
                              "Barrel",
                              "BrokenPart",
                              "ChestClosed",
                              "ChestOpen",
                              "BuildingLeft",
                              "CoverA",
                              "CarE",
                              "HouseLeft",
                              "ContainerL"})
        EXPECT_TRUE(table.Has(thing)) << thing;
    for (const char* body : {"Enemy", "Boss", "Vip", "Civilian", "Nova", "Atlas"}) {
        std::string error;
        auto model =
            engine::LoadModelFile(engine::content::ContentPath(*table.FileFor(body)), error);
        ASSERT_TRUE(model) << error;
        ASSERT_TRUE(model->skinned()) << body;
        // FindJoint answers with a negative number for a name the skin lacks, so 0, the first
        // joint, is a valid find.
        for (const char* bone : {"Hips", "Spine", "Head", "LeftLeg", "RightLeg", "LeftLowerLeg",
                                 "RightUpperArm", "RightLowerArm", "RightHand", "LeftHand"})
            EXPECT_GE(model->FindJoint(bone), 0) << body << " has no joint " << bone;
    }
    // No ModelFolder is here to clear the setting, which would otherwise reach the tests that
    // follow.
    engine::content::SetContentRootOverride(std::nullopt);
}

TEST(ShippedModels, TheRoundIsARealRoundsSize) {
    std::string error;
    auto round = engine::LoadModelFile(kContent / "models/rifle_round.gltf", error);
    ASSERT_TRUE(round) << error;
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    float noseWidth = 0, tailWidth = 0;  // across the last 3 mm at each end
    // Vertices are stored flat, six floats apiece with the position in the first three, hence the
    // step of 6.
    for (const auto& node : round->nodes)
        for (const auto& s : node.surfaces)
            for (size_t i = 0; i < s.vertices.size(); i += 6) {
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], s.vertices[i + k]);
                    hi[k] = std::max(hi[k], s.vertices[i + k]);
                }
                // The size of x is the distance from the middle plane, so both widths are half
                // widths. A 32 mm round centred on the origin ends at z = ±16 mm; the cuts at ±13
                // mm leave the last 3 mm.
                const float r = std::abs(s.vertices[i]), z = s.vertices[i + 2];
                if (z > 0.013f) noseWidth = std::max(noseWidth, r);
                if (z < -0.013f) tailWidth = std::max(tailWidth, r);
            }
    // A rifle bullet: about 8 mm across, three to four times as long, nose along +z.
    EXPECT_NEAR(hi[0] - lo[0], 0.0078f, 0.0008f);
    EXPECT_NEAR(hi[2] - lo[2], 0.032f, 0.004f);
    // With no vertex in the tail zone tailWidth stays 0 and the check fails, rather than pass on
    // missing data.
    EXPECT_LT(noseWidth, tailWidth * 0.7f) << "the pointed end is forward";
}

TEST(BrokenModels, AFileThatIsNoModelIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(const ModelFolder&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const ModelFolder& f) { fs::remove(f / "models/soldier.gltf"); },
         "no such file"},
        {"empty", [](const ModelFolder& f) { WriteAll(f / "models/soldier.gltf", ""); },
         "is empty"},
        {"truncated",
         [](const ModelFolder& f) {
             // Half of the JSON text leaves its outer object open, so the failure comes from
             // parsing, not from a missing or empty file.
             const std::string all = ReadAll(f / "models/soldier.gltf");
             WriteAll(f / "models/soldier.gltf", all.substr(0, all.size() / 2));
         },
         "does not read as glTF 2.0"},
        {"a picture under the model's name",
         [](const ModelFolder& f) {
             WriteAll(f / "models/soldier.gltf", ReadAll(kContent / "ui/sprites/coin.png"));
         },
         "is not a glTF file"},
        {"a JSON file that is not glTF",
         [](const ModelFolder& f) { WriteAll(f / "models/soldier.gltf", "{\"sprites\": []}\n"); },
         "does not read as glTF 2.0"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so one case's damage does not reach the next. The old one is
        // destroyed at the end of each pass, which clears the override before the next one sets
        // it.
        ModelFolder folder;
        c.spoil(folder);
        std::string error;
        EXPECT_FALSE(engine::LoadModelFile(folder / "models/soldier.gltf", error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;

        // The content check names the file; a missing file is the table's own error.
        engine::ModelTable table;
        engine::content::ContentErrors errors;
        // The result is not checked: this call and the next add to the same errors, and which of
        // them reports depends on the case.
        table.LoadFile(engine::ModelTable::kPath, errors);
        engine::CheckModelFiles(table, errors);
        ASSERT_FALSE(errors.ok()) << c.what;
        const std::string all = errors.ToString();
        EXPECT_NE(all.find("models/soldier.gltf"), std::string::npos) << c.what << ": " << all;
    }
}

TEST(BrokenModels, TheTableRefusesWhatItCannotResolve) {
    ModelFolder folder;
    // One good use beside four faults: ghost's file does not exist, out climbs above the content
    // folder, Boss uses a name that files lacks, and extra is an unknown key.
    WriteAll(folder / "models/models.json",
             R"({"files": {"soldier": "models/soldier.gltf", "ghost": "models/nothing.gltf",
                           "out": "../../etc/passwd"},
                 "uses": {"Enemy": "soldier", "Boss": "tank"}, "extra": 1})");
    engine::ModelTable table;
    engine::content::ContentErrors errors;
    EXPECT_FALSE(table.LoadFile(engine::ModelTable::kPath, errors));
    const std::string all = errors.ToString();
    // All four have to appear together, so loading must go on past the first error and collect the
    // rest.
    for (const char* expected :
         {"models/models.json: $.files.ghost: no model file at models/nothing.gltf",
          "models/models.json: $.files.out: path must stay inside the content folder",
          "models/models.json: $.uses.Boss: no model named \"tank\" in files", "extra"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
    EXPECT_TRUE(table.Has("Enemy")) << "the sound entries still load";
}

TEST(BrokenModels, ASceneWhoseModelDoesNotReadCannotStart) {
    ModelFolder folder;
    testing_support::TestWorld world;
    engine::GameObject* go = world.Create("Soldier");
    go->SetActive(false);  // a hidden renderer is still the scene's to draw later
    go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Capsule)->model = "Enemy";
    engine::ModelTable table;
    engine::content::ContentErrors errors;
    // The table is loaded while the model is whole and is not loaded again; the later failure
    // comes from reading the model itself.
    ASSERT_TRUE(table.LoadFile(engine::ModelTable::kPath, errors)) << errors.ToString();
    {
        // This library ends with the block. The second load gets an empty one, so it has to read
        // the damaged file instead of using a model kept from the first.
        engine::ModelLibrary library;
        EXPECT_TRUE(engine::LoadSceneModels(*go->scene(), table, library, errors));
        EXPECT_TRUE(errors.ok()) << errors.ToString();
    }
    const std::string all = ReadAll(folder / "models/soldier.gltf");
    WriteAll(folder / "models/soldier.gltf", all.substr(0, 300));
    engine::ModelLibrary library;
    EXPECT_FALSE(engine::LoadSceneModels(*go->scene(), table, library, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.all()[0].file, "models/soldier.gltf");
    EXPECT_NE(errors.all()[0].reason.find("does not read as glTF 2.0"), std::string::npos)
        << errors.all()[0].reason;
}

}  // namespace

namespace {

// The soldier's bones where its body template puts them (height 1.8 m, feet at the root).
struct Body {
    engine::GameObject* root;
    engine::GameObject* hips;
    engine::GameObject* spine;
};

// Local offsets add up along the chain: hips at 0.9 m, spine at 0.9 + 0.324 = 1.224 m, head at
// 1.638 m, legs at 0.9 - 0.486 = 0.414 m. They have to match the joints of the soldier model, or
// the unmoved body would not draw it as authored.
Body SoldierBones(testing_support::TestWorld& world) {
    const float h = 1.8f;
    Body b;
    b.root = world.Create("EnemyBody");
    auto bone = [](const char* name, engine::GameObject* parent, engine::Vector3 local) {
        engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
        go->transform()->SetLocalPosition(local);
        return go;
    };
    b.hips = bone("Hips", b.root, engine::Vector3(0, h * 0.5f, 0));
    b.spine = bone("Spine", b.hips, engine::Vector3(0, h * 0.18f, 0));
    bone("Head", b.spine, engine::Vector3(0, h * 0.23f, 0));
    bone("LeftLeg", b.hips, engine::Vector3(-0.12f, -h * 0.27f, 0));
    bone("RightLeg", b.hips, engine::Vector3(0.12f, -h * 0.27f, 0));
    return b;
}

// The index counts vertices, not floats: vertex 2 starts at v[12]. The three floats after the
// position are skipped.
engine::Vector3 At(const std::vector<float>& v, size_t i) {
    return engine::Vector3(v[i * 6], v[i * 6 + 1], v[i * 6 + 2]);
}

}  // namespace

// The skin's joints stand where the body's bones do, so an unmoved body draws the model as
// authored; a fallen body's bones carry the mesh: what is weighted to the hand goes with the
// spine that carries the arm, rigidly, and what lies across a bend goes part of the way.
TEST(SkinnedModels, ADeadSoldiersMeshFollowsItsRagdollBones) {
    std::string error;
    auto model = engine::LoadModelFile(kContent / "models/soldier.gltf", error);
    ASSERT_TRUE(model) << error;
    testing_support::TestWorld world;
    Body body = SoldierBones(world);
    // Off the origin, so a pose that left out the root's place would show.
    body.root->transform()->SetPosition(engine::Vector3(3, 0, -2));
    const engine::Matrix4x4 place = body.root->transform()->localToWorldMatrix();
    std::vector<engine::Matrix4x4> joints;
    std::vector<float> skinned;
    // Fills one matrix per joint, which takes a vertex from its authored place straight to the
    // world.
    engine::PoseJoints(*model, *body.root->transform(), place, joints);
    ASSERT_EQ(joints.size(), model->joints.size());
    for (const auto& node : model->nodes)
        for (const auto& s : node.surfaces) {
            engine::SkinSurface(s, joints, skinned);
            for (size_t i = 0; i < s.vertices.size() / 6; ++i) {
                // With the bones in their rest places each joint matrix comes down to the root's
                // matrix, so whatever the weights are, a blend of equal matrices lands on place
                // times the vertex.
                const engine::Vector3 want = place.MultiplyPoint3x4(At(s.vertices, i));
                ASSERT_LT((At(skinned, i) - want).magnitude(), 1e-4f) << "vertex " << i;
            }
        }

    // The ragdoll throws the spine back and to the side as the soldier falls.
    const engine::Matrix4x4 spineBefore = body.spine->transform()->localToWorldMatrix();
    // Set in world space on the spine alone: the head bone goes with it, while hips, legs and root
    // stay.
    body.spine->transform()->SetPositionAndRotation(
        body.spine->transform()->position() + engine::Vector3(0.3f, -0.6f, -0.4f),
        engine::Quaternion::Euler(-70, 20, 10));
    // Takes a world point back into the spine's old frame, then out through the new one: where the
    // point goes if it is fixed to the spine.
    const engine::Matrix4x4 carry =
        body.spine->transform()->localToWorldMatrix() * spineBefore.inverse();
    engine::PoseJoints(*model, *body.root->transform(), place, joints);
    const int hand = model->FindJoint("RightHand");
    const int spine = model->FindJoint("Spine"), hips = model->FindJoint("Hips");
    int handVertices = 0, bentWaist = 0;
    for (const auto& node : model->nodes)
        for (const auto& s : node.surfaces) {
            engine::SkinSurface(s, joints, skinned);
            for (size_t i = 0; i < s.vertices.size() / 6; ++i) {
                const engine::Vector3 rest = place.MultiplyPoint3x4(At(s.vertices, i));
                float onHand = 0, onSpine = 0, onHips = 0;
                // Up to four joints hold a vertex, and a joint's index and weight share the slot i
                // * 4 + k. Summing per joint also covers one that fills more than one slot.
                for (int k = 0; k < 4; ++k) {
                    const int j = s.jointIndices[i * 4 + k];
                    const float w = s.jointWeights[i * 4 + k];
                    onHand += j == hand ? w : 0;
                    onSpine += j == spine ? w : 0;
                    onHips += j == hips ? w : 0;
                }
                // Held by the hand alone. The body has no arm bones, so the hand's joint has to
                // move rigidly with the spine bone above it.
                if (onHand > 0.999f) {
                    ++handVertices;
                    EXPECT_LT((At(skinned, i) - carry.MultiplyPoint3x4(rest)).magnitude(), 1e-3f);
                }
                // The waist: weighted half to the spine, half to the unmoved hips, it lands
                // between where either bone alone would take it.
                if (onSpine > 0.3f && onHips > 0.3f && onSpine + onHips > 0.999f) {
                    ++bentWaist;
                    // The hips did not move, so their version of the point is the rest place.
                    // Blending gives a point on the line between the two: at a spine weight of 0.5
                    // it lies half the full distance from either, so both checks hold.
                    const engine::Vector3 byHips = rest, bySpine = carry.MultiplyPoint3x4(rest);
                    const engine::Vector3 got = At(skinned, i);
                    EXPECT_LT((got - byHips).magnitude(), (bySpine - byHips).magnitude());
                    EXPECT_LT((got - bySpine).magnitude(), (bySpine - byHips).magnitude());
                }
            }
        }
    // The counts keep the loop from passing with nothing checked, as when FindJoint finds no hand
    // and its negative index matches no vertex. A box has eight corners, hence at least 8.
    EXPECT_GE(handVertices, 8) << "the hand's own box";
    EXPECT_GT(bentWaist, 0) << "vertices shared across the waist";
}

namespace {

// Three bytes become four characters, and a short last group is filled up with '='. The single
// byte "M" (0x4D) gives n = 0x4D0000, then the values 19 and 16, and so "TQ==".
std::string Base64(const std::string& bytes) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t comes before the shift because char may be signed: a byte of 0xFF
        // would otherwise widen to -1 and set bits outside its own group.
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

template <class T>
void Put(std::string& out, const T& value) {
    // Copies the value's bytes as they lie in memory, so T must be trivially copyable. glTF
    // buffers are little-endian, so this relies on a host with the same byte order.
    out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// One triangle skinned to two joints (Root, and Tip one metre up), with the given joints and
// weights for each of its three vertices.
std::string SkinnedTriangle(const uint8_t joints[3][4], const float weights[3][4],
                            const char* tipName = "Tip") {
    // The order and sizes of the blocks are repeated by hand in the bufferViews below: 36 + 36 +
    // 12 + 48 + 128 = 260, the buffer's byteLength. Adding or widening a block means shifting the
    // later offsets too.
    std::string blob;
    const float pos[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (const auto& p : pos)
        for (float c : p)
            Put(blob, c);  // 0: 36 bytes
    for (int v = 0; v < 3; ++v)
        for (float c : {0.0f, 0.0f, 1.0f})
            Put(blob, c);  // 36: 36 bytes
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 4; ++k)
            Put(blob, joints[v][k]);  // 72: 12 bytes
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 4; ++k)
            Put(blob, weights[v][k]);  // 84: 48 bytes
    // Written column by column, as glTF stores matrices, so t is the y of the translation: 0 for
    // Root and -1 for Tip, which undoes its rest place one metre up.
    for (float t : {0.0f, -1.0f})      // 132: two inverse bind matrices, 128 bytes
        for (float c : {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                        0.0f, t, 0.0f, 1.0f})
            Put(blob, c);
    // The skin lists nodes 0 and 1, so joint index 0 in the vertex data means Root and 1 means
    // Tip. Body, node 2, carries the mesh beside the joints, not under them.
    return std::string(R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,2]}],)") +
           R"("nodes":[{"name":"Root","children":[1]},{"name":")" + tipName +
           R"(","translation":[0,1,0]},{"name":"Body","mesh":0,"skin":0}],)" +
           R"("skins":[{"joints":[0,1],"inverseBindMatrices":4}],)" +
           R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"JOINTS_0":2,)" +
           R"("WEIGHTS_0":3}}]}],"accessors":[)" +
           R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)" +
           R"({"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"},)" +
           R"({"bufferView":2,"componentType":5121,"count":3,"type":"VEC4"},)" +
           R"({"bufferView":3,"componentType":5126,"count":3,"type":"VEC4"},)" +
           R"({"bufferView":4,"componentType":5126,"count":2,"type":"MAT4"}],"bufferViews":[)" +
           R"({"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":36},)" +
           R"({"buffer":0,"byteOffset":72,"byteLength":12},{"buffer":0,"byteOffset":84,"byteLength":48},)" +
           R"({"buffer":0,"byteOffset":132,"byteLength":128}],)" +
           R"("buffers":[{"byteLength":260,"uri":"data:application/octet-stream;base64,)" +
           Base64(blob) + R"("}]})" + "\n";
}

}  // namespace

// A skin reads with its joints (parents first, each with its rest place and inverse bind)
// and per-vertex weights; weights that do not add up, a vertex no joint holds, a joint index
// past the skin's joints are refused naming the file and the reason, in the content check too.
TEST(SkinnedModels, TheLoaderReadsSkinsAndRefusesBrokenWeights) {
    // Together with the weights below, vertex 0 hangs on Root alone, vertex 1 half on each joint,
    // and vertex 2 on Tip alone. The joint named in a slot of weight 0 has no effect.
    const uint8_t j01[3][4] = {{0, 1, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    const float good[3][4] = {{1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}};
    testing_support::TempFolder folder("sniper-skins");
    {
        WriteAll(folder.path() / "ok.gltf", SkinnedTriangle(j01, good));
        std::string error;
        auto model = engine::LoadModelFile(folder.path() / "ok.gltf", error);
        ASSERT_TRUE(model) << error;
        ASSERT_EQ(model->joints.size(), 2u);
        EXPECT_EQ(model->joints[0].name, "Root");
        EXPECT_EQ(model->joints[1].name, "Tip");
        EXPECT_EQ(model->joints[1].parent, 0);
        EXPECT_NEAR(model->joints[1].rest(1, 3), 1.0f, 1e-6f);
        EXPECT_NEAR(model->joints[1].inverseBind(1, 3), -1.0f, 1e-6f);
        // Lifting the tip joint half a metre moves the half-weighted vertex a quarter.
        std::vector<engine::Matrix4x4> joints;
        engine::RestJoints(*model, engine::Matrix4x4::identity, joints);
        // These matrices already include the inverse bind, so a bare shift moves the points Tip
        // holds by just that shift, wherever the joint stands.
        joints[1] = engine::Matrix4x4::Translate(engine::Vector3(0, 0.5f, 0));
        std::vector<float> out;
        const auto& s = model->nodes.at(0).surfaces.at(0);
        engine::SkinSurface(s, joints, out);
        // The three vertices rise by 0, 0.25 and 0.5. Taking the largest keeps the check
        // independent of the order in which the loader stores them.
        float lifted = 0;
        for (size_t i = 0; i < out.size() / 6; ++i)
            lifted = std::max(lifted, out[i * 6 + 1] - s.vertices[i * 6 + 1]);
        EXPECT_NEAR(lifted, 0.5f, 1e-5f) << "the vertex held by the tip alone";
    }
    const float half[3][4] = {{1, 0, 0, 0}, {0.3f, 0.3f, 0, 0}, {1, 0, 0, 0}};
    const float none[3][4] = {{1, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
    // As written the second vertex adds up to 1 (1.5 - 0.5), so a sum taken before the negative
    // weight is dropped would not show the fault.
    const float negative[3][4] = {{1, 0, 0, 0}, {1.5f, -0.5f, 0, 0}, {1, 0, 0, 0}};
    // Two joints have the indices 0 and 1, so 7 is past the end. The second vertex loses the 0.5
    // given to it and keeps the other 0.5.
    const uint8_t past[3][4] = {{0, 1, 0, 0}, {0, 7, 0, 0}, {1, 0, 0, 0}};
    const struct {
        const char* what;
        std::string file;
        const char* reason;
    } cases[] = {
        {"weights that do not add up", SkinnedTriangle(j01, half), "sum to 0.6"},
        {"a vertex no joint holds", SkinnedTriangle(j01, none), "has no joint weight"},
        // The reader drops a negative weight, which leaves the rest over one.
        {"a negative weight", SkinnedTriangle(j01, negative), "sum to 1.5"},
        // The reader drops a weight on a joint the skin does not have, which leaves the rest short.
        {"a joint past the skin's", SkinnedTriangle(past, good), "sum to 0.5"},
    };
    for (const auto& c : cases) {
        ModelFolder content;
        // Takes the soldier's place because the shipped table names that file, which is how
        // CheckModelFiles gets to it.
        WriteAll(content / "models/soldier.gltf", c.file);
        std::string error;
        EXPECT_FALSE(engine::LoadModelFile(content / "models/soldier.gltf", error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        engine::ModelTable table;
        engine::content::ContentErrors errors;
        // The table still loads: it checks that the file is there, and the broken skin comes to
        // light only when the model is read.
        ASSERT_TRUE(table.LoadFile(engine::ModelTable::kPath, errors)) << errors.ToString();
        engine::CheckModelFiles(table, errors);
        const std::string all = errors.ToString();
        EXPECT_NE(all.find("models/soldier.gltf"), std::string::npos) << c.what << ": " << all;
        EXPECT_NE(all.find(c.reason), std::string::npos) << c.what << ": " << all;
    }
}

// The clips play under the animator's state names: a walking civilian's right hand is where
// the Walk clip's keys put its arm at half a stride, and once the animator is off (a dead
// body) the bones alone pose the mesh again.
TEST(SkinnedModels, ASkinnedHandFollowsItsClip) {
    engine::content::ContentErrors errors;
    // Comes before the lookup of the Agent controller below, which needs the animation content in
    // place.
    ASSERT_TRUE(engine::LoadAnimationContent(kContent / "anim/animation.json", errors))
        << errors.ToString();
    std::string error;
    auto model = engine::LoadModelFile(kContent / "models/civilian.gltf", error);
    ASSERT_TRUE(model) << error;
    testing_support::TestWorld world;
    engine::GameObject* root = world.Create("CivilianBody");
    root->transform()->SetPosition(engine::Vector3(1, 0, 4));
    // The ragdoll's bones where the model's joints stand.
    std::vector<engine::GameObject*> bones(model->joints.size(), nullptr);
    // One pass is enough because parents come before their children in joints, so
    // bones[joint.parent] is already filled. Joints without a bone, such as the arms, stay null,
    // and the assertion below stops a bone from being hung on one.
    for (size_t j = 0; j < model->joints.size(); ++j) {
        const auto& joint = model->joints[j];
        if (joint.name != "Hips" && joint.name != "Spine" && joint.name != "Head" &&
            joint.name != "LeftLeg" && joint.name != "RightLeg")
            continue;
        engine::GameObject* parent = joint.parent < 0 ? root : bones[joint.parent];
        ASSERT_NE(parent, nullptr) << joint.name;
        bones[j] = engine::GameObject::Create(joint.name, parent->transform());
        bones[j]->transform()->SetLocalPosition(
            engine::Vector3(joint.rest(0, 3), joint.rest(1, 3), joint.rest(2, 3)));
    }
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(engine::AnimatorController::Find("Agent"));
    animator->Play("Walk", 0, 0.5f);
    // A step of 0 seconds applies the state Play chose without moving its time past the half.
    animator->Update(0.0f);

    float time = -1;
    const engine::ModelData::Clip* clip = engine::AnimatorClip(*model, *root->transform(), time);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Walk");
    EXPECT_NEAR(time, 0.5f, 1e-4f) << "half of the one-second stride";
    std::vector<engine::Matrix4x4> joints;
    const engine::Matrix4x4 place = root->transform()->localToWorldMatrix();
    engine::PoseJoints(*model, *root->transform(), place, joints, clip, time);

    const int spine = model->FindJoint("Spine"), upper = model->FindJoint("RightUpperArm");
    const int lower = model->FindJoint("RightLowerArm"), hand = model->FindJoint("RightHand");
    auto rest = [&](int j) {
        const auto& r = model->joints[j].rest;
        return engine::Matrix4x4::Translate(engine::Vector3(r(0, 3), r(1, 3), r(2, 3)));
    };
    // The joint's rest place in the model. In joints[j] * bind(j) it cancels the inverse bind held
    // in joints[j], which leaves the joint's own place in the world.
    auto bind = [&](int j) { return model->joints[j].inverseBind.inverse(); };
    // The clip's keys at 0.5 s: the spine turned 4° with the stride, the upper arm swung 25°
    // forward, the forearm bent 15°.
    const engine::Matrix4x4 expected =
        bones[spine]->transform()->localToWorldMatrix() *
        engine::Matrix4x4::Rotate(engine::Quaternion::Euler(0, 4, 0)) * rest(upper) *
        engine::Matrix4x4::Rotate(engine::Quaternion::Euler(25, 0, 0)) * rest(lower) *
        engine::Matrix4x4::Rotate(engine::Quaternion::Euler(-15, 0, 0)) * rest(hand);
    // Read from right to left, the chain starts at the hand's origin, climbs through forearm and
    // upper arm, and ends with the spine bone's place in the world. The clip's turns thus come on
    // top of the bone's own pose.
    const engine::Vector3 want = expected.MultiplyPoint3x4(engine::Vector3::zero);
    const engine::Vector3 got = (joints[hand] * bind(hand)).MultiplyPoint3x4(engine::Vector3::zero);
    EXPECT_LT((got - want).magnitude(), 1e-3f) << got.x << " " << got.y << " " << got.z;
    const engine::Vector3 atRest = (place * bind(hand)).MultiplyPoint3x4(engine::Vector3::zero);
    EXPECT_GT((got - atRest).magnitude(), 0.1f) << "the swing moves the hand";

    animator->SetEnabled(false);
    EXPECT_EQ(engine::AnimatorClip(*model, *root->transform(), time), nullptr);
    // With no clip passed, the bones alone count. They have not moved since they were made, so the
    // hand is back at its rest place.
    engine::PoseJoints(*model, *root->transform(), place, joints);
    EXPECT_LT(
        ((joints[hand] * bind(hand)).MultiplyPoint3x4(engine::Vector3::zero) - atRest).magnitude(),
        1e-4f);
}
