/*
 * Checks which lifecycle hooks a behaviour gets, in what order, and how switching, building, scene
 * loading and destroying change that. Behaviours append to a file-wide journal or count their
 * updates, and the tests compare the result after each step. Creation and switching call Awake,
 * OnEnable and OnDisable at once, except during a build, while Start and the per-frame hooks need
 * a step. The last two tests look at the per-frame passes themselves: call order, and switches
 * made while a pass is running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::MonoBehaviour;
using testing_support::TestWorld;

namespace {

std::vector<std::string> journal;

// Writes every hook it receives into the journal, tagged with its object's name.
class Recorder : public MonoBehaviour {
public:
    int updates = 0;

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        // Counts every call but writes only the first, so that several steps do not fill the
        // journal with repeats.
        if (updates++ == 0) Log("Update");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) { journal.push_back(name() + "." + hook); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    TestWorld world;
};

// Start and the first Update come in the same step, so after 1 + 3 steps there are 4 updates.
TEST_F(Lifecycle, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    auto* r = world.Add<Recorder>("A");
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
    world.StepFrames(3);
    EXPECT_EQ(r->updates, 4);
}

TEST_F(Lifecycle, EnableAndDisableOnlyOnRealChanges) {
    GameObject* parent = world.Create("P");
    GameObject* child = world.Create("C", parent->transform());
    child->AddComponent<Recorder>();
    // Drops the Awake and OnEnable lines from creation, leaving only what the switches below
    // cause.
    journal.clear();

    child->SetActive(true);  // already active: nothing
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"C.OnDisable"}));
    journal.clear();

    // Under an inactive parent the child's own switch changes nothing that is visible.
    child->SetActive(false);
    child->SetActive(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"C.OnEnable"}));
}

// Awake depends on the object being active and not on the behaviour being enabled. Here the object
// comes on while the behaviour is off, so Awake runs alone; OnEnable follows on enabling, and
// Start and Update in the next step.
TEST_F(Lifecycle, AwakeWaitsForFirstActivationAndRunsWhileDisabled) {
    GameObject* go = world.Create("A");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake"}));
    world.Step();
    EXPECT_EQ(r->updates, 0) << "a disabled behaviour gets no Start or Update";
    r->SetEnabled(true);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
}

// Between BeginBuild and EndBuild the hooks are held back. The link from "A" to "B" is set only
// after both were added, so "A" can see it in Awake only if Awake waits for EndBuild.
TEST_F(Lifecycle, BuildDefersAwakeUntilEveryObjectIsWired) {
    struct Wired : MonoBehaviour {
        engine::Ref<GameObject> other;
        bool sawOther = false;
        void Awake() override { sawOther = other != nullptr; }
    };
    world.BeginBuild(nullptr);
    auto* a = world.Add<Wired>("A");
    auto* b = world.Add<Recorder>("B");
    a->other = b->gameObject();
    EXPECT_TRUE(journal.empty());
    world.EndBuild();
    EXPECT_TRUE(a->sawOther);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.Awake", "B.OnEnable"}));
}

TEST_F(Lifecycle, AllAwakesOfALoadBeforeAnyStart) {
    engine::SceneManager::RegisterScene(0, "S", [](engine::Scene&) {
        GameObject::Create("A")->AddComponent<Recorder>();
        GameObject::Create("B")->AddComponent<Recorder>();
    });
    engine::SceneManager::LoadScene(0);
    world.StepFrames(2);
    // Each object gets Awake and OnEnable as a pair, then all Starts run, then the Updates. The
    // second step adds no lines because Recorder writes only its first Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                                 "A.Start", "B.Start", "A.Update", "B.Update"}));
}

// A behaviour that overrides a single hook must get it every frame, even though its other
// per-frame hooks do nothing.
TEST_F(Lifecycle, HooksNotOverriddenAreDroppedAndOthersKeepRunning) {
    struct OnlyLate : MonoBehaviour {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    auto* b = world.Add<OnlyLate>();
    world.StepFrames(5);
    EXPECT_EQ(b->late, 5);
}

// Uses no fixture, because it needs its own frame time, and so clears the journal by hand. With
// 0.02 s per frame the expected lists hold one FixedUpdate per object and frame.
TEST(LifecycleOrder, PerFrameHooksKeepCreationOrderThroughDestroysAndAdditions) {
    journal.clear();
    // Per hook: which objects got it this frame, in call order.
    struct Hooks : MonoBehaviour {
        void Update() override { journal.push_back("U" + name()); }
        void LateUpdate() override { journal.push_back("L" + name()); }
        void FixedUpdate() override { journal.push_back("F" + name()); }
    };
    // Appears in the Update lines only, which shows that each hook goes just to the behaviours
    // that override it.
    struct UpdateOnly : MonoBehaviour {
        void Update() override { journal.push_back("U" + name()); }
    };
    TestWorld world(engine::WorldConfig{.frameTime = 0.02});
    std::vector<MonoBehaviour*> made;
    for (const char* n : {"a", "b", "c", "d"})
        made.push_back(world.Add<Hooks>(n));
    made.push_back(world.Add<UpdateOnly>("u"));
    auto frame = [&] {
        journal.clear();
        world.Step();
        return journal;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(frame(), (Lines{"Fa", "Fb", "Fc", "Fd", "Ua", "Ub", "Uc", "Ud", "Uu", "La", "Lb",
                              "Lc", "Ld"}));
    engine::Object::Destroy(made[1]->gameObject());
    made[2]->SetEnabled(false);
    world.Add<Hooks>("e");
    // The result is thrown away: this frame carries out the destroy of "b", skips the disabled "c"
    // and takes in "e".
    frame();
    made[2]->SetEnabled(true);
    // "c" returns to its old place between "a" and "d" instead of going to the end, and "e" comes
    // after "u" because it was created later.
    EXPECT_EQ(frame(), (Lines{"Fa", "Fc", "Fd", "Fe", "Ua", "Uc", "Ud", "Uu", "Ue", "La", "Lc",
                              "Ld", "Le"}));
}

TEST(LifecycleOrder, HookCallsFollowSwitchesMadeEarlierInTheSamePass) {
    // More behaviours than fit one word of the world's switch bits, so that the pass crosses
    // words while earlier hooks switch later behaviours off and on.
    journal.clear();
    // The optional callback lets one behaviour switch others in the middle of an Update pass.
    struct Counted : MonoBehaviour {
        std::function<void()> onUpdate;
        int updates = 0;
        void Update() override {
            ++updates;
            if (onUpdate) onUpdate();
        }
    };
    TestWorld world;
    std::vector<Counted*> all;
    for (int i = 0; i < 150; ++i)
        all.push_back(world.Add<Counted>("n" + std::to_string(i)));
    world.Step();
    for (Counted* c : all)
        ASSERT_EQ(c->updates, 1);
    all[20]->gameObject()->SetActive(false);
    all[140]->gameObject()->SetActive(false);
    // After this step the two inactive ones stand at 1 update and the rest at 2.
    world.Step();
    // Early in the pass: switch a later one off, a later inactive one back on (it has started,
    // so it runs in this pass as the one switched off does not), and destroy another.
    all[3]->onUpdate = [&] {
        all[10]->SetEnabled(false);
        all[20]->gameObject()->SetActive(true);
        all[100]->SetEnabled(false);
        all[140]->gameObject()->SetActive(true);
        engine::Object::Destroy(all[70]->gameObject());
        all[3]->onUpdate = nullptr;
    };
    world.Step();
    // 10 and 100 were switched off before their turn and stay at 2. 20 and 140 missed one step but
    // were switched on in time for this pass, so they go from 1 to 2. 149 was left alone and
    // reaches 3.
    EXPECT_EQ(all[10]->updates, 2);
    EXPECT_EQ(all[20]->updates, 2);
    EXPECT_EQ(all[100]->updates, 2);
    EXPECT_EQ(all[140]->updates, 2);
    EXPECT_EQ(all[149]->updates, 3);
    // Destroy enough that the lists are squeezed: the bits must still belong to the right
    // behaviours afterwards.
    std::vector<int> before;
    for (int i = 0; i < 150; ++i)
        before.push_back(i == 70 ? 0 : all[static_cast<size_t>(i)]->updates);  // 70 is gone
    // Removes 69 behaviours, the odd ones below 140 except 3. With 70 already gone, 80 of the 150
    // remain.
    for (int i = 1; i < 140; i += 2)
        if (i != 3) engine::Object::Destroy(all[i]->gameObject());
    // The destroys are carried out in the first step, so the second is the first pass over the
    // shortened lists. Survivors that are enabled run in both, hence the 2 expected below.
    world.Step();
    world.Step();
    for (int i = 0; i < 150; ++i) {
        // Must match the choice made by the destroy loop, plus 70: the pointers of destroyed
        // behaviours may no longer be read.
        if ((i % 2 == 1 && i < 140 && i != 3) || i == 70) continue;
        const bool off = i == 10 || i == 100;
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i]->updates, before[static_cast<size_t>(i)] + (off ? 0 : 2));
    }
    // 100 has stood at 2 since it was switched off, so a single update brings it to 3. This shows
    // that its switch still reaches the right behaviour after its neighbours were removed.
    all[100]->SetEnabled(true);
    world.Step();
    EXPECT_EQ(all[100]->updates, 3);
    EXPECT_EQ(all[149]->updates, before[149] + 3);
}

}  // namespace
