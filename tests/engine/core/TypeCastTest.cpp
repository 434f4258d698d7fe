#include <gtest/gtest.h>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeCast.h"
#include "tests/support/TestWorld.h"

using engine::Component;
using engine::GameObject;
using engine::MonoBehaviour;
using testing_support::TestWorld;

namespace {

// An interface reached sideways from the component, at a non-zero offset in the object.
struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 0;
};
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {};
};
struct Plain : MonoBehaviour {};
struct Button : MonoBehaviour, Padding, Clickable {};
struct BigButton : Button {};

TEST(TypeCast, AnswersLikeDynamicCastOnFirstAndRepeatedLookups) {
    TestWorld world;
    GameObject* a = world.Add<Button>("a")->gameObject();
    GameObject* b = world.Add<BigButton>("b")->gameObject();
    GameObject* c = world.Add<Plain>("c")->gameObject();
    // Twice each: the second answer comes from the remembered one.
    for (int round = 0; round < 2; ++round) {
        for (GameObject* go : {a, b, c}) {
            for (const auto& comp : go->components()) {
                Component* p = comp.get();
                EXPECT_EQ(engine::TypeCast<Clickable>(p), dynamic_cast<Clickable*>(p));
                EXPECT_EQ(engine::TypeCast<Button>(p), dynamic_cast<Button*>(p));
                EXPECT_EQ(engine::TypeCast<MonoBehaviour>(p), dynamic_cast<MonoBehaviour*>(p));
                const Component* cp = p;
                EXPECT_EQ(engine::TypeCast<const Clickable>(cp),
                          dynamic_cast<const Clickable*>(cp));
            }
        }
    }
    // The adjusted pointer is the object's own, not the first one's that filled the table.
    Clickable* ca = a->GetComponent<Clickable>();
    Clickable* cb = b->GetComponent<Clickable>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    ca->clicks = 1;
    cb->clicks = 2;
    EXPECT_EQ(a->GetComponent<Button>()->clicks, 1);
    EXPECT_EQ(b->GetComponent<Button>()->clicks, 2);
    EXPECT_EQ(c->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(engine::TypeCast<Clickable>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
