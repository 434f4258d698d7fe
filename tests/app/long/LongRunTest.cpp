// A long headless run of the built `sniper` program; minutes under the sanitizers, so it runs
// with `make test-slow`.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "tests/app/ProgramRunner.h"

namespace {

using namespace app_testing;

// A cap meant for three missions once ended long runs after about 29.
TEST(SniperProgramLongRun, ALongRunPlaysWhatItWasAskedFor) {
    TempFolder data;
    const Result r = RunSniper({"--data-dir", data.path().string(), "auto", "--missions", "35"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Count(r.out, "mission won") + Count(r.out, "mission lost"), 35);
    // Each won mission moves the level on; a lost one is played again.
    EXPECT_EQ(Dump(data.path()).at("\"_Level\""), std::to_string(1 + Count(r.out, "mission won")));
}

}  // namespace

namespace {

// SIGKILL at random moments of a bot run, the first start included, again and again on one
// folder: after each the store opens (which runs its integrity check), the level never goes
// back, and every mission the run printed as played is in it.
TEST(SniperProgramLongRun, KillsAtRandomMomentsLoseNoPlayedMissionAndDamageNothing) {
    TempFolder data;
    const std::string dir = data.path().string();
    uint32_t seed = 24;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    int level = 1;
    for (int cycle = 0; cycle < 30; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // Early cycles die within the first start; later ones mostly mid-mission.
        const int waitMs =
            cycle < 5 ? static_cast<int>(next() % 300) : 200 + static_cast<int>(next() % 2500);
        Program p({"--data-dir", dir, "--seed", std::to_string(cycle + 1), "auto", "--missions",
                   "100000"});
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        p.Signal(SIGKILL);
        p.Wait();
        const int played = Count(p.out(), "mission won");

        auto opened = engine::PrefsStore::Open(data.path());
        ASSERT_TRUE(opened.ok()) << opened.error.message();
        const int stored = opened.store->GetInt("_Level", 1);
        opened.store.reset();
        EXPECT_GE(stored, level) << "the level went back";
        EXPECT_GE(stored, level + played) << "a mission the run printed as played is missing";
        level = std::max(level, stored);
    }
    EXPECT_GT(level, 1) << "no cycle got as far as a mission";
}

}  // namespace
