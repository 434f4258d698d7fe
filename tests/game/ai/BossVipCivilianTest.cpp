/*
 * Steps missions in which bosses, VIPs and civilians move, fire, get alerted, suffer damage or
 * die, and checks the resulting positions, counters and game state. Each test brings a
 * MissionHarness to readiness or play, takes agents from it or instantiates extras that
 * SetupAiData configures, then triggers them and advances the world. Timed behaviour is bracketed
 * by two steps, one ending just before the expected moment and one just after. Firing is observed
 * through a FireProbe that has to be attached before the alert, or early bursts would go
 * uncounted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ai/BossAi.h"
#include "game/ai/CivilianAi.h"
#include "game/ai/EnemyAi.h"
#include "game/ai/VipAi.h"
#include "game/core/GameManager.h"
#include "game/core/LevelObjectsSpawner.h"
#include "game/player/ControllerManager.h"
#include "game/player/MovePointsHolder.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/game/ai/FireProbe.h"
#include "tests/support/game/MissionHarness.h"

using engine::Vector3;
using testing_support::MissionHarness;

namespace {

// Distance on the ground plane: y is dropped, so a height difference between an agent and its move
// point does not count. From (0, 0, 0) to (3, 7, 4) it gives 5.
float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(Boss, RunsOnAfterEachBurstReportingAKillAtThePlayersPointHalfASecondLater) {
    MissionHarness m({.mission = 3, .style = MissionStyleType::Boss});
    ASSERT_TRUE(m.StepUntilReady());
    auto* boss = static_cast<BossAi*>(m.Agents(AiType::Boss)[0]);
    ControllerManager& c = m.player();
    ASSERT_EQ(boss->MovePoints.size(), 3u);
    ai_test::FireProbe fire(boss);
    boss->SetAlert(true);
    // The first burst from position 0, then the run-on.
    ASSERT_GE(m.world().StepUntil([&] { return boss->MoveIndex == 1; }, 60 * 10), 0);
    EXPECT_EQ(fire.bursts().size(), 1u);
    // Read at the step where MoveIndex turned 1, so the waits below run from the departure: 0.45 s
    // falls short of the half second, and 0.55 s in total is past it.
    const int kills = c.EnemiesKilledOnThisPoint;
    m.world().StepSeconds(0.45);
    EXPECT_EQ(c.EnemiesKilledOnThisPoint, kills) << "not yet";
    m.world().StepSeconds(0.1);
    EXPECT_EQ(c.EnemiesKilledOnThisPoint, kills + 1) << "0.5 s after leaving";
    // Position 1 is met from player point 1: the boss waits there, firing at nobody.
    m.world().StepSeconds(12.0);
    EXPECT_EQ(boss->MoveIndex, 1);
    // Twelve seconds is more than twice the longest gap between bursts, 5.6 s, so a boss still
    // firing would have added to the count.
    EXPECT_EQ(fire.bursts().size(), 1u);
    EXPECT_LT(Flat(boss->transform()->position(), boss->MovePoints[1]->position()), 0.25f);
}

TEST(Boss, AtItsLastPositionItFiresAgainAndAgainAndNeverMoves) {
    MissionHarness m({.mission = 3, .style = MissionStyleType::Boss});
    ASSERT_TRUE(m.StepUntilReady());  // the player is at point 0
    const Vector3 spot(0, 0, 45);
    // A separate boss is used because the mission's own has three positions to run between; this
    // one gets a list with a single entry, which makes its first position also its last.
    engine::GameObject* go =
        engine::Object::Instantiate(prefabs::Boss(), spot, engine::Quaternion::identity);
    engine::GameObject* only = m.world().Create("OnlyPosition");
    only->transform()->SetPosition(spot);
    auto* boss = go->GetComponent<BossAi>();
    boss->SetupAiData(0, nullptr, 0, 0, {only->transform()}, nullptr, {}, 300, 20, false);
    ai_test::FireProbe fire(boss);
    boss->SetAlert(true);
    m.world().StepSeconds(20.0);
    const std::vector<double> bursts = fire.bursts();
    // Three bursts give the loop below at least two gaps to measure.
    ASSERT_GE(bursts.size(), 3u) << "one burst every 3.5 to 5.6 s";
    for (size_t i = 1; i < bursts.size(); ++i) {
        // The margins absorb frame stepping: at 60 frames a second 0.05 s is three frames and 0.1
        // s is six.
        EXPECT_GE(bursts[i] - bursts[i - 1], 3.5 - 0.05);
        EXPECT_LE(bursts[i] - bursts[i - 1], 5.6 + 0.1);
    }
    EXPECT_EQ(boss->MoveIndex, 0);
    EXPECT_LT(Flat(boss->transform()->position(), spot), 0.25f) << "it stays put";
}

TEST(Boss, ABossWithNoPositionsNeverFires) {
    MissionHarness m({.mission = 3, .style = MissionStyleType::Boss});
    ASSERT_TRUE(m.StepUntilReady());
    engine::GameObject* go = engine::Object::Instantiate(prefabs::Boss(), Vector3(0, 0, 45),
                                                         engine::Quaternion::identity);
    auto* boss = go->GetComponent<BossAi>();
    // Apart from the empty position list, these are the arguments of the single-position boss
    // above, so the silence can be put down to the missing positions.
    boss->SetupAiData(0, nullptr, 0, 0, {}, nullptr, {}, 300, 20, false);
    ai_test::FireProbe fire(boss);
    boss->SetAlert(true);
    m.world().StepSeconds(15.0);
    EXPECT_EQ(fire.rounds(), 0);
}

// The fixture's VIP holds at its second point (wait 2) of a long route.
struct VipMission {
    // The outer braces initialise the member, the inner ones the harness settings.
    MissionHarness m{{.mission = 0, .style = MissionStyleType::VIP}};
    VipAi* vip = nullptr;
    VipMission() {
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot
        // be used in a constructor.
        EXPECT_TRUE(m.StartPlay());
        vip = static_cast<VipAi*>(m.Agents(AiType::Vip)[0]);
    }
    // Another VIP on the same route with another wait value.
    VipAi* Extra(int wait) {
        engine::Transform* point = LevelObjectsSpawner::instance->VipSpwanPoints[0].get();
        auto* h = point->GetComponent<MovePointsHolder>();
        engine::GameObject* go =
            engine::Object::Instantiate(prefabs::Vip(), point->position(), point->rotation());
        auto* extra = go->GetComponent<VipAi>();
        // The extra VIP takes its check id and points from the holder on the spawn point, so the
        // last argument, the wait, is what a test varies.
        extra->SetupAiData(h->MovePointCheckId, nullptr, 0, 0, h->MovePoints, nullptr, {}, 80,
                           wait);
        return extra;
    }
};

TEST(Vip, WithWaitZeroItNeverMovesUntilAlarmed) {
    VipMission v;
    VipAi* still = v.Extra(0);
    // Taken before time advances, so even a short walk at the start would show up in the distance.
    const Vector3 at = still->transform()->position();
    v.m.world().StepSeconds(20.0);
    EXPECT_LT(Flat(still->transform()->position(), at), 0.01f);
    EXPECT_TRUE(still->myVarientAnimator->GetBool("Wait"));
    EXPECT_EQ(still->myVarientAnimator->GetLayerWeight(1), 1.0f);
    // Suspicion alone has to release the VIP; SetAlert is not called here.
    still->SetSuspicious(true, at);
    v.m.world().StepSeconds(1.0);
    EXPECT_FALSE(still->myVarientAnimator->GetBool("Wait"));
    EXPECT_GT(Flat(still->transform()->position(), at), 1.0f) << "alarmed: it runs";
}

TEST(Vip, WithWaitTwoItHoldsAtItsSecondPointThenRunsThroughToTheEndAndTheMissionIsLost) {
    VipMission v;
    VipAi* vip = v.vip;
    const Vector3 second = vip->MovePoints[1]->position();
    v.m.world().StepSeconds(15.0);
    EXPECT_EQ(vip->MoveIndex, 1);
    EXPECT_LT(Flat(vip->transform()->position(), second), 0.25f) << "holds at point 2";
    EXPECT_FALSE(vip->IsMoving);
    // Five more seconds tell an open-ended hold from a long pause that would run out by itself.
    v.m.world().StepSeconds(5.0);
    EXPECT_EQ(vip->MoveIndex, 1) << "until alarmed";
    vip->SetAlert(true);
    // Alarmed, it runs every remaining point without pausing.
    std::vector<int> passed;
    const int frames = v.m.world().StepUntil(
        [&] {
            // Stores an index only when it changes, so the list holds the route's progress rather
            // than one entry per frame. The empty check has to come first, because back() on an
            // empty vector is undefined.
            if (passed.empty() || passed.back() != vip->MoveIndex) passed.push_back(vip->MoveIndex);
            return v.m.game().gameplayState == GameplayState::Lose;
        },
        60 * 60);
    ASSERT_GE(frames, 0) << "reaching its last point loses the mission";
    // The index ends one past the last valid one, which marks the final point as reached and not
    // merely targeted.
    EXPECT_EQ(passed.back(), static_cast<int>(vip->MovePoints.size()));
    // The legs add up to 82.1 units. Divided by the run speed that is the time of an unbroken run,
    // and 3 s are allowed on top; at 5 units a second the limit would be 16.42 + 3 = 19.42 s.
    const double distance = 3.6 + 12.5 + 17.0 + 29.0 + 20.0;
    EXPECT_LT(frames / 60.0, distance / vip->Run_MoveSpeed + 3.0) << "no pauses on the run";
    EXPECT_FALSE(vip->IsDead);
}

TEST(Vip, KilledBeforeItsEndItCountsAsAKill) {
    VipMission v;
    v.vip->SetAlert(true);
    v.m.world().StepSeconds(5.0);
    const int kills = v.m.game().TotalKills;
    v.m.Kill(v.vip);
    // The long wait leaves time for a loss to appear if the dead VIP were still treated as running
    // for its end.
    v.m.world().StepSeconds(30.0);
    EXPECT_EQ(v.m.game().TotalKills, kills + 1);
    EXPECT_NE(v.m.game().gameplayState, GameplayState::Lose);
}

TEST(Civilian, LoopsItsPointsPausingThreeOrFourSecondsAndOneWithWaitZeroStands) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StartPlay());
    std::vector<CivilianAi*> all;
    for (AiScriptBase* ai : m.Agents(AiType::Civilian))
        all.push_back(static_cast<CivilianAi*>(ai));
    ASSERT_EQ(all.size(), 3u);
    CivilianAi* loop = nullptr;
    CivilianAi* stands = nullptr;
    // The two civilians are told apart by their data, not by their order in the list: three points
    // marks the one that loops, a wait of exactly zero the one that stands.
    for (CivilianAi* ai : all) {
        if (ai->MovePoints.size() == 3u) loop = ai;
        if (ai->IsCiviOnWait == 0.0f) stands = ai;
    }
    ASSERT_TRUE(loop && stands);
    const Vector3 at = stands->transform()->position();
    std::vector<double> arrivals, departures;
    std::vector<int> visited;  // the move point it stopped nearest to, each time it stopped
    // Works out the stop from the position alone, so the order of visits is checked against where
    // the civilian really is. On a tie the lower index wins.
    auto nearest = [loop] {
        int best = -1;
        float bestDistance = 1e9f;
        for (size_t i = 0; i < loop->MovePoints.size(); ++i) {
            const float d = Flat(loop->transform()->position(), loop->MovePoints[i]->position());
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        return best;
    };
    // Seeded with the current state so that the first entry recorded is a real change and not the
    // starting condition.
    bool moving = loop->IsMoving;
    m.world().StepUntil(
        [&] {
            if (moving != loop->IsMoving) {
                (loop->IsMoving ? departures : arrivals).push_back(engine::Time::time);
                if (!loop->IsMoving) visited.push_back(nearest());
                moving = loop->IsMoving;
            }
            return visited.size() >= 5;
        },
        60 * 60);
    ASSERT_GE(visited.size(), 5u);
    // Each point in turn, and back to the first after the last (watched from wherever it was).
    for (size_t i = 0; i + 1 < visited.size(); ++i)
        EXPECT_EQ(visited[i + 1], (visited[i] + 1) % 3) << "stop " << i;
    // The pairing relies on the civilian standing when the watch begins, so the first record is a
    // departure. The order is then departure 0, arrival 0, departure 1, and the first pause is
    // departures[1] - arrivals[0]. The last arrival has no later departure and is left out.
    for (size_t i = 0; i < arrivals.size() && i + 1 < departures.size(); ++i) {
        const double pause = departures[i + 1] - arrivals[i];
        EXPECT_GE(pause, 3.0 - 0.02);
        EXPECT_LE(pause, 4.0 + 0.1);
    }
    EXPECT_LT(Flat(stands->transform()->position(), at), 0.01f) << "wait 0: it stands";
    EXPECT_FALSE(m.game().EnemiesAlerted);
}

TEST(Civilian, ItsDeathAlertsEveryAgentAQuarterSecondLaterAndCountsNothing) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StartPlay());
    AiScriptBase* civilian = m.Agents(AiType::Civilian)[0];
    EXPECT_FALSE(civilian->CheckKillableDamge(1000, 1000, true)) << "never the kill camera's";
    const int kills = m.game().TotalKills;
    civilian->GetDamage(30, 30, false, false, PerkBulletType::None, true);
    ASSERT_TRUE(civilian->IsDead);
    // The checks at 0.2 s and 0.3 s after the death enclose the quarter second.
    m.world().StepSeconds(0.2);
    EXPECT_FALSE(m.game().EnemiesAlerted);
    m.world().StepSeconds(0.1);
    EXPECT_TRUE(m.game().EnemiesAlerted);
    // The game's flag is already up; one more step lets the agents take the alert over before they
    // are asked.
    m.world().Step();
    for (AiType kind : {AiType::Enemy, AiType::Vip, AiType::Civilian})
        for (AiScriptBase* ai : m.Agents(kind))
            if (!ai->IsDead) {
                EXPECT_TRUE(ai->IsAlerted);
            }
    EXPECT_EQ(m.game().TotalKills, kills);
}

}  // namespace
