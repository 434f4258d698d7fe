#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "tests/support/TestWorld.h"

using engine::Event;
using engine::MonoBehaviour;
using testing_support::TestWorld;

namespace {

struct Owner : MonoBehaviour {
    int calls = 0;
};

TEST(EventListeners, AnOwnedListenerIsDroppedOnceItsOwnerIsDestroyed) {
    TestWorld world;
    auto* owner = world.Add<Owner>("Owner");
    Event<> event;
    int unowned = 0;
    event.Add(owner, [owner] { ++owner->calls; });
    event.Add([&unowned] { ++unowned; });
    event.Invoke();
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(event.Count(), 2u);

    engine::Object::Destroy(owner->gameObject());
    world.Step();
    // The capture now dangles: the event must not call it.
    event.Invoke();
    EXPECT_EQ(unowned, 2);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventListeners, ListenersAddedOrRemovedDuringARaiseAreSafe) {
    Event<> event;
    std::vector<std::string> order;
    // Large captures live on the heap of the std::function; adding many listeners from inside a
    // running one would move that storage if the list reallocated.
    auto payload = std::make_shared<std::string>(1000, 'x');
    Event<>::Token second = 0;
    event.Add([&, payload] {
        for (int i = 0; i < 64; ++i)
            event.Add([&order] { order.push_back("late"); });
        event.Remove(second);
        order.push_back("first:" + std::to_string(payload->size()));
    });
    second = event.Add([&order] { order.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"first:1000"}))
        << "the removed listener does not run and the added ones wait for the next raise";
    order.clear();
    event.Clear();
    event.Invoke();
    EXPECT_TRUE(order.empty());
}

}  // namespace

namespace {

TEST(EventListeners, AListenerThatRemovesItselfOrClearsKeepsItsCapturesUntilItReturns) {
    // The capture is read after the removal; ASan reports a use-after-free if the removal
    // destroyed the running callable.
    for (const bool clear : {false, true}) {
        Event<> event;
        std::string seen;
        Event<>::Token self = 0;
        auto text = std::make_shared<std::string>("still here");
        self = event.Add([&, text] {
            if (clear)
                event.Clear();
            else
                event.Remove(self);
            seen = *text;
        });
        event.Invoke();
        EXPECT_EQ(seen, "still here");
        EXPECT_EQ(event.Count(), 0u);
        seen.clear();
        event.Invoke();
        EXPECT_TRUE(seen.empty()) << "a removed listener never runs again";
    }
}

TEST(EventListeners, AnEmptyCallableIsNeverCalled) {
    Event<int> event;
    event.Add(Event<int>::Listener{});
    EXPECT_NO_THROW(event.Invoke(1));
}

}  // namespace
