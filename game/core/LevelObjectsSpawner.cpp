/*
 * Turns a mission's spawn points into agents and a chest. SpwanEnemiesAndBoss stores the points it
 * is given, forgets the previous run's results, then handles enemies, VIPs, civilians and the boss
 * in that order, and ends with the chest and the agent count. Agents go through SpawnAgent, which
 * creates the copy with SpawnAt, checks its templates with AgentTemplateProblem and either returns
 * the agent or undoes the creation. Only a returned agent gets SetupAiData.
 */
#include "game/core/LevelObjectsSpawner.h"

#include <string>
#include <string_view>

#include "common/GameDataHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/BossAi.h"
#include "game/ai/CivilianAi.h"
#include "game/ai/EnemyAi.h"
#include "game/ai/VipAi.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDataHandler.h"
#include "game/player/MovePointsHolder.h"
#include "meta/ChestAndKeyManager.h"

void LevelObjectsSpawner::Awake() {
    // The first spawner to wake keeps the slot; one that wakes while it is set leaves it alone.
    if (instance == nullptr) instance = this;
}

// The point must not be null. A copy that could not be made is not recorded, and a new one goes to
// the end of Spawned, which SpawnAgent relies on when it takes a refused copy back.
engine::GameObject* LevelObjectsSpawner::SpawnAt(const engine::Prefab& prefab,
                                                 engine::Transform* point) {
    engine::GameObject* copy = Instantiate(prefab, point->position(), point->rotation());
    if (copy != nullptr) Spawned.emplace_back(copy);
    return copy;
}

namespace {
// The map and mission an error is about, as the level data names them.
std::string Where(engine::Transform* point) {
    std::string map = "the map";
    if (engine::Scene* scene = point->gameObject()->scene()) map = "map " + scene->name();
    // Stays "?" only when there is neither a handler nor a parent. The parent's name wins over the
    // handler's number: "LevelData_4" gives "4", while a parent called "Street" is quoted whole.
    std::string mission = "?";
    if (LevelDataHandler* handler = LevelDataHandler::instance.get())
        mission = std::to_string(handler->CurrentMissionNumber);
    // The map builder names each mission's level data "LevelData_<index>".
    if (engine::Transform* data = point->parent()) {
        const std::string& name = data->gameObject()->name;
        constexpr std::string_view prefix = "LevelData_";
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        mission = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
    }
    return map + ", mission " + mission + ", spawn point \"" + point->gameObject()->name + "\"";
}
}  // namespace

// Returns a checked agent, or null after logging the reason and raising Refused. The first problem
// found is the one reported, because each later check runs only while problem is still null. The
// holder may be null after a refusal, so callers read it only once they have an agent.
template <class TAi>
TAi* LevelObjectsSpawner::SpawnAgent(const engine::Prefab& prefab, engine::Transform* point,
                                     bool needsRoute, MovePointsHolder*& holder) {
    holder = point->GetComponent<MovePointsHolder>();
    const char* problem = nullptr;
    // These checks need no copy, so a missing template or route is refused before anything is
    // created.
    if (!prefab)
        problem = "no agent template is set";
    else if (holder == nullptr)
        problem = "the spawn point carries no route data";
    else if (needsRoute && holder->MovePoints.empty())
        problem = "its route is empty";
    engine::GameObject* copy = problem == nullptr ? SpawnAt(prefab, point) : nullptr;
    TAi* ai = copy != nullptr ? copy->GetComponent<TAi>() : nullptr;
    if (problem == nullptr && ai == nullptr) problem = "the template has no agent component";
    // Both pointers are set here: a null holder or a null agent has already filled in problem.
    if (problem == nullptr) problem = AgentTemplateProblem(*ai, holder->Is2HandedEnemy);
    if (problem == nullptr) return ai;
    engine::Debug::LogError("[Spawner] ", Where(point), ": agent refused: ", problem);
    if (copy != nullptr) {
        // The refused copy is the last entry, since SpawnAt has just appended it and the template
        // check adds nothing to the list.
        Spawned.pop_back();
        Destroy(copy);
    }
    ++Refused;
    return nullptr;
}

