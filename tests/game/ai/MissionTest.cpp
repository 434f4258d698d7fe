/*
 * Plays whole missions through to a win and to a loss, with the test acting as the player once per
 * frame inside the StepUntil condition. For the win, it waits until the player stands ready at a
 * point and then shoots the agents belonging to that point, while the game moves the player
 * onward. For the loss, it keeps the weapon raised and lets the soldiers wear the player's health
 * down.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/FiringManager.h"
#include "tests/support/game/MissionHarness.h"

using engine::Vector3;
using testing_support::MissionHarness;

namespace {

// Turns the player's camera onto the agent's head and, when nothing stands in between, fires a
// pistol shot through the real shot resolution, as a player would.
bool ShootHead(AiScriptBase* ai) {
    FiringManager* fm = FiringManager::instance.get();
    engine::Transform* cam = fm->PlayerCamera->transform();
    // A guess at head height, replaced below by the real position when the body has a head hit
    // box.
    Vector3 head = ai->transform()->position() + Vector3(0, 1.6f, 0);
    for (const auto& box : ai->DeployedBody->myBodyPartsHitBoxs)
        if (box->IsHead) head = box->transform()->position();
    engine::RaycastHit sight;
    // The sight test uses the firing manager's own range and mask, so what blocks this ray is
    // judged by the same settings as the weapon's.
    if (!engine::Physics::Raycast(cam->position(), (head - cam->position()).normalized(), sight,
                                  fm->range, fm->mask))
        return false;
    const AiHitBox* seen = sight.collider ? sight.collider->GetComponent<AiHitBox>() : nullptr;
    // Something else is in the way, perhaps another agent. Leaving here keeps the camera where it
    // was, as it is turned only once the line is clear.
    if (seen == nullptr || seen->myAi.get() != ai) return false;
    cam->SetRotation(engine::Quaternion::LookRotation(head - cam->position()));
    fm->Fire(1000, 1000, WeaponType::Pistol);
    // True means that a shot was fired, not that the agent died.
    return true;
}

TEST(WholeMission, WonByShootingEverySoldierFromEachPoint) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StartPlay());
    ControllerManager& c = m.player();
    int shots = 0;
    const int frames = m.world().StepUntil(
        [&] {
            const GameplayState state = m.game().gameplayState;
            if (state == GameplayState::Won || state == GameplayState::Lose) return true;
            // MoveIndex 0 is excluded because MoveIndex - 1 names the point the player stands at:
            // 1 selects the agents with check id 0, while 0 would give -1.
            if (c.Moving || !c.CanShoot || c.MoveIndex == 0 ||
                c.IsInvoking("MoveToNextPoint_Delayed"))
                return false;
            for (AiType kind : {AiType::Enemy, AiType::Vip})
                for (AiScriptBase* ai : m.Agents(kind))
                    if (!ai->IsDead && ai->MovePointCheckId == c.MoveIndex - 1) {
                        if (ShootHead(ai)) {
                            ++shots;
                            // At most one shot per frame; returning false lets the world step on,
                            // so the next choice sees the result of this shot.
                            return false;
                        }
                    }
            return false;
        },
        60 * 120);
    ASSERT_GE(frames, 0);
    EXPECT_EQ(m.game().gameplayState, GameplayState::Won);
    EXPECT_EQ(m.game().TotalKills, m.game().TotalEnemies);
    EXPECT_LE(shots, 2 * m.game().TotalEnemies) << "a head shot each, give or take a miss";
}

TEST(WholeMission, LostByStandingAimedInTheOpenWithNoMedKits) {
    MissionHarness m({.mission = 3, .style = MissionStyleType::Boss, .medKits = 0});
    ASSERT_TRUE(m.StepUntilReady());
    ControllerManager& c = m.player();
    m.Agents(AiType::Enemy)[0]->SetAlert(true);
    const int frames = m.world().StepUntil(
        [&] {
            // Repeated in each frame of play, so the weapon comes back up whenever the game lowers
            // it and the player stays exposed.
            if (!c.WeaponDrawn && m.game().gameplayState == GameplayState::OnGoing) c.DrawWeapon();
            return m.game().gameplayState == GameplayState::Lose;
        },
        60 * 90);
    ASSERT_GE(frames, 0) << "the soldiers' bursts wear the aiming player down";
    EXPECT_LE(c.GetHealth(), 0.0f);
}

}  // namespace
