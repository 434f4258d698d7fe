#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/PoolHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/AiWeaponData.h"
#include "game/ai/BossAi.h"
#include "game/ai/BulletMoveTowardsPoint.h"
#include "game/ai/EnemyAi.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/LayerAndTagCheckerManager.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/game/ai/FireProbe.h"
#include "tests/support/game/MissionHarness.h"

using engine::Vector3;
using testing_support::MissionHarness;

namespace {

// Ground-plane distance, so a difference in height between an agent and its cover does not count.
float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct Fight {
    MissionHarness m{{.mission = 3, .style = MissionStyleType::Boss}};
    EnemyAi* cover = nullptr;      // one-handed, in cover, engaged from point 0
    EnemyAi* twoHanded = nullptr;  // rolls between two covers, engaged from point 0
    EnemyAi* ahead = nullptr;      // engaged from point 1
    BossAi* boss = nullptr;

    Fight() {
        EXPECT_TRUE(m.StepUntilReady());
        for (AiScriptBase* ai : m.Agents(AiType::Enemy)) {
            auto* e = static_cast<EnemyAi*>(ai);
            // The two-handed test comes first because that soldier is also engaged from point 0
            // and would otherwise be taken for the one in cover.
            if (e->Is2HandedEnemy)
                twoHanded = e;
            else if (e->MovePointCheckId == 0)
                cover = e;
            else
                ahead = e;
        }
        boss = static_cast<BossAi*>(m.Agents(AiType::Boss)[0]);
    }
    void Alert() { cover->SetAlert(true); }
    // Steps until the agent stands within 0.2 m of the point; the time it took, or -1.
    double Settle(AiScriptBase* ai, const Vector3& point, int maxFrames = 900) {
        // Measured on the game's clock, not in real time. The default limit of 900 frames is 15 s
        // at 60 frames per second.
        const double start = engine::Time::time;
        const int frames = m.world().StepUntil(
            [&] { return Flat(ai->transform()->position(), point) <= 0.2f; }, maxFrames);
        return frames < 0 ? -1.0 : engine::Time::time - start;
    }
};

TEST(SoldierCadence, FirstBurstAfterSettlingThenEveryThreeAndAHalfToFiveAndAHalfSeconds) {
    Fight f;
    f.Alert();
    ASSERT_GE(f.Settle(f.cover, f.cover->CoverPoint->position()), 0.0) << "runs to its cover";
    EXPECT_EQ(f.cover->transform()->rotation(), f.cover->CoverPoint->localRotation())
        << "faces the cover's way";
    const float health = f.m.player().GetHealth();
    AiWeaponData* gun = f.cover->myVarientWeapon.get();
    PoolHandler* dirt = LayerAndTagCheckerManager::instance->ImpactPools.DirtImpactPool.get();
    ai_test::FireProbe fire(f.cover);
    const double settled = engine::Time::timeAsDouble;
    const int dirtBefore = dirt->ObjectPoolIndex;
    // Five bursts, the fifth seen whole once the next second has passed without a round.
    f.m.world().StepUntil([&] { return fire.bursts().size() >= 6; }, 60 * 40);
    std::vector<double> bursts = fire.bursts();
    ASSERT_GE(bursts.size(), 5u);
    bursts.resize(5);
    for (double& b : bursts)
        b -= settled;
    const std::vector<int> rounds = fire.roundsPerBurst();
    const std::vector<double>& times = fire.roundTimes();
    for (size_t i = 1; i < times.size(); ++i) {
        if (times[i] - times[i - 1] < 1.0) {
            EXPECT_NEAR(times[i] - times[i - 1], 0.1, 0.02) << "rounds 0.1 s apart";
        }
    }
    const double frame = 1.0 / 60.0;
    EXPECT_GE(bursts[0], 2.0 - frame);
    EXPECT_LE(bursts[0], 3.4 + 3 * frame);
    for (size_t i = 1; i < bursts.size(); ++i) {
        EXPECT_GE(bursts[i] - bursts[i - 1], 3.5 - frame);
        EXPECT_LE(bursts[i] - bursts[i - 1], 5.6 + 4 * frame);
    }
    for (size_t i = 0; i + 1 < rounds.size() && i < 5; ++i) {
        EXPECT_GE(rounds[i], 3);
        EXPECT_LE(rounds[i], 5);
    }
    // The player never raised a weapon: every round missed, drawn at the miss-fire points.
    EXPECT_EQ(f.m.player().GetHealth(), health);
    EXPECT_NE(dirt->ObjectPoolIndex, dirtBefore) << "misses land as impacts";
    int flying = 0;
    for (const auto& b : gun->BulletForShowCasingList) {
        ASSERT_TRUE(b) << "pooled bullets are never destroyed";
        flying += b->activeSelf() ? 1 : 0;
    }
    EXPECT_LE(flying, 10);
    EXPECT_EQ(gun->BulletForShowCasingList.size(), 10u);
}

TEST(SoldierCadence, AimingCostsHealthPerBurstAndTheFarSoldierHoldsFire) {
    Fight f;
    f.Alert();
    f.m.player().DrawWeapon();
    const float health = f.m.player().GetHealth();
    ai_test::FireProbe near(f.cover), ahead(f.ahead);
    near.Watch(f.twoHanded->myVarientWeapon.get());
    near.Watch(f.twoHanded->myVarientWeapon_Left_For2HandedEnemyOnly.get());
    near.Watch(f.boss->myVarientWeapon.get());
    f.m.world().StepSeconds(12.0);
    EXPECT_GT(near.rounds(), 6) << "more than two bursts between them";
    EXPECT_LT(f.m.player().GetHealth(), health) << "a raised weapon is hit";
    EXPECT_EQ(ahead.rounds(), 0) << "the player is not at its firing position";
}

TEST(SoldierCadence, AfterTheBossFallsTheSoldiersStopFiring) {
    Fight f;
    f.Alert();
    f.m.world().StepSeconds(6.0);
    // As the kill camera does for the last kill: the route is over once the boss falls.
    f.m.player().SlowMoOverrideAllMovePoints();
    f.m.Kill(f.boss);
    ASSERT_GE(
        f.m.world().StepUntil([&] { return f.m.game().gameplayState == GameplayState::Won; }, 600),
        0);
    f.m.world().StepSeconds(1.0);  // a burst under way ends
    ai_test::FireProbe fire(f.cover);
    f.m.world().StepSeconds(12.0);
    EXPECT_EQ(fire.rounds(), 0);
}

TEST(SoldierTwoHanded, AlternatesHandsRollsAtFourAndAHalfMetresAndSwapsCoverEvenWithNoRounds) {
    Fight f;
    EnemyAi* e = f.twoHanded;
    e->Roll_MoveSpeed = 3.0f;  // told apart from the run
    f.Alert();
    ASSERT_GE(f.Settle(e, e->CoverPoint->position()), 0.0);
    AiWeaponData* right = e->myVarientWeapon.get();
    AiWeaponData* left = e->myVarientWeapon_Left_For2HandedEnemyOnly.get();
    ASSERT_TRUE(right && left && right != left);
    // The first burst: rounds alternate between the hands, then it leaves for cover 2.
    ai_test::FireProbe fire(e);
    ASSERT_GE(f.m.world().StepUntil([&] { return fire.rounds() > 0; }, 600), 0);
    f.m.world().StepSeconds(0.6);
    const int r = ai_test::FireProbe::RoundsOf(right), l = ai_test::FireProbe::RoundsOf(left);
    EXPECT_LE(std::abs(r - l), 1);
    EXPECT_GE(r + l, 3);
    const Vector3 second = e->CoverPoint2HandedEnemy->position();
    float rolledAt = -1;
    ASSERT_GE(f.m.world().StepUntil(
                  [&] {
                      if (rolledAt < 0 && e->myNavAgent->speed == 3.0f)
                          rolledAt = Flat(e->transform()->position(), second);
                      return e->Is2HandedEnemyCover2 &&
                             Flat(e->transform()->position(), second) <= 0.2f;
                  },
                  1200),
              0);
    EXPECT_GT(rolledAt, 4.0f);
    EXPECT_LE(rolledAt, 4.5f) << "the roll starts 4.5 m out";
    EXPECT_FALSE(e->ChangingCover);
    // A burst of no rounds still counts and still sends it back to the first cover.
    right->WeaponRoundsFiredDelay_Min = right->WeaponRoundsFiredDelay_Max = 0;
    const int shown = fire.rounds();
    ASSERT_GE(f.m.world().StepUntil(
                  [&] {
                      return !e->Is2HandedEnemyCover2 &&
                             Flat(e->transform()->position(), e->CoverPoint->position()) <= 0.2f;
                  },
                  1200),
              0);
    EXPECT_EQ(fire.rounds(), shown);
}

// No alarm is raised here, so the soldier keeps to its two-point patrol and the pauses can be
// measured.
TEST(SoldierPatrol, WalksItsRouteAndWaitsThreeOrFourSecondsAtEachPoint) {
    Fight f;
    EnemyAi* e = f.cover;
    ASSERT_EQ(e->MovePoints.size(), 2u);
    std::vector<double> arrivals;
    std::vector<double> departures;
    bool moving = e->IsMoving;
    f.m.world().StepUntil(
        [&] {
            if (moving != e->IsMoving) {
                (e->IsMoving ? departures : arrivals).push_back(engine::Time::time);
                moving = e->IsMoving;
            }
            // Three departures enclose two full pauses, which is what the loop below compares.
            return departures.size() >= 3;
        },
        60 * 30);
    ASSERT_GE(departures.size(), 3u);
    ASSERT_GE(arrivals.size(), 2u);
    for (size_t i = 0; i + 1 < departures.size() && i < arrivals.size(); ++i) {
        // Departure 0 is the initial start, so the stop at arrival i ends with departure i + 1:
        // arriving at 5.0 and leaving at 8.4 is a pause of 3.4 s.
        const double pause = departures[i + 1] - arrivals[i];
        EXPECT_GE(pause, 3.0 - 0.02);
        EXPECT_LE(pause, 4.0 + 0.1);
    }
    EXPECT_FALSE(e->IsAlerted) << "a patrol alone raises nothing";
}

TEST(SoldierPatrol, WithOneMovePointItWalksThereAndStaysThroughItsWaits) {
    Fight f;
    // A soldier of its own, spawned where the patrolling one stands, with that one's farther
    // point as its only one.
    const Vector3 from = f.cover->transform()->position();
    const auto& points = f.cover->MovePoints;
    const size_t k = Flat(from, points[0]->position()) > Flat(from, points[1]->position()) ? 0 : 1;
    const Vector3 only = points[k]->position();
    ASSERT_GT(Flat(from, only), 1.0f);
    engine::GameObject* go =
        engine::Object::Instantiate(prefabs::Enemy(), from, engine::Quaternion::identity);
    auto* e = go->GetComponent<EnemyAi>();
    e->SetupAiData(5, nullptr, 0, 0, {points[k]}, nullptr, {}, 100, 10, false, nullptr);
    ASSERT_GE(f.Settle(e, only), 0.0) << "walks to its point";
    // Its waits come round again and again (3 to 5 s each) with nowhere else to go.
    float farthest = 0.0f;
    for (int i = 0; i < 60 * 15; ++i) {
        f.m.world().Step();
        farthest = std::max(farthest, Flat(e->transform()->position(), only));
    }
    EXPECT_EQ(e->MoveIndex, 0);
    EXPECT_FALSE(e->IsMoving);
    EXPECT_LT(farthest, 0.3f) << "and it stays at its point";
    EXPECT_FALSE(e->IsAlerted);
}

// A spot it cannot get within a metre of (off the ground's edge, far off the map) keeps the
// soldier suspicious as near as the walkable ground lets it get: it never looks down there, so
// it raises no alert of its own and does not go back to its patrol, yet the mission's alert
// still takes it to its cover to fight. (Distances are on the ground plane, so a spot straight
// above walkable ground counts as reached.)
TEST(SoldierSuspicion, ASpotItCannotReachRaisesNoAlertAndTheAlertStillTakesItToCover) {
    struct Case {
        const char* where;
        float x;  // across the fixture's ground, which spans x from -20 to 20
    };
    for (const Case& c :
         {Case{"five metres off the ground's edge", 25.0f}, Case{"far off the map", 400.0f}}) {
        SCOPED_TRACE(c.where);
        Fight f;
        EnemyAi* e = f.cover;
        ASSERT_TRUE(e->HasCover);
        Vector3 spot = e->transform()->position();
        spot.x = c.x;
        const float before = Flat(e->transform()->position(), spot);
        e->SetSuspicious(true, spot);
        f.m.world().StepSeconds(20.0);
        const Vector3 at = e->transform()->position();
        EXPECT_GT(Flat(at, spot), 1.0f) << "it never got there";
        if (c.x < 30.0f) {
            EXPECT_LT(Flat(at, spot), 6.0f) << "it ran to where the ground ends";
        } else {
            EXPECT_NEAR(Flat(at, spot), before, 0.2f) << "no way there at all: it stays put";
        }
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        EXPECT_TRUE(e->IsSuspicious);
        EXPECT_TRUE(e->DeployedBody->SupsiciousIcon->activeSelf());
        EXPECT_FALSE(e->IsAlerted);
        EXPECT_FALSE(f.m.game().EnemiesAlerted) << "no look down, so no alert of its own";
        EXPECT_FALSE(e->CanMove) << "the spot still holds it: no patrol";

        f.ahead->SetAlert(true);  // the mission's alert, from another soldier
        ASSERT_GE(f.Settle(e, e->CoverPoint->position(), 60 * 15), 0.0) << "runs to its cover";
        EXPECT_TRUE(e->IsAlerted);
        ai_test::FireProbe fire(e);
        f.m.world().StepUntil([&] { return !fire.bursts().empty(); }, 60 * 15);
        EXPECT_FALSE(fire.bursts().empty()) << "and fights from there";
    }
}

}  // namespace
