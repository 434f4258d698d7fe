/*
 * Drives scene loads through a TestWorld and checks which scenes and objects remain after each
 * frame. The fixture registers three small scenes whose builders create marker objects. A test
 * queues a load with LoadScene, calls Step, and then reads the loaded names or looks up the
 * markers, because a request takes effect at the end of the frame and not at the call. Two
 * behaviours planted in scene A let tests watch a load from inside Update and follow an object
 * that outlives its scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::LoadSceneMode;
using engine::MonoBehaviour;
using engine::Ref;
using engine::SceneManager;
using testing_support::TestWorld;

namespace {

struct Persistent : MonoBehaviour {
    // Moves the owner out of its scene, so a later single load that destroys that scene's objects
    // passes it by.
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};

struct LoadsInUpdate : MonoBehaviour {
    int target = -1;
    // Static because the component is destroyed together with scene A, before the test can read
    // the result.
    static inline bool sceneStillThere = false;
    void Update() override {
        if (target < 0) return;
        SceneManager::LoadScene(target);
        // A negative target means idle, so clearing it makes the request a one-time thing.
        target = -1;
        sceneStillThere = SceneManager::GetSceneByName("A") != nullptr;
    }
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::RegisterScene(0, "A", [](engine::Scene&) {
            GameObject::Create("InA")->AddComponent<LoadsInUpdate>();
            GameObject::Create("Keeper")->AddComponent<Persistent>();
        });
        SceneManager::RegisterScene(1, "B", [](engine::Scene&) { GameObject::Create("InB"); });
        SceneManager::RegisterScene(2, "C", [](engine::Scene&) { GameObject::Create("InC"); });
    }
    // Names come in index order, so the comparisons check the order of the scenes as well as which
    // are loaded.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            names.push_back(SceneManager::GetSceneAt(i)->name());
        return names;
    }
    // Built before SetUp runs, so the scenes are registered in a live world; each test gets its
    // own.
    TestWorld world;
};

TEST_F(Scenes, SingleReplacesAdditiveKeeps) {
    SceneManager::LoadScene(0);
    world.Step();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A"}));
    SceneManager::LoadScene("B", LoadSceneMode::Additive);
    world.Step();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "B"}));
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    EXPECT_NE(GameObject::Find("InA"), nullptr);
    EXPECT_NE(GameObject::Find("InB"), nullptr);

    SceneManager::LoadScene(2);
    world.Step();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
    EXPECT_EQ(GameObject::Find("InB"), nullptr);
    EXPECT_NE(GameObject::Find("InC"), nullptr);
}

TEST_F(Scenes, DontDestroyOnLoadSurvivesSingleLoads) {
    SceneManager::LoadScene(0);
    world.Step();
    // A Ref compares equal to null once its object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    SceneManager::LoadScene(1);
    world.Step();
    SceneManager::LoadScene(2);
    world.Step();
    EXPECT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->scene(), world.dontDestroyOnLoadScene());
}

TEST_F(Scenes, LoadRequestedInAFrameAppliesAtItsEnd) {
    SceneManager::LoadScene(0);
    world.Step();
    auto* loader = GameObject::Find("InA")->GetComponent<LoadsInUpdate>();
    loader->target = 1;
    LoadsInUpdate::sceneStillThere = false;
    // Taken before the step, since `loader` is destroyed during it.
    Ref<LoadsInUpdate> ref = loader;
    // Update asks for scene 1 and still finds A; at the frame's end B replaces A and the component
    // dies with it.
    world.Step();
    EXPECT_TRUE(LoadsInUpdate::sceneStillThere) << "scene A stays for the rest of the frame";
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"B"}));
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndChangesNothing) {
    testing_support::LogCapture log;
    SceneManager::LoadScene(0);
    world.Step();
    SceneManager::LoadScene(42);
    SceneManager::LoadScene("Nowhere");
    world.Step();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(log.Contains("42", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Nowhere", engine::LogLevel::Error));
}

TEST_F(Scenes, ObjectsCreatedAtRunTimeJoinTheActiveSceneAndFollowTheirParent) {
    SceneManager::LoadScene(0);
    world.Step();
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    world.Step();
    GameObject* loose = GameObject::Create("Loose");
    EXPECT_EQ(loose->scene()->name(), "A");
    // Loose joined A, the active scene, although B was loaded last; taking a parent in B moves it
    // there.
    loose->transform()->SetParent(GameObject::Find("InB")->transform());
    EXPECT_EQ(loose->scene()->name(), "B");
}

TEST_F(Scenes, ManyScenesAndBuildersThatRegisterMore) {
    // Scene 3's builder registers a hundred more while a load of scene 4 waits in the same
    // frame; the registry moves under the waiting request.
    SceneManager::RegisterScene(4, "D", [](engine::Scene&) { GameObject::Create("InD"); });
    SceneManager::RegisterScene(3, "Registrar", [](engine::Scene&) {
        for (int i = 0; i < 100; ++i)
            SceneManager::RegisterScene(100 + i, "Extra" + std::to_string(i), [i](engine::Scene&) {
                GameObject::Create("InExtra" + std::to_string(i));
            });
    });
    SceneManager::LoadScene(3);
    // Both requests wait for the same step and run in order: the single load of 3 clears the
    // world, then 4 is added beside it.
    SceneManager::LoadScene(4, LoadSceneMode::Additive);
    world.Step();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Registrar", "D"}));
    // Three scenes from SetUp, two from this test and a hundred from the builder.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 105);
    SceneManager::LoadScene("Extra99");
    world.Step();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Extra99"}));
    EXPECT_NE(GameObject::Find("InExtra99"), nullptr);
}

}  // namespace
