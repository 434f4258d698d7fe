#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "common/MissionDataManager.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using engine::SceneManager;
using engine::content::ContentErrors;
using testing_support::LogCapture;
using testing_support::TempFolder;
using testing_support::TestWorld;

namespace {

std::string FixturePath(const std::string& relative) {
    return std::string(SNIPER_TEST_FIXTURES) + "/" + relative;
}

std::string ErrorLines(const LogCapture& log) {
    std::string out;
    for (const auto& line : log.lines())
        if (line.level >= engine::LogLevel::Error) out += line.text + "\n";
    return out;
}

// The world a scene loads into: a fresh store and the managers the splash scene leaves behind
// for every later scene.
struct SceneWorld {
    SceneWorld() {
        engine::Application::Reset_();
        engine::PlayerPrefs::UseFreshMemoryStore();
        world = std::make_unique<TestWorld>(engine::WorldConfig{.seed = 5});
        scenes::RegisterScenes();
        world->BeginBuild(nullptr);
        world->Add<GameDataHandler>("GameDataHandler");
        auto* missions = world->Add<MissionDataManager>("MissionDataManager");
        missions->AllMissionsSet = GameContent::Current()->missions.campaign;
        missions->AllRepatingMissionsSet = GameContent::Current()->missions.repeating;
        world->EndBuild();
        world->Step();
    }
    ~SceneWorld() {
        world.reset();
        engine::Application::Reset_();
    }
    std::unique_ptr<TestWorld> world;
};

// The game's content with one map file in the city's place.
void InstallContentWithCityMap(const std::string& file, const std::string& displayName) {
    ContentErrors errors;
    ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
    auto json = engine::content::ReadJsonFile(file, errors, displayName);
    ASSERT_TRUE(json) << errors.ToString();
    auto content = std::make_unique<GameContent>(*GameContent::Current());
    content->maps[0] = mapfile::ReadMap(engine::content::JsonReader(*json, errors, displayName));
    ASSERT_TRUE(errors.ok()) << errors.ToString();
    GameContent::Install(std::move(content));
}

// Every scene of the game and every map we have builds fully wired: no error is logged while
// it loads and runs its first frames, and the load does not fail.
TEST(SceneLoad, EverySceneAndEveryMapLoadsWithoutAnError) {
    struct Case {
        const char* name;
        SceneNames scene;
        std::string map;  // file put in the city's place; empty: the shipped content
    };
    std::vector<Case> cases = {
        {"splash", SceneNames::Splash, ""},
        {"main menu", SceneNames::MainMenu, ""},
        {"mission interface", SceneNames::Controller, ""},
        {"fixture map", SceneNames::MapCity, FixturePath("maps/fixture.json")},
    };
    // Every map the game ships, as it ships it.
    ContentErrors loaded;
    ASSERT_TRUE(GameContent::Load(loaded)) << loaded.ToString();
    const SceneNames mapScenes[] = {SceneNames::MapCity, SceneNames::MapFactory,
                                    SceneNames::MapTown};
    for (size_t i = 0; i < 3; ++i)
        if (GameContent::Current()->maps[i])
            cases.push_back({GameContent::kMapFiles[i], mapScenes[i], ""});
    ASSERT_GE(cases.size(), 5u) << "the city map ships";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.map.empty()) {
            ContentErrors errors;
            ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
        } else {
            InstallContentWithCityMap(c.map, "maps/fixture.json");
        }
        LogCapture log;
        SceneWorld w;
        SceneManager::LoadScene(ToInt(c.scene));
        w.world->StepFrames(10);
        EXPECT_NE(SceneManager::GetSceneByBuildIndex(ToInt(c.scene)), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << ErrorLines(log);
        EXPECT_FALSE(engine::Application::quitRequested());
    }
}

// A copy of the shipped content the test may break, used as the content folder while alive.
class ContentCopy {
public:
    ContentCopy() {
        std::filesystem::copy(SNIPER_CONTENT_SOURCE, folder_.path() / "content",
                              std::filesystem::copy_options::recursive);
        engine::content::SetContentRootOverride(root());
    }
    ~ContentCopy() { engine::content::SetContentRootOverride(std::nullopt); }
    std::filesystem::path root() const { return folder_.path() / "content"; }
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(root() / file);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
        std::ofstream(root() / file) << text;
    }

private:
    TempFolder folder_{"sniper-scenes"};
};

// A widget the builder looks up that the layout lacks (renamed in the file) fails the load:
// the error names the layout file and the path, and the game quits instead of playing on
// half-wired.
TEST(SceneLoad, AWidgetMissingFromItsLayoutFailsTheLoadNamingFileAndPath) {
    struct Case {
        const char* name;
        SceneNames scene;
        const char* file;
        const char* from;
        const char* to;
        const char* path;
    };
    const Case cases[] = {
        {"mission interface button", SceneNames::Controller, "ui/controller.json",
         "\"name\": \"PauseBtn\"", "\"name\": \"PauseButton\"", "ui/controller.json: PauseBtn: "},
        {"main menu text", SceneNames::MainMenu, "ui/main_menu.json", "\"name\": \"MissionNumber\"",
         "\"name\": \"MissionNo\"", "ui/main_menu.json: MissionScreen/MissionNumber: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentCopy copy;
        ContentErrors errors;
        ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
        copy.Replace(c.file, c.from, c.to);
        LogCapture log;
        SceneWorld w;
        SceneManager::LoadScene(ToInt(c.scene));
        w.world->Step();
        EXPECT_TRUE(log.Contains(c.path, engine::LogLevel::Error)) << ErrorLines(log);
        EXPECT_TRUE(log.Contains("failed to load", engine::LogLevel::Error)) << ErrorLines(log);
        EXPECT_TRUE(engine::Application::quitRequested());
        EXPECT_EQ(engine::Application::exitCode(), scenes::kSceneLoadFailedExitCode);
    }
}

// Widgets a builder may do without are asked for as such and never fail a load; a layout that
// is gone fails it.
TEST(SceneLoad, OptionalLookupsNeverFailAndAMissingLayoutDoes) {
    ContentCopy copy;
    ContentErrors errors;
    ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
    LogCapture log;
    TestWorld world;
    scenes::SceneWiring::BeginBuild();
    {
        scenes::SceneLayout ui = scenes::SceneLayout::Load("ui/main_menu.json");
        ASSERT_NE(ui.root(), nullptr);
        EXPECT_EQ(ui.OptionalGameObject("MissionScreen/NoSuchBadge"), nullptr);
        EXPECT_NE(ui.OptionalGameObject("MissionScreen/BtnPlay"), nullptr);
    }
    EXPECT_TRUE(scenes::SceneWiring::EndBuild().ok());

    std::filesystem::remove(copy.root() / "ui/splash.json");
    scenes::SceneWiring::BeginBuild();
    { scenes::SceneLayout ui = scenes::SceneLayout::Load("ui/splash.json"); }
    const ContentErrors failures = scenes::SceneWiring::EndBuild();
    ASSERT_FALSE(failures.ok());
    EXPECT_EQ(failures.all()[0].file, "ui/splash.json");
    EXPECT_NE(failures.all()[0].reason.find("missing file"), std::string::npos)
        << failures.ToString();
}

}  // namespace
