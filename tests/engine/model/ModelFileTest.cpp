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

#include "engine/content/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/model/ModelFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = SNIPER_CONTENT_SOURCE;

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
        engine::content::SetContentRootOverride(folder_.path());
    }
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
        for (const char* bone : {"Hips", "Spine", "Head", "LeftLeg", "RightLeg"})
            EXPECT_NE(model->FindNode(bone), nullptr) << body << " has no " << bone;
    }
    engine::content::SetContentRootOverride(std::nullopt);
}

TEST(ShippedModels, TheRoundIsARealRoundsSize) {
    std::string error;
    auto round = engine::LoadModelFile(kContent / "models/rifle_round.gltf", error);
    ASSERT_TRUE(round) << error;
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    float noseWidth = 0, tailWidth = 0;  // across the last 3 mm at each end
    for (const auto& node : round->nodes)
        for (const auto& s : node.surfaces)
            for (size_t i = 0; i < s.vertices.size(); i += 6) {
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], s.vertices[i + k]);
                    hi[k] = std::max(hi[k], s.vertices[i + k]);
                }
                const float r = std::abs(s.vertices[i]), z = s.vertices[i + 2];
                if (z > 0.013f) noseWidth = std::max(noseWidth, r);
                if (z < -0.013f) tailWidth = std::max(tailWidth, r);
            }
    // A rifle bullet: about 8 mm across, three to four times as long, nose along +z.
    EXPECT_NEAR(hi[0] - lo[0], 0.0078f, 0.0008f);
    EXPECT_NEAR(hi[2] - lo[2], 0.032f, 0.004f);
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
        ModelFolder folder;
        c.spoil(folder);
        std::string error;
        EXPECT_FALSE(engine::LoadModelFile(folder / "models/soldier.gltf", error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;

        // The content check names the file; a missing file is the table's own error.
        engine::ModelTable table;
        engine::content::ContentErrors errors;
        table.LoadFile(engine::ModelTable::kPath, errors);
        engine::CheckModelFiles(table, errors);
        ASSERT_FALSE(errors.ok()) << c.what;
        const std::string all = errors.ToString();
        EXPECT_NE(all.find("models/soldier.gltf"), std::string::npos) << c.what << ": " << all;
    }
}

TEST(BrokenModels, TheTableRefusesWhatItCannotResolve) {
    ModelFolder folder;
    WriteAll(folder / "models/models.json",
             R"({"files": {"soldier": "models/soldier.gltf", "ghost": "models/nothing.gltf",
                           "out": "../../etc/passwd"},
                 "uses": {"Enemy": "soldier", "Boss": "tank"}, "extra": 1})");
    engine::ModelTable table;
    engine::content::ContentErrors errors;
    EXPECT_FALSE(table.LoadFile(engine::ModelTable::kPath, errors));
    const std::string all = errors.ToString();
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
    ASSERT_TRUE(table.LoadFile(engine::ModelTable::kPath, errors)) << errors.ToString();
    {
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