// The returned text is either a literal or a buffer that the next failure on the same thread
// overwrites, so a caller that keeps it must copy it.
const char* LevelObjectsSpawner::AgentTemplateProblem(const AiScriptBase& ai, bool twoHanded) {
    const bool armed =
        dynamic_cast<const EnemyAi*>(&ai) != nullptr || dynamic_cast<const BossAi*>(&ai) != nullptr;
    // The two-handed list counts only for an armed agent and only when it has entries; otherwise
    // the ordinary bodies are checked, still with twoHanded passed on to MissingPart.
    const std::vector<engine::Prefab>& bodies =
        twoHanded && armed && !ai.DoubleHandedVarients.empty() ? ai.DoubleHandedVarients
                                                               : ai.Varients;
    if (bodies.empty()) return "it has no body template";
    // One bad entry refuses the agent even if the other bodies are complete.
    for (const engine::Prefab& body : bodies) {
        if (!body) return "a body template is empty";
        // Built under a switched-off holder, so the probe never wakes, collides or shows.
        engine::GameObject* holder = engine::GameObject::Create("BodyTemplateCheck");
        holder->SetActive(false);
        engine::GameObject* probe = Instantiate(body, holder->transform());
        const AIBodyHelperScript* helper =
            probe != nullptr ? probe->GetComponent<AIBodyHelperScript>() : nullptr;
        const char* missing = helper == nullptr ? "a body" : helper->MissingPart(armed, twoHanded);
        // The probe hangs under the holder and goes with it, on the failing path too.
        Destroy(holder);
        if (missing != nullptr) {
            // Static, because the returned pointer has to outlive this call.
            static thread_local std::string reason;
            reason = std::string("its body template \"") + body.name() + "\" lacks " + missing;
            return reason.c_str();
        }
    }
    return nullptr;
}

