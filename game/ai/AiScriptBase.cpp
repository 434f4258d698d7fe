/*
 * Builds an agent's body, health and sounds, then carries it through damage, status effects, alarm
 * and death. SetVarientToUse creates the body and ties its hit boxes to this agent; AiMoveSetup
 * stores the route and starts the behaviour coroutines. Hits arrive in GetDamage, which lowers
 * CurrentHealth and leads to KillAi or, on an ordinary enemy, to a fire, ice or lightning effect.
 * IsPerkEffectOn admits one effect at a time, while IsPerkEffectWait holds routines that await
 * PauseCheck. Once IsDead is set, further damage is refused and Update does nothing.
 */
#include "game/ai/AiScriptBase.h"

#include <cmath>
#include <string>

#include "common/YieldWaitSecondsScript.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/AiCoverPointData.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/AiIK.h"
#include "game/ai/AiWeaponData.h"
#include "game/core/AutoDisablerOrDestroyer.h"
#include "game/core/GameManager.h"
#include "game/core/ItemHudDisplayManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/FiringManager.h"

using Y = YieldWaitSecondsScript;

void AiScriptBase::Awake() {
    if (!myNavAgent) myNavAgent = GetComponent<engine::NavMeshAgent>();
}

// Creates the body as a child of this object and fills in what depends on it. The order matters:
// the animator is taken from the body before its parameters are set, and the weapons are read back
// only after SetBodyPreset has made them. Without a usable prefab the agent still gets its health,
// marker and sounds, but no body.
void AiScriptBase::SetVarientToUse(int VarientIndex, int BodyVarientIndex, float TotalHealth,
                                   engine::Transform* LookAtPlayerPosForHealthX, AiType AiTypeIs,
                                   HudUiTypes HudTypeX, float DamagePlayerX, bool Is2HandedEnemyX) {
    HasWeapon = true;
    AiIs = AiTypeIs;
    HudType = HudTypeX;
    DamagePlayer = DamagePlayerX;
    Is2HandedEnemy = Is2HandedEnemyX;
    LookAtPlayerPosForHealth = LookAtPlayerPosForHealthX;
    if (!myNavAgent) myNavAgent = GetComponent<engine::NavMeshAgent>();

    const engine::Prefab* chosen = nullptr;
    if (AiIs == AiType::Vip || AiIs == AiType::Civilian) HasWeapon = false;
    // Only an ordinary two-handed enemy draws from this list, and the requested index is ignored.
    // A two-handed boss, or an enemy when the list is empty, uses the common list below.
    if (AiIs == AiType::Enemy && Is2HandedEnemy && !DoubleHandedVarients.empty()) {
        VarientInUseIndex = engine::Random::Range(0, static_cast<int>(DoubleHandedVarients.size()));
        chosen = &DoubleHandedVarients[static_cast<size_t>(VarientInUseIndex)];
    } else if (!Varients.empty()) {
        const int count = static_cast<int>(Varients.size());
        // A negative index asks for a random body and is silent; one past the end is also replaced
        // by a random body but logged. With 4 bodies, 3 is kept, -1 draws quietly and 4 draws with
        // a warning.
        VarientInUseIndex = VarientIndex >= 0 && VarientIndex < count
                                ? VarientIndex
                                : engine::Random::Range(0, count);
        if (VarientIndex >= count)
            engine::Debug::LogWarning("[AI] ", gameObject()->name, ": body ", VarientIndex, " of ",
                                      count, " does not exist; a random one is used");
        chosen = &Varients[static_cast<size_t>(VarientInUseIndex)];
    }

    AIBodyHelperScript* body = nullptr;
    if (chosen != nullptr && *chosen) {
        engine::GameObject* copy = Instantiate(*chosen, transform());
        if (copy != nullptr) {
            copy->transform()->SetLocalPositionAndRotation(engine::Vector3::zero,
                                                           engine::Quaternion::identity);
            // Stays null when the prefab's root lacks the component, and the rest of the set-up
            // then treats the agent as having no body.
            body = copy->GetComponent<AIBodyHelperScript>();
        }
    }
    DeployedBody = body;
    myVarientAnimator = body != nullptr ? body->myAnimator.get() : nullptr;
    if ((AiIs == AiType::Enemy || AiIs == AiType::Boss) && Is2HandedEnemy)
        SetAnimFloat("weapon_type", 1.0f);
    if (body != nullptr) {
        body->SetBodyPreset(BodyVarientIndex, this, LookAtPlayerPosForHealthX, HasWeapon,
                            Is2HandedEnemy);
        if (HasWeapon) {
            myVarientWeapon =
                body->WeaponInHand ? body->WeaponInHand->GetComponent<AiWeaponData>() : nullptr;
            if (Is2HandedEnemy)
                myVarientWeapon_Left_For2HandedEnemyOnly =
                    body->WeaponInHand_Left_For2HandedEnemyOnly
                        ? body->WeaponInHand_Left_For2HandedEnemyOnly->GetComponent<AiWeaponData>()
                        : nullptr;
        }
    }
    MaxHealth = CurrentHealth = TotalHealth;
    // The bar is set only once both health values are known; as they are equal here, it shows
    // full.
    if (body != nullptr) body->SetHealth(CurrentHealth, MaxHealth);

    if (AiIs != AiType::Civilian) {
        // The marker follows the body's own anchor if there is one, otherwise the agent's root.
        // Update and KillAi test for the root case, because switching the root off would switch
        // off the agent.
        HudFollowPoint =
            body != nullptr && body->HudFollowPoint ? body->HudFollowPoint.get() : transform();
        if (ItemHudDisplayManager* hud = ItemHudDisplayManager::instance.get())
            hud->MakeNewHudUiElement(HudType, HudFollowPoint.get());
    }
    if (AiIs == AiType::Enemy) {
        waitForSecondsFireEffectLerpDelay = engine::WaitForSeconds(FireEffectLerpDelay);
        // A tenth of the ice time, because IceDamageRoutine waits ten times: a delay of 5 gives
        // ten waits of 0.5 seconds. The three waits are built for ordinary enemies alone, the one
        // kind on which GetDamage starts effects.
        waitForSecondsIceEffectLerpDelay = engine::WaitForSeconds(IceEffectLerpDelay / 10.0f);
        waitForSecondsLightingEffectLerpDelay = engine::WaitForSeconds(LightingEffectLerpDelay);
    }
    MakeSoundPools();
}

