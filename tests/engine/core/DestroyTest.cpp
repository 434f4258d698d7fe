/*
 * Checks when destroyed objects and components really go away, which hooks they get and in what
 * order. Destroy only files a request; a later point in world.Step() carries it out, so each test
 * asks first, then steps, then looks. Refs show whether the target still exists, and Noter writes
 * its OnDisable and OnDestroy calls into a journal shared by the whole file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::MonoBehaviour;
using engine::Object;
using engine::Ref;
using testing_support::TestWorld;

namespace {

std::vector<std::string> journal;

struct Noter : MonoBehaviour {
    void OnDisable() override { journal.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(name() + ".OnDestroy"); }
};

class Destroying : public ::testing::Test {
protected:
    // The journal lives as long as the test program, while the fixture and its world are built
    // anew for each test, so lines from an earlier test must be dropped here.
    void SetUp() override { journal.clear(); }
    TestWorld world;
};

TEST_F(Destroying, DeferredToEndOfFrameThenRefIsNull) {
    struct DestroysInUpdate : MonoBehaviour {
        Ref<GameObject> victim;
        bool aliveAfterCall = false;
        void Update() override {
            // Once the victim is gone the Ref reads as null, so later frames do not ask again.
            if (!victim) return;
            Destroy(victim.get());
            aliveAfterCall = victim != nullptr;
        }
    };
    auto* victim = world.Add<Noter>("V");
    Ref<GameObject> ref = victim->gameObject();
    Ref<Noter> compRef = victim;
    auto* killer = world.Add<DestroysInUpdate>();
    killer->victim = ref;
    world.Step();
    EXPECT_TRUE(killer->aliveAfterCall) << "the object lives until the end of the frame";
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(compRef, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"V.OnDisable", "V.OnDestroy"}));
}

// 0.5 s at 60 frames per second is 30 frames: still there after 29 steps, gone after the 30th.
TEST_F(Destroying, WithDelayInGameTime) {
    auto* v = world.Add<Noter>("V");
    Ref<Noter> ref = v;
    Object::Destroy(v->gameObject(), 0.5f);
    world.StepFrames(29);
    EXPECT_NE(ref, nullptr);
    world.Step();
    EXPECT_EQ(ref, nullptr);
}

// OnDisable goes through the whole tree before the first OnDestroy, so no object is destroyed
// while another of the tree is still enabled.
TEST_F(Destroying, ChildrenGoWithTheirParentDisabledBeforeDestroyed) {
    GameObject* p = world.Create("P");
    p->AddComponent<Noter>();
    GameObject* c = world.Create("C", p->transform());
    c->AddComponent<Noter>();
    Ref<GameObject> child = c;
    Object::Destroy(p);
    world.Step();
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.OnDisable", "C.OnDisable", "P.OnDestroy",
                                                 "C.OnDestroy"}));
}

// The object is switched off before the component is added, so Awake never runs. A component that
// was never awakened gets neither OnDisable nor OnDestroy.
TEST_F(Destroying, InactiveNeverAwakenedObjectGetsNoOnDestroy) {
    GameObject* go = world.Create("I");
    go->SetActive(false);
    go->AddComponent<Noter>();
    Object::Destroy(go);
    world.Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(Destroying, ComponentAloneLeavesItsObject) {
    auto* n = world.Add<Noter>("N");
    Ref<GameObject> go = n->gameObject();
    Object::Destroy(n);
    world.Step();
    // Stops the test on failure, because the next line goes through the Ref.
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Noter>(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"N.OnDisable", "N.OnDestroy"}));
}

TEST_F(Destroying, RefsOfDestroyedSlotsDoNotAliasNewObjects) {
    GameObject* a = world.Create("A");
    Ref<GameObject> stale = a;
    Object::Destroy(a);
    world.Step();
    // The new objects give the freed slot of "A" a chance to be used again. The old Ref must stay
    // null even if one of them now sits there.
    for (int i = 0; i < 10; ++i)
        world.Create("B");
    EXPECT_EQ(stale, nullptr);
}

TEST_F(Destroying, RequestsOfOneFrameRunInRequestOrder) {
    // OnDestroy of "B" asks for "E"; it goes after those already asked for.
    struct Chain : Noter {
        Ref<GameObject> next;
        // Calls the base hook first so that the journal line is written before the follow-up
        // request is made.
        void OnDestroy() override {
            Noter::OnDestroy();
            if (next) Destroy(next.get());
        }
    };
    std::vector<GameObject*> objects;
    for (const char* n : {"A", "B", "C", "D", "E"})
        objects.push_back(world.Add<Chain>(n)->gameObject());
    objects[1]->GetComponent<Chain>()->next = objects[4];
    // Leaves out "E", which can only be destroyed through B's hook. Were that request carried out
    // on the spot, the order would be A, B, E, C, D; queued behind the others it is A, B, C, D, E,
    // all within one step.
    for (int i = 0; i < 4; ++i)
        Object::Destroy(objects[i]);
    world.Step();
    std::vector<std::string> destroyed;
    // Drops the OnDisable lines and keeps the first letter, which is the whole name here.
    for (const std::string& line : journal)
        if (line.ends_with(".OnDestroy")) destroyed.push_back(line.substr(0, 1));
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