// Each health pair comes as maximum then minimum, while Random::Range below takes the minimum
// first. All are plain ints, so the compiler would not notice a swap.
void LevelObjectsSpawner::SpwanEnemiesAndBoss(
    const std::vector<engine::Ref<engine::Transform>>& EnemiesSpwanPointsX,
    int EnemyVariantionSetToUse, int EnemyBodyVariantionSetToUse, int EnemyHealthMax,
    int EnemyHealthMin, engine::Transform* BossSpwanPointX, int BossPresetToUse,
    int BossBodyPresetToUse, int BossHealthMax, int BossHealthMin,
    const std::vector<engine::Ref<engine::Transform>>& VipSpwanPointsX, int VipVariantionSetToUse,
    int VipBodyVariantionSetToUse, int VipHealthMax, int VipHealthMin,
    const std::vector<engine::Ref<engine::Transform>>& CivilianSpwanPointsX,
    engine::Transform* ChestSpwanPointX) {
    EnemiesSpwanPoints = EnemiesSpwanPointsX;
    BossSpwanPoint = BossSpwanPointX;
    VipSpwanPoints = VipSpwanPointsX;
    CivilianSpwanPoints = CivilianSpwanPointsX;
    ChestSpwanPoint = ChestSpwanPointX;
    // Drops the references only; objects from an earlier spawn are not destroyed here.
    Spawned.clear();
    Refused = 0;
    engine::Transform* lookAt = LookAtPlayerPosForHealth.get();
    // Counts enemies and VIPs, not civilians or the boss. Five enemy points with one refused, one
    // VIP, two civilians and a boss give 5.
    int counted = 0;
    MovePointsHolder* h = nullptr;

    for (const auto& pointRef : EnemiesSpwanPoints) {
        engine::Transform* point = pointRef.get();
        if (point == nullptr) continue;
        // Enemies and the boss may have an empty route, hence false; VIPs and civilians are
        // refused without move points.
        auto* ai = SpawnAgent<EnemyAi>(EnemiesPrefab, point, false, h);
        if (ai == nullptr) continue;
        ++counted;
        const int health = engine::Random::Range(EnemyHealthMin, EnemyHealthMax);
        ai->SetupAiData(h->MovePointCheckId, lookAt, EnemyVariantionSetToUse,
                        EnemyBodyVariantionSetToUse, h->MovePoints, h->EnemyCoverPoint.get(),
                        h->EnemyMissFireParticalPoints, static_cast<float>(health),
                        h->EnemiesDamageToPlayer, h->Is2HandedEnemy,
                        h->EnemyCoverPoint2HandedEnemy.get());
    }

    for (const auto& pointRef : VipSpwanPoints) {
        engine::Transform* point = pointRef.get();
        if (point == nullptr) continue;
        auto* ai = SpawnAgent<VipAi>(VipPrefab, point, true, h);
        if (ai == nullptr) continue;
        ++counted;
        const int health = engine::Random::Range(VipHealthMin, VipHealthMax);
        ai->SetupAiData(h->MovePointCheckId, lookAt, VipVariantionSetToUse,
                        VipBodyVariantionSetToUse, h->MovePoints, h->EnemyCoverPoint.get(),
                        h->EnemyMissFireParticalPoints, static_cast<float>(health),
                        h->IsVipCiviOnSpwanWait);
    }

    for (const auto& pointRef : CivilianSpwanPoints) {
        engine::Transform* point = pointRef.get();
        if (point == nullptr) continue;
        auto* ai = SpawnAgent<CivilianAi>(CivilianPrefab, point, true, h);
        if (ai == nullptr) continue;
        ai->SetupAiData(h->MovePointCheckId, lookAt, h->MovePoints, h->EnemyCoverPoint.get(),
                        h->EnemyMissFireParticalPoints, h->IsVipCiviOnSpwanWait);
    }

    if (engine::Transform* point = BossSpwanPoint.get()) {
        auto* ai = SpawnAgent<BossAi>(BossPrefab, point, false, h);
        if (ai != nullptr) {
            const int health = engine::Random::Range(BossHealthMin, BossHealthMax);
            ai->SetupAiData(h->MovePointCheckId, lookAt, BossPresetToUse, BossBodyPresetToUse,
                            h->MovePoints, h->EnemyCoverPoint.get(), h->EnemyMissFireParticalPoints,
                            static_cast<float>(health), h->EnemiesDamageToPlayer,
                            h->Is2HandedEnemy);
        }
        if (GameManager::instance) GameManager::instance->BossSetup();
    }

    // The chest-and-key feature decides when chests appear; without it only a map played alone
    // for testing shows one.
    bool chestAllowed = LevelDataHandler::instance && LevelDataHandler::instance->IsTestingMode;
    // When the manager exists, its answer replaces the testing flag altogether. Without a data
    // store it is asked about level 0.
    if (ChestAndKeyManager* keys = ChestAndKeyManager::instance.get()) {
        GameDataHandler* store = GameDataHandler::instance.get();
        chestAllowed = keys->CanSpawnTarget(store ? store->GetCurrentLevel() : 0);
    }
    // The chest skips the agent checks but still lands in Spawned.
    if (chestAllowed && ChestSpwanPoint) SpawnAt(ChestPrefab, ChestSpwanPoint.get());

    // Only the agents actually in the level count towards the mission.
    if (GameManager::instance) GameManager::instance->SetupEnemiesCount(counted);
    // These are numbers of spawn points, so refused agents and null points are included.
    engine::Debug::LogVerbose("[Spawner] ", EnemiesSpwanPoints.size(), " soldiers, ",
                              VipSpwanPoints.size(), " VIPs, ", CivilianSpwanPoints.size(),
                              " civilians, boss: ", BossSpwanPoint ? "yes" : "no");
}

const engine::Prefab* LevelObjectsSpawner::GetAiWeapon(AIWeaponTypes type) const {
    // A negative value would turn into a huge unsigned one, so the single comparison below covers
    // both ends. The returned pointer looks into AiWeapons and is valid only until that vector
    // changes.
    const size_t i = static_cast<size_t>(type);
    return i < AiWeapons.size() ? &AiWeapons[i] : nullptr;
}