// Takes the current position as SpawnPos, so the agent must already stand where it belongs. The
// route, cover and flags are stored before the coroutines start, so none of them begins on
// half-filled state.
void AiScriptBase::AiMoveSetup(int MovePointCheckIdX,
                               const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                               engine::Transform* CoverPointX,
                               const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                               engine::Transform* CoverPoint2HandedEnemyX) {
    MovePointCheckId = MovePointCheckIdX;
    SpawnPos = transform()->position();
    CoverPoint = CoverPointX;
    CoverPoint2HandedEnemy = CoverPoint2HandedEnemyX;
    MovePoints = MovePointsX;
    MissFirePoints = MissFirePointsX;
    // Follows the first cover point alone; a second one for a two-handed enemy does not set it.
    HasCover = CoverPointX != nullptr;
    if (CoverPointX != nullptr)
        if (auto* data = CoverPointX->GetComponent<AiCoverPointData>()) {
            // A cover point without pose data leaves the pose fields as they were.
            CoverDirectionOnPoint = data->CoverDirectionOnPoint;
            CoverHeightOnPoint = data->CoverHeightOnPoint;
        }
    if (CoverPoint2HandedEnemyX != nullptr)
        if (auto* data = CoverPoint2HandedEnemyX->GetComponent<AiCoverPointData>()) {
            CoverDirectionOnPoint_2HandedEnemy = data->CoverDirectionOnPoint;
            CoverHeightOnPoint_2HandedEnemy = data->CoverHeightOnPoint;
        }
    CanMove = true;
    MoveIndex = 0;
    setUp_ = true;
    engine::Debug::LogVerbose("[AI] ", gameObject()->name, " set up: health ", CurrentHealth,
                              ", attacks from point ", MovePointCheckId, ", ", MovePoints.size(),
                              " move points", HasCover ? ", in cover" : "");
    StartCoroutine(MoveOnPoints());
    StartCoroutine(AlertSystem());
    StartCoroutine(SuspiciousSystem());
}

