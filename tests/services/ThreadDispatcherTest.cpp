/*
 * Checks that actions handed to ThreadDispatcher wait in a queue until a world step drains it on
 * the main thread. The tests cover nested enqueues, an action that throws, and eight threads
 * queueing while frames run. Nothing runs without a step, so each test queues first, steps the
 * world and then looks at what its actions recorded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/ThreadDispatcher.h"
#include "tests/services/ServicesHarness.h"

using NorvaneMediation::ThreadDispatcher;
using services_test::Launch;

namespace {

struct Dispatcher : ::testing::Test {
    void SetUp() override { engine::PlayerPrefs::UseFreshMemoryStore(); }
    testing_support::TempFolder data{"sniper-dispatcher"};
};

TEST_F(Dispatcher, ActionsRunAtTheEndOfTheFrameOnTheMainThread) {
    Launch launch(nlohmann::json::object(), data.path());
    // The dispatcher's object exists as soon as the Launch is built; the services need not be
    // started.
    EXPECT_NE(engine::GameObject::Find("Thread Dispatcher"), nullptr);
    std::vector<std::string> ran;
    ThreadDispatcher::Enqueue([&] {
        ran.push_back("first");
        // Queued while the queue drains: runs in this same pass.
        ThreadDispatcher::Enqueue([&] { ran.push_back("queued meanwhile"); });
    });
    EXPECT_TRUE(ran.empty()) << "nothing runs before the end of a frame";
    launch.world().Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued meanwhile"}));
    EXPECT_TRUE(ThreadDispatcher::adEventsQueueEmpty);
}

TEST_F(Dispatcher, AThrowingActionIsReportedOnceAndTheRestStillRun) {
    Launch launch(nlohmann::json::object(), data.path());
    int after = 0;
    // The quotes in the message show that it is escaped properly on its way into the JSON of the
    // event.
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("banner \"load\" failed"); });
    ThreadDispatcher::Enqueue([&] { ++after; });
    ThreadDispatcher::Enqueue([&] { ++after; });
    launch.world().Step();
    // A second frame would expose an action left in the queue: the error would be reported twice,
    // or the counter would pass 2.
    launch.world().Step();
    EXPECT_EQ(after, 2);
    auto errors = launch.Events("revenue", "event");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["name"], "Extras");
    // The field holds JSON text inside the JSON log line, so it is parsed once more to get the
    // plain string back.
    EXPECT_EQ(nlohmann::json::parse(errors[0]["json"].get<std::string>()),
              "all_try_catch_errosbanner \"load\" failed");
}

TEST_F(Dispatcher, ActionsFromEightThreadsAllRunInPerThreadOrderOnTheMainThread) {
    Launch launch(nlohmann::json::object(), data.path());
    constexpr int kThreads = 8;
    constexpr int kEach = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    // One list per queueing thread. Only the actions write to them, and those are expected on the
    // main thread alone, so the lists need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};
    // Holds the threads back until all are created, so that they compete for the queue.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                ThreadDispatcher::Enqueue([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[t].push_back(i);
                });
        });
    go = true;
    // Frames run while the threads are still queueing: a drain and an enqueue meet.
    while (ThreadDispatcher::QueuedCount() == 0)
        std::this_thread::yield();
    // At least one action is queued by now, so this frame has something to drain.
    launch.world().Step();
    for (auto& th : threads)
        th.join();
    // After the joins nothing more can be queued, so this frame must run whatever the earlier one
    // left.
    launch.world().Step();
    EXPECT_EQ(offMain.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        // Checks the size before indexing. Order is required only within a thread; how the threads
        // interleave is left open.
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

}  // namespace
