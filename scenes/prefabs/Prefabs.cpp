#include "scenes/prefabs/Prefabs.h"

#include <string>

#include "common/WeaponDataScriptable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/BossAi.h"
#include "game/ai/CivilianAi.h"
#include "game/ai/EnemyAi.h"
#include "game/ai/VipAi.h"
#include "game/core/AutoDisablerOrDestroyer.h"
#include "game/player/WeaponData.h"
#include "scenes/Layers.h"

using engine::GameObject;
using engine::Vector3;

namespace prefabs {

namespace {

engine::MeshRenderer* Shape(GameObject* go, engine::PrimitiveType type, Vector3 size,
                            engine::Color color, Vector3 center = Vector3::zero) {
    auto* r = go->AddComponent<engine::MeshRenderer>(type);
    r->size = size;
    r->center = center;
    r->material.color = color;
    return r;
}

struct AgentLook {
    engine::Color body;
    engine::Color head;
    float height;
};

// The placeholder bodies: a capsule with a head. The hit boxes carry the shot to the agent.
template <class TAi>
GameObject* BuildAgent(const char* name, const AgentLook& look) {
    GameObject* root = GameObject::Create(name);
    root->layer = layers::Enemy;
    root->AddComponent<TAi>();
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.35f;
    agent->height = look.height;
    agent->speed = 2.0f;
    agent->stoppingDistance = 0.1f;
    // The routines that move agents come with their AI; until then they hold their post.
    agent->SetEnabled(false);
    if (auto* animator = root->AddComponent<engine::Animator>())
        animator->SetRuntimeAnimatorController(engine::AnimatorController::Find("Agent"));

    GameObject* body = GameObject::Create("Body", root->transform());
    body->layer = layers::Enemy;
    const float bodyHeight = look.height * 0.82f;
    Shape(body, engine::PrimitiveType::Capsule, Vector3(0.6f, bodyHeight, 0.6f), look.body,
          Vector3(0, bodyHeight * 0.5f, 0));
    auto* bodyCollider = body->AddComponent<engine::CapsuleCollider>();
    bodyCollider->SetRadius(0.3f);
    bodyCollider->SetHeight(bodyHeight);
    bodyCollider->SetCenter(Vector3(0, bodyHeight * 0.5f, 0));
    body->AddComponent<AiHitBox>()->IsHead = false;

    GameObject* head = GameObject::Create("Head", root->transform());
    head->layer = layers::Enemy;
    const float headRadius = look.height * 0.09f;
    head->transform()->SetLocalPosition(Vector3(0, look.height - headRadius, 0));
    Shape(head, engine::PrimitiveType::Sphere, Vector3::one * (headRadius * 2.0f), look.head);
    head->AddComponent<engine::SphereCollider>()->SetRadius(headRadius);
    head->AddComponent<AiHitBox>()->IsHead = true;
    return root;
}

}  // namespace

engine::Prefab Enemy() {
    return engine::Prefab("Enemy", [] {
        return BuildAgent<EnemyAi>(
            "Enemy", {engine::Color(0.42f, 0.24f, 0.2f), engine::Color(0.85f, 0.7f, 0.55f), 1.8f});
    });
}

engine::Prefab Boss() {
    return engine::Prefab("Boss", [] {
        return BuildAgent<BossAi>(
            "Boss", {engine::Color(0.15f, 0.15f, 0.18f), engine::Color(0.8f, 0.62f, 0.5f), 2.1f});
    });
}

engine::Prefab Vip() {
    return engine::Prefab("Vip", [] {
        return BuildAgent<VipAi>(
            "Vip", {engine::Color(0.85f, 0.72f, 0.2f), engine::Color(0.85f, 0.7f, 0.55f), 1.8f});
    });
}

engine::Prefab Civilian() {
    return engine::Prefab("Civilian", [] {
        return BuildAgent<CivilianAi>("Civilian", {engine::Color(0.3f, 0.55f, 0.8f),
                                                   engine::Color(0.85f, 0.7f, 0.55f), 1.75f});
    });
}

engine::Prefab Chest() {
    return engine::Prefab("Chest", [] {
        GameObject* chest = GameObject::Create("Chest");
        chest->layer = layers::Chest;
        Shape(chest, engine::PrimitiveType::Cube, Vector3(1.0f, 0.7f, 0.7f),
              engine::Color(0.55f, 0.36f, 0.12f));
        chest->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.0f, 0.7f, 0.7f));
        return chest;
    });
}

engine::Prefab Barrel() {
    return engine::Prefab("Barrel", [] {
        GameObject* barrel = GameObject::Create("Barrel");
        barrel->layer = layers::Barrel;
        Shape(barrel, engine::PrimitiveType::Cylinder, Vector3(0.8f, 1.2f, 0.8f),
              engine::Color(0.75f, 0.1f, 0.08f));
        barrel->AddComponent<engine::CapsuleCollider>()->SetRadius(0.4f);
        return barrel;
    });
}

engine::Prefab AudioSourcePlayer() {
    return engine::Prefab("AudioSourcePrefab", [] {
        GameObject* go = GameObject::Create("AudioSourcePrefab");
        auto* source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = true;
        go->AddComponent<AutoDisablerOrDestroyer>()->IsToDestroy = false;
        return go;
    });
}

engine::Prefab Weapon(std::shared_ptr<WeaponDataScriptable> record) {
    const std::string name = record ? record->WeaponName : std::string("Weapon");
    return engine::Prefab(name, [record, name] {
        GameObject* go = GameObject::Create(name);
        go->layer = layers::Player;
        const bool sniper = record && record->WeaponTypeIs == WeaponType::Sniper;
        const Vector3 size = sniper ? Vector3(0.08f, 0.12f, 1.1f) : Vector3(0.06f, 0.14f, 0.28f);
        Shape(go, engine::PrimitiveType::Cube, size, engine::Color(0.12f, 0.12f, 0.13f),
              Vector3(0, 0, size.z * 0.4f));
        auto* weapon = go->AddComponent<WeaponData>();
        weapon->myInfo = record;
        weapon->AudioSourcePrefab = AudioSourcePlayer();
        auto clip = [](const char* n) { return engine::AudioClip::Find(n); };
        weapon->WeaponFireSounds = {clip(sniper ? "SniperShot" : "PistolShot")};
        weapon->WeaponReloadSounds = {clip(sniper ? "SniperReload" : "PistolReload")};
        weapon->WeaponOpenSounds = {clip("WeaponSwitch")};
        GameObject* flash = GameObject::Create("MuzzleFlash", go->transform());
        flash->transform()->SetLocalPosition(Vector3(0, 0.02f, size.z * 0.95f));
        Shape(flash, engine::PrimitiveType::Sphere, Vector3::one * 0.12f,
              engine::Color(1.0f, 0.85f, 0.3f));
        flash->AddComponent<AutoDisablerOrDestroyer>()->DelayToCheck = 0.06f;
        flash->SetActive(false);
        weapon->MuzzleFlashObject = flash;
        return go;
    });
}

}  // namespace prefabs