// Tells the outcome of a shot without dealing it. With 40 health, 30 body damage and 50 head
// damage, a body shot does not kill but a head shot does. The head figure is ignored for a boss,
// as in GetDamage, and a civilian is never reported as killable even though GetDamage can kill
// one.
bool AiScriptBase::CheckKillableDamge(float Damage, float HeadShotDamage, bool IsHead) const {
    if (IsDead || AiIs == AiType::Civilian) return false;
    if (AiIs == AiType::Boss) return CurrentHealth <= Damage;
    return CurrentHealth <= Damage || (IsHead && CurrentHealth <= HeadShotDamage);
}

bool AiScriptBase::GetDamage(float DamageTaken, float HeadShotDamageTaken, bool IsHead,
                             bool IsExplosiveShot, PerkBulletType BulletPerkInUse,
                             bool CanHideBody) {
    if (IsDead) return false;
    // Whatever hit it, the agent knows a moment later, if it still lives then; so a one-shot
    // kill alone raises no mission-wide alert (a dead civilian still does).
    Invoke("SetAlertTrue", 0.25f, &AiScriptBase::SetAlertTrue);
    // No flinch while an effect runs. The ticks of fire and lightning come through this method
    // too, and would otherwise restart the hit animation each time.
    if ((AiIs == AiType::Enemy || AiIs == AiType::Boss) && !IsPerkEffectOn)
        SetAnimTrigger("get_hit");
    if (AiIs != AiType::Civilian)
        if (GameManager* gm = GameManager::instance.get()) gm->AiIsHit();
    float taken = DamageTaken;
    // A boss takes the plain damage even from a blast or a head shot. For the others a blast is
    // tested first, so it decides the amount even when the box hit is a head.
    if (AiIs != AiType::Boss) {
        if (IsExplosiveShot)
            taken = static_cast<float>(static_cast<int>(CurrentHealth));
        else if (IsHead)
            taken = HeadShotDamageTaken;
    }
    CurrentHealth -= taken;
    if (AIBodyHelperScript* body = DeployedBody.get()) body->SetHealth(CurrentHealth, MaxHealth);
    if (CurrentHealth <= 0.0f) {
        // Clamped so that readers of CurrentHealth never see a dead agent below zero.
        CurrentHealth = 0.0f;
        UseDeathSound();
        KillAi(IsHead, IsExplosiveShot, CanHideBody);
        return true;
    }
    // Stops here for the effects' own ticks and for shots that land during an effect: they cost
    // health but start nothing new. This keeps two effects from saving and restoring the same
    // speeds over each other.
    if (AiIs != AiType::Enemy || IsPerkEffectOn) return true;
    switch (BulletPerkInUse) {
        case PerkBulletType::None:
            UseHurtSound();
            break;
        case PerkBulletType::Fire:
            // The effect is scaled from the damage really applied, so a perk bullet to the head
            // burns harder than one to the body.
            FireDamage(taken, CanHideBody);
            break;
        case PerkBulletType::Ice:
            IceDamage_Start();
            break;
        case PerkBulletType::Lighting:
            LightingDamage(taken, CanHideBody);
            break;
    }
    return true;
}

