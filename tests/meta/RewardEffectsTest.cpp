/*
 * Runs three reward effects in a TestWorld whose clock the tests advance by hand: a coin burst, a
 * pooled stream of glows and a group of twinkling stars. Each host object is inactive while its
 * component is added and its public fields are filled, and the later activation starts the effect
 * with its references in place. The tests then step time and read the state of the child objects.
 * Coin tests also change the global time scale, which their fixture sets back around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "meta/CoinAnimCostum.h"
#include "meta/GlowFromScript.h"
#include "meta/GlowStarsEffect.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

struct CoinBurst : ::testing::Test {
    TestWorld world;
    CoinAnimCostum* burst = nullptr;
    GameObject* counter = nullptr;
    std::vector<engine::Transform*> coins;

    void SetUp() override {
        // The time scale is global, so it is set here and again in TearDown; otherwise the test
        // that stops it at 0 could leave later tests with a frozen game clock.
        engine::Time::timeScale = 1.0f;
        counter = world.Create("Counter");
        counter->transform()->SetPosition(Vector3(500, 400, 0));
        GameObject* root = world.Create("Burst");
        root->transform()->SetPosition(Vector3(100, 100, 0));
        for (int k = 0; k < 5; ++k) {
            GameObject* coin = world.Create("Coin", root->transform());
            coin->SetActive(false);
            coins.push_back(coin->transform());
        }
        // The root goes inactive before the component is added, so the burst begins when a test
        // activates the root, after it has chosen IsInGame.
        root->SetActive(false);
        burst = root->AddComponent<CoinAnimCostum>();
        burst->upperCoinPos = counter->transform();
    }
    void TearDown() override { engine::Time::timeScale = 1.0f; }
    // Reads activeSelf, so a coin counts by its own flag even while the burst's root is inactive.
    int Shown() const {
        int n = 0;
        for (auto* c : coins)
            n += c->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(CoinBurst, ScattersOnRealTimeAndFliesOnlyAfterHalfASecondOfGameTime) {
    burst->IsInGame = true;
    engine::Time::timeScale = 0.0f;
    burst->gameObject()->SetActive(true);
    // Game time stands still at scale 0, so coins that appear during this second cannot be waiting
    // on it.
    world.StepSeconds(1.0);
    EXPECT_EQ(Shown(), 5);
    std::set<std::pair<float, float>> spots;
    for (auto* c : coins) {
        const Vector3 off = c->position() - Vector3(100, 100, 0);
        EXPECT_GE(off.x, -15.0f);
        EXPECT_LT(off.x, 15.0f);
        EXPECT_GE(off.y, -15.0f);
        EXPECT_LT(off.y, 15.0f);
        EXPECT_FLOAT_EQ(off.z, 1.0f);
        spots.insert({off.x, off.y});
    }
    // The offsets are random, so asking for five different spots could fail by chance; two
    // different ones already rule out a stack.
    EXPECT_GT(spots.size(), 1u) << "scattered, not stacked";

    // Game time starts again: half a second later the coins fly, each within 0.5 s.
    engine::Time::timeScale = 1.0f;
    world.StepSeconds(0.45);
    EXPECT_EQ(Shown(), 5) << "still scattered";
    // Game time reaches 0.45 + 0.6 = 1.05 s, just past the 0.5 s wait plus the 0.5 s flight.
    world.StepSeconds(0.6);
    EXPECT_EQ(Shown(), 0) << "arrived and hidden";
    for (auto* c : coins)
        EXPECT_EQ(c->localPosition(), Vector3::zero);
    EXPECT_TRUE(burst->gameObject()->activeSelf());
    world.StepSeconds(1.5);
    EXPECT_FALSE(burst->gameObject()->activeSelf())
        << "a mission's burst ends 2 s after the flight";
}

TEST_F(CoinBurst, AMenuBurstDisablesItselfSoEnablingItAgainReplaysIt) {
    burst->IsInGame = false;
    burst->gameObject()->SetActive(true);
    world.StepSeconds(0.1);
    EXPECT_EQ(Shown(), 5);
    world.StepSeconds(1.9);
    EXPECT_EQ(Shown(), 0);
    // Unlike the mission burst, the menu burst turns off the component and leaves its object
    // active, so SetEnabled(true) is enough to replay it.
    EXPECT_FALSE(burst->enabled());
    EXPECT_TRUE(burst->gameObject()->activeSelf());
    burst->SetEnabled(true);
    world.StepSeconds(0.1);
    EXPECT_EQ(Shown(), 5) << "the second burst plays";
}

TEST(GlowStream, TheEleventhGlowReusesTheFirstOfAPoolOfTen) {
    TestWorld world;
    int built = 0;
    engine::Prefab glow("Glow", [&built] {
        ++built;
        return GameObject::Create("Glow");
    });
    GameObject* origin = world.Create("Origin");
    GameObject* host = world.Create("Glows");
    host->SetActive(false);
    auto* stream = host->AddComponent<GlowFromScript>();
    stream->GlowPrefab = {glow};
    stream->origin = origin->transform();
    stream->GlowIntervalSpeedTypeIs = GlowIntervalSpeedType::Fast;
    stream->TotalPoolObjects = 10;
    host->SetActive(true);
    std::vector<int> cursor;
    // Records the index only when it changes, so eleven entries stand for eleven glows however
    // many frames lie between them. The limit of 80 frames ends the loop if the index stalls.
    for (int frame = 0; frame < 80 && cursor.size() < 11; ++frame) {
        world.Step();
        if (cursor.empty() || cursor.back() != stream->IndexOfList)
            cursor.push_back(stream->IndexOfList);
    }
    // Must be an ASSERT, because the next checks index entries 9 and 10.
    ASSERT_GE(cursor.size(), 11u);
    EXPECT_EQ(cursor[9], 9);
    EXPECT_EQ(cursor[10], 0) << "round robin";
    EXPECT_EQ(built, 10) << "nothing built after the pool";
    EXPECT_EQ(origin->transform()->childCount(), 10);
}

TEST(TwinklingStars, RestartsRestingStarsAtRandomAndStopsWhenDisabled) {
    TestWorld world;
    GameObject* host = world.Create("Stars");
    host->SetActive(false);
    auto* effect = host->AddComponent<GlowStarsEffect>();
    for (int k = 0; k < 3; ++k) {
        GameObject* star = world.Create("Star", host->transform());
        star->SetActive(false);
        effect->GlowStarsObjects.emplace_back(star->AddComponent<engine::Animator>());
    }
    host->SetActive(true);
    EXPECT_TRUE(effect->CanShow);
    world.StepSeconds(4.0);
    for (auto& star : effect->GlowStarsObjects) {
        // Stars here never end their animation, so each is picked once and then left alone.
        EXPECT_TRUE(star->gameObject()->activeSelf());
        EXPECT_GE(star->speed, 0.25f);
        EXPECT_LE(star->speed, 1.0f);
        const float z = star->transform()->localEulerAngles().z;
        EXPECT_GE(z, 0.0f);
        EXPECT_LT(z, 150.0f);
        EXPECT_FLOAT_EQ(z, std::round(z)) << "whole degrees";
    }
    effect->SetEnabled(false);
    EXPECT_FALSE(effect->CanShow);
    // An inactive star is what the effect would restart, so one that stays off for two more
    // seconds shows the picking has ended.
    effect->GlowStarsObjects[0]->gameObject()->SetActive(false);
    world.StepSeconds(2.0);
    EXPECT_FALSE(effect->GlowStarsObjects[0]->gameObject()->activeSelf()) << "stopped";
}

}  // namespace