// The flag is set before anything else, so a second call cannot report the same kill twice.
void AiScriptBase::KillAi(bool IsHead, bool IsExplosiveShot, bool CanHideBody) {
    if (IsDead) return;
    IsDead = true;
    engine::Debug::LogVerbose("[AI] ", gameObject()->name, " died", IsHead ? " (head shot)" : "",
                              IsExplosiveShot ? " (blast)" : "");
    // The marker anchor leaves the body for the root, switched off: the marker stays as long
    // as the agent (and goes with it) but no longer points at a body that is out of the fight.
    if (engine::Transform* anchor = HudFollowPoint.get()) {
        if (anchor != transform()) {
            anchor->SetParent(transform(), true);
            anchor->gameObject()->SetActive(false);
        }
    }
    // The body reports the kill itself on its way down, so the direct report is only for an agent
    // without one. Calling both would count the kill twice.
    if (AIBodyHelperScript* body = DeployedBody.get())
        body->DisableBody(IsHead, IsExplosiveShot, AiIs, CanHideBody);
    else
        AIBodyHelperScript::ReportKill(IsHead, IsExplosiveShot, AiIs);
    if (FiringManager* f = FiringManager::instance.get())
        f->SuspiciosMaker(transform()->position());
    // Only ordinary enemies carry perk effects. Three seconds is shorter than the five after which
    // a body may be hidden, so the effects go out first.
    if (AiIs == AiType::Enemy)
        Invoke("KillPerkPariclesWithDelay", 3.0f, &AiScriptBase::KillPerkPariclesWithDelay);
    // A disabled agent is also the sign by which the effect routines know not to restore movement,
    // and by which SetNavDestination knows to do nothing.
    if (engine::NavMeshAgent* agent = myNavAgent.get()) agent->SetEnabled(false);
    CanMove = false;
}

// Raises or clears the alarm for this agent. Raising it again while alerted does nothing, which
// stops Update from repeating the mission-wide call every frame.
void AiScriptBase::SetAlert(bool Value) {
    if (Value && IsAlerted) return;
    if (!Value) {
        IsAlerted = false;
        return;
    }
    // A dead agent raises no alarm unless it is a civilian. A dead civilian goes on to alert the
    // others, but its own flag stays off.
    if (IsDead && AiIs != AiType::Civilian) {
        IsAlerted = false;
        return;
    }
    if (GameManager* gm = GameManager::instance.get()) gm->AlertAll();
    if (!IsDead) {
        IsAlerted = true;
        engine::Debug::LogVerbose("[AI] ", gameObject()->name, " alerted");
    }
}

// The first spot wins: a new one is ignored until the suspicion is cleared. Clearing also resets
// the position, and a dead agent can only be cleared.
void AiScriptBase::SetSuspicious(bool Value, const engine::Vector3& SuspiciousPosX) {
    if (Value && IsSuspicious) return;
    if (!Value || IsDead) {
        IsSuspicious = false;
        SuspiciousPos = engine::Vector3::zero;
        return;
    }
    IsSuspicious = true;
    SuspiciousPos = SuspiciousPosX;
    engine::Debug::LogVerbose("[AI] ", gameObject()->name, " suspicious of a spot");
}

void AiScriptBase::Update() {
    if (IsDead) return;
    GameManager* gm = GameManager::instance.get();
    // Once one agent raises the alarm, every living agent of the mission follows.
    if (!IsAlerted && gm != nullptr && gm->EnemiesAlerted) SetAlert(true);
    // The marker shows only while the player is available at this agent's check point. The root is
    // left out because hiding it would switch off the whole agent. The state is compared first to
    // avoid setting it again each frame.
    if (engine::Transform* anchor = HudFollowPoint.get();
        anchor != nullptr && anchor != transform()) {
        const ControllerManager* c = ControllerManager::instance.get();
        const bool show = c != nullptr && c->PlayerAvaiable(MovePointCheckId);
        if (anchor->gameObject()->activeSelf() != show) anchor->gameObject()->SetActive(show);
    }
}

// ---------------------------------------------------------------- sounds

void AiScriptBase::MakeSoundPools() {
    // Prepares switched-off sound objects that are later activated instead of created during a
    // fight: one for each hurt clip and a single one for death. Without the source prefab both
    // lists stay empty and the agent is silent.
    HurtSoundsList.clear();
    DeathSoundsList.clear();
    IndexOfPoolHurt = 0;
    if (!AudioSourcePrefab) return;
    auto make = [this](const std::string& name, const engine::AudioClipPtr& clip, float volume) {
        engine::GameObject* go = Instantiate(AudioSourcePrefab, transform());
        if (go == nullptr) return go;
        go->name = name;
        if (auto* source = go->GetComponent<engine::AudioSource>()) {
            source->clip = clip;
            source->volume = volume;
        }
        if (auto* off = go->GetComponent<AutoDisablerOrDestroyer>()) {
            // The object must survive being used, since the pool activates it again. Its delay is
            // the clip's length, or 0.1 when there is no clip.
            off->IsToDestroy = false;
            off->DelayToCheck = clip ? clip->length : 0.1f;
        }
        go->SetActive(false);
        return go;
    };
    for (size_t i = 0; i < HurtSounds.size(); ++i)
        if (engine::GameObject* go = make("Enemy Hurt Sound (" + std::to_string(i) + ")",
                                          HurtSounds[i], HurtSoundsVolume))
            HurtSoundsList.emplace_back(go);
    engine::AudioClipPtr death;
    // The death clip is drawn once at set-up, so agents of the same kind can differ while each
    // keeps its own.
    if (!DeathSounds.empty())
        death = DeathSounds[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(DeathSounds.size())))];
    if (engine::GameObject* go = make("Enemy Death Sound", death, DeathSoundsVolume))
        DeathSoundsList.emplace_back(go);
}

void AiScriptBase::UseHurtSound() {
    if (HurtSoundsList.empty()) return;
    // Hurt sounds are taken in turn, not at random: three clips play as 0, 1, 2, 0. The check
    // guards the index in case the list has become shorter since the last use.
    if (IndexOfPoolHurt >= static_cast<int>(HurtSoundsList.size())) IndexOfPoolHurt = 0;
    if (engine::GameObject* go = HurtSoundsList[static_cast<size_t>(IndexOfPoolHurt)].get())
        go->SetActive(true);
    IndexOfPoolHurt = (IndexOfPoolHurt + 1) % static_cast<int>(HurtSoundsList.size());
}

void AiScriptBase::UseDeathSound() {
    if (!DeathSoundsList.empty())
        if (engine::GameObject* go = DeathSoundsList[0].get()) go->SetActive(true);
}

// ---------------------------------------------------------------- perk effects

namespace {
// Moves the effect onto the spine with no offset, so it follows the body. Without a spine it is
// shown where it already is.
void ShowOnSpine(engine::Transform* effect, engine::Transform* spine) {
    if (effect == nullptr) return;
    if (spine != nullptr) {
        effect->SetParent(spine, false);
        effect->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
    }
    effect->gameObject()->SetActive(true);
}
}  // namespace

// Nothing in the fire effect clears IsPerkEffectOn, so a burning agent takes no other effect for
// the rest of its life. IsPerkEffectWait stays off, which lets it keep moving and fighting.
void AiScriptBase::FireDamage(float damage, bool CanHideBody) {
    IsPerkEffectOn = true;
    IsPerkEffectWait = false;
    AIBodyHelperScript* body = DeployedBody.get();
    ShowOnSpine(FireEffectSpawn.get(), body ? body->SpineForPerkEffect.get() : nullptr);
    StartCoroutine(FireDamageRoutine(damage, CanHideBody));
}

engine::Coroutine AiScriptBase::FireDamageRoutine(float damage, bool CanHideBody) {
    co_await engine::nextFrame;
    // A quarter of the hit, rounded down: a hit of 50 burns 12 per tick.
    const float tick = std::trunc(0.25f * damage);
    // Fire never goes out on its own: the agent burns, still fighting, until it dies.
    while (!IsDead) {
        // Passed as a plain body hit with no perk, so a tick cannot start another effect. The tick
        // that kills sets IsDead, and the loop ends after one more wait.
        GetDamage(tick, 0.0f, false, false, PerkBulletType::None, CanHideBody);
        co_await waitForSecondsFireEffectLerpDelay;
    }
}

// Freezes the agent: routines that await PauseCheck are held, the animation is slowed almost to a
// stop and navigation is halted. The present speed is saved before it is zeroed, so that
// IceDamageRoutine can give it back.
void AiScriptBase::IceDamage_Start() {
    IsPerkEffectOn = IsPerkEffectWait = true;
    AIBodyHelperScript* body = DeployedBody.get();
    if (engine::Transform* ice = IceEffectSpawn.get()) {
        engine::Transform* rest = IceEffectSpawnParent.get();
        if (rest != nullptr) ice->SetParent(rest, false);
        ice->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
        ice->gameObject()->SetActive(false);
        // The height is read while the ice sits at its rest place, then combined with the spine's
        // ground position. With rest height 0.1 and the spine at (3, 1.2, 5), the ice stands at
        // (3, 0.1, 5).
        const float restHeight = ice->position().y;
        // Detached so that the ice stays in place in the world and does not move with the agent.
        ice->SetParent(nullptr, true);
        engine::Vector3 at = ice->position();
        if (body != nullptr && body->SpineForPerkEffect) {
            const engine::Vector3 spine = body->SpineForPerkEffect->position();
            at = engine::Vector3(spine.x, restHeight, spine.z);
        }
        ice->SetPosition(at);
        ice->gameObject()->SetActive(true);
    }
    SetAnimSpeed(0.0001f);
    if (engine::NavMeshAgent* agent = myNavAgent.get()) {
        IceEffectNavSpeed_Normal = agent->speed;
        agent->speed = 0.0f;
        agent->isStopped = true;
    }
    StartCoroutine(IceDamageRoutine());
}

engine::Coroutine AiScriptBase::IceDamageRoutine() {
    // The freeze is cut into ten short waits so that a death during it is noticed within a tenth
    // of the time, and the ice breaks with its kill animation.
    for (int i = 0; i < 10 && !IsDead; ++i)
        co_await waitForSecondsIceEffectLerpDelay;
    if (engine::Animator* anim = IceEffectAnim.get())
        anim->SetTrigger(IsDead ? "BreakIce_Kill" : "BreakIce");
    // A dead agent has its navigation disabled, so neither its movement nor its animation is
    // started again.
    if (engine::NavMeshAgent* agent = myNavAgent.get(); agent != nullptr && agent->enabled()) {
        agent->isStopped = false;
        agent->speed = IceEffectNavSpeed_Normal;
        SetAnimSpeed(1.0f);
    }
    IsPerkEffectOn = IsPerkEffectWait = false;
}

// Stuns the agent where it stands: its destination becomes its own position, so it has no old path
// to resume when the stun ends. Like ice, it saves the speed before zeroing it and holds the
// routines that await PauseCheck.
void AiScriptBase::LightingDamage(float damage, bool CanHideBody) {
    IsPerkEffectOn = IsPerkEffectWait = true;
    AIBodyHelperScript* body = DeployedBody.get();
    ShowOnSpine(LightingEffectSpawn.get(), body ? body->SpineForPerkEffect.get() : nullptr);
    SetAnimBool("Electric", true);
    SetAnimTrigger("ElectricStart");
    SetAnimFloat("speed", 0.0f);
    if (engine::NavMeshAgent* agent = myNavAgent.get()) {
        if (agent->enabled()) agent->SetDestination(transform()->position());
        LightingEffectNavSpeed_Normal = agent->speed;
        agent->speed = 0.0f;
        agent->isStopped = true;
    }
    StartCoroutine(LightingDamageRoutine(damage, CanHideBody));
}

engine::Coroutine AiScriptBase::LightingDamageRoutine(float damage, bool CanHideBody) {
    AIBodyHelperScript* body = DeployedBody.get();
    AiIK* ik = body != nullptr ? body->IkScript.get() : nullptr;
    // The state is remembered so that a hand that was already free before the shock is not pulled
    // to the gun afterwards.
    const bool ikWasActive = ik != nullptr && ik->IsActive;
    if (ik != nullptr) ik->IsActive = false;
    co_await engine::nextFrame;
    // A twentieth of the hit, rounded down, dealt up to four times: a hit of 50 gives 2 per tick
    // and 8 in all. The stun lasts as long as the four waits, or less if the agent dies.
    const float tick = std::trunc(damage / 20.0f);
    for (int count = 4; !IsDead && count > 0; --count) {
        GetDamage(tick, 0.0f, false, false, PerkBulletType::None, CanHideBody);
        co_await waitForSecondsLightingEffectLerpDelay;
    }
    if (LightingEffectSpawn) LightingEffectSpawn->gameObject()->SetActive(false);
    SetAnimBool("Electric", false);
    // Clears a start trigger the animator may not have used yet, which would otherwise replay the
    // shock later.
    if (engine::Animator* a = myVarientAnimator.get()) a->ResetTrigger("ElectricStart");
    if (engine::NavMeshAgent* agent = myNavAgent.get(); agent != nullptr && agent->enabled()) {
        agent->isStopped = false;
        agent->speed = LightingEffectNavSpeed_Normal;
    }
    IsPerkEffectOn = IsPerkEffectWait = false;
    // The body is looked up again because it may have been destroyed during the waits above.
    if (body = DeployedBody.get(); body != nullptr)
        if (AiIK* again = body->IkScript.get()) again->IsActive = ikWasActive;
}

void AiScriptBase::KillPerkPariclesWithDelay() {
    for (const auto& effect : {FireEffectSpawn, IceEffectSpawn, LightingEffectSpawn})
        if (engine::Transform* t = effect.get()) t->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- shared routine helpers

engine::Coroutine AiScriptBase::PauseCheck() {
    // Awaited by a routine that must stand still during ice or lightning. It checks again after
    // each wait and returns at once when no such effect is on.
    while (IsPerkEffectWait)
        co_await Y::waitForSeconds0;
}

engine::Coroutine AiScriptBase::OneFrameRoutine() {
    co_await engine::nextFrame;
}

// This and the helpers after it do nothing when the body or component they need is absent, so
// callers need not check for an agent without a body.
void AiScriptBase::SetAnimFloat(const char* name, float value) {
    if (engine::Animator* a = myVarientAnimator.get()) a->SetFloat(name, value);
}
void AiScriptBase::SetAnimBool(const char* name, bool value) {
    if (engine::Animator* a = myVarientAnimator.get()) a->SetBool(name, value);
}
void AiScriptBase::SetAnimTrigger(const char* name) {
    if (engine::Animator* a = myVarientAnimator.get()) a->SetTrigger(name);
}
void AiScriptBase::SetAnimSpeed(float value) {
    if (engine::Animator* a = myVarientAnimator.get()) a->speed = value;
}
void AiScriptBase::SetIkActive(bool value) {
    if (AIBodyHelperScript* body = DeployedBody.get())
        if (AiIK* ik = body->IkScript.get()) ik->IsActive = value;
}
void AiScriptBase::ShowSuspiciousIcon(bool value) {
    if (AIBodyHelperScript* body = DeployedBody.get())
        if (engine::GameObject* icon = body->SupsiciousIcon.get()) icon->SetActive(value);
}
// A speed set during ice or lightning does not last, as the end of the effect writes back the one
// saved at its start.
void AiScriptBase::SetNavSpeed(float value) {
    if (engine::NavMeshAgent* agent = myNavAgent.get()) agent->speed = value;
}
void AiScriptBase::SetNavDestination(const engine::Vector3& target) {
    if (engine::NavMeshAgent* agent = myNavAgent.get(); agent != nullptr && agent->enabled())
        agent->SetDestination(target);
}

float AiScriptBase::DistanceTo(const engine::Vector3& target) const {
    // Measured on the ground plane: the agent stands on the mesh surface, which the voxel
    // grid places up to a cell above or below the authored point.
    const engine::Vector3 p = transform()->position();
    // Height is left out: from (0, 1, 0) to (3, 0, 4) the distance is 5, not the slightly longer
    // slanted line.
    const float dx = p.x - target.x;
    const float dz = p.z - target.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Falls back to the spawn position for an index outside the route or a point that no longer
// exists, so an agent without move points stays around where it started.
engine::Vector3 AiScriptBase::MovePointPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(MovePoints.size())) return SpawnPos;
    const engine::Transform* t = MovePoints[static_cast<size_t>(index)].get();
    return t != nullptr ? t->position() : SpawnPos;
}

// Stores the distance as well as returning it, so the field is only as fresh as the last call.
float AiScriptBase::MeasureDistanceToMovePoint() {
    DistanceFromCurrentMovePoint = DistanceTo(MovePointPosition(MoveIndex));
    return DistanceFromCurrentMovePoint;
}

// Null when the chosen cover is unset, so callers must check before using it.
engine::Transform* AiScriptBase::CurrentCover() const {
    return Is2HandedEnemyCover2 ? CoverPoint2HandedEnemy.get() : CoverPoint.get();
}
