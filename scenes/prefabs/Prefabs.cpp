#include "scenes/prefabs/Prefabs.h"

#include <cmath>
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
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/BossAi.h"
#include "game/ai/CivilianAi.h"
#include "game/ai/EnemyAi.h"
#include "game/ai/VipAi.h"
#include "game/core/AutoDisablerOrDestroyer.h"
#include "game/core/DamageTextToShow.h"
#include "game/core/HudUiScript.h"
#include "game/player/ChestScript.h"
#include "game/player/ExplosiveScript.h"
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

    // The HUD marker follows a point just above the head.
    GameObject* marker = GameObject::Create("HudFollowPoint", root->transform());
    marker->transform()->SetLocalPosition(Vector3(0, look.height + 0.35f, 0));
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
        auto* script = chest->AddComponent<ChestScript>();
        auto* box = chest->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(1.0f, 0.7f, 0.7f));
        box->SetCenter(Vector3(0, 0.35f, 0));
        script->TargetCollider = box;
        GameObject* closed = GameObject::Create("Closed", chest->transform());
        Shape(closed, engine::PrimitiveType::Cube, Vector3(1.0f, 0.7f, 0.7f),
              engine::Color(0.55f, 0.36f, 0.12f), Vector3(0, 0.35f, 0));
        GameObject* open = GameObject::Create("Open", chest->transform());
        Shape(open, engine::PrimitiveType::Cube, Vector3(1.0f, 0.45f, 0.7f),
              engine::Color(0.45f, 0.3f, 0.1f), Vector3(0, 0.22f, 0));
        GameObject* lid = GameObject::Create("Lid", open->transform());
        lid->transform()->SetLocalPosition(Vector3(0, 0.6f, -0.35f));
        lid->transform()->SetLocalRotation(engine::Quaternion::Euler(-70.0f, 0, 0));
        Shape(lid, engine::PrimitiveType::Cube, Vector3(1.0f, 0.1f, 0.7f),
              engine::Color(0.55f, 0.36f, 0.12f), Vector3(0, 0, 0.35f));
        open->SetActive(false);
        script->ObjectToTurnOff = {closed};
        script->ObjectToTurnOn = {open};
        GameObject* key = GameObject::Create("KeyShowPoint", chest->transform());
        key->transform()->SetLocalPosition(Vector3(0, 0.9f, 0));
        script->KeyShowPoint = key->transform();
        return chest;
    });
}

engine::Prefab Barrel() {
    return engine::Prefab("Barrel", [] {
        GameObject* barrel = GameObject::Create("Barrel");
        barrel->layer = layers::Barrel;
        auto* script = barrel->AddComponent<ExplosiveScript>();
        GameObject* whole = GameObject::Create("Whole", barrel->transform());
        Shape(whole, engine::PrimitiveType::Cylinder, Vector3(0.8f, 1.2f, 0.8f),
              engine::Color(0.75f, 0.1f, 0.08f));
        auto* collider = barrel->AddComponent<engine::CapsuleCollider>();
        collider->SetRadius(0.4f);
        script->Barrelcollider = collider;
        script->layer =
            layers::Bit(layers::Enemy) | layers::Bit(layers::Barrel) | layers::Bit(layers::Chest);
        script->BarrelAnimator = barrel->AddComponent<engine::Animator>();
        script->BarrelAnimator->SetRuntimeAnimatorController(
            engine::AnimatorController::Find("Barrel"));
        // Broken parts wait, hidden, inside the barrel; the blast throws them out.
        for (int i = 0; i < 4; ++i) {
            GameObject* part =
                GameObject::Create("BrokenPart" + std::to_string(i), barrel->transform());
            const float a = static_cast<float>(i) * 1.5708f;
            part->transform()->SetLocalPosition(Vector3(
                std::cos(a) * 0.25f, 0.3f + 0.2f * static_cast<float>(i % 2), std::sin(a) * 0.25f));
            Shape(part, engine::PrimitiveType::Cube, Vector3(0.3f, 0.4f, 0.08f),
                  engine::Color(0.6f, 0.08f, 0.06f));
            auto* body = part->AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(true);
            part->SetActive(false);
            script->BrokenParts.emplace_back(part);
        }
        script->BrokenPartsShouldDestroy = true;
        script->TimeDelayBrokenPartsShouldDestroy = 3.0f;
        GameObject* fx = GameObject::Create("ExplosionFX", barrel->transform());
        fx->transform()->SetLocalPosition(Vector3(0, 0.6f, 0));
        Shape(fx, engine::PrimitiveType::Sphere, Vector3::one * 3.0f,
              engine::Color(1.0f, 0.55f, 0.1f, 0.7f));
        fx->AddComponent<AutoDisablerOrDestroyer>()->DelayToCheck = 0.8f;
        fx->SetActive(false);
        script->ExplosionFX = fx;
        return barrel;
    });
}

namespace {

engine::RectTransform* UiRect(const std::string& name, engine::Transform* parent,
                              engine::Vector2 size) {
    GameObject* go = GameObject::Create<engine::RectTransform>(name, parent);
    auto* r = static_cast<engine::RectTransform*>(go->transform());
    r->SetAnchors(engine::Vector2(0, 0), engine::Vector2(0, 0));
    r->SetSizeDelta(size);
    return r;
}

engine::Prefab Popup(const char* name, const char* label, bool number, engine::Color color) {
    const std::string n = name;
    const std::string l = label ? label : "";
    return engine::Prefab(n, [n, l, number, color] {
        engine::RectTransform* root = UiRect(n, nullptr, engine::Vector2(160, 48));
        GameObject* go = root->gameObject();
        auto* popup = go->AddComponent<DamageTextToShow>();
        engine::RectTransform* shown = UiRect("DamageShow", root, engine::Vector2(160, 48));
        if (number) {
            auto* text = shown->gameObject()->AddComponent<engine::Text>();
            text->fontSize = 30;
            text->alignment = engine::TextAnchor::MiddleCenter;
            text->text.reserve(15);
            text->raycastTarget = false;
        } else {
            // A label is a picture word, not a number: no text the shot would fill in.
            auto* image = shown->gameObject()->AddComponent<engine::Image>();
            image->color = color;
            image->raycastTarget = false;
            engine::RectTransform* caption = UiRect("Caption", shown, engine::Vector2(160, 48));
            auto* text = caption->gameObject()->AddComponent<engine::Text>();
            text->text = l;
            text->fontSize = 24;
            text->color = engine::Color::white;
            text->alignment = engine::TextAnchor::MiddleCenter;
            text->raycastTarget = false;
        }
        popup->DamageShow = shown->gameObject();
        if (auto* animator = go->AddComponent<engine::Animator>()) {
            animator->SetRuntimeAnimatorController(engine::AnimatorController::Find("HudPopup"));
            popup->DamageTextAnimator = animator;
        }
        return go;
    });
}

}  // namespace

engine::Prefab HudMarker(HudUiTypes type) {
    const char* name = type == HudUiTypes::Boss  ? "HudUi_Boss"
                       : type == HudUiTypes::Vip ? "HudUi_Vip"
                                                 : "HudUi_Enemy";
    const engine::Color color = type == HudUiTypes::Boss  ? engine::Color(0.85f, 0.1f, 0.1f)
                                : type == HudUiTypes::Vip ? engine::Color(1.0f, 0.8f, 0.1f)
                                                          : engine::Color(1.0f, 0.35f, 0.2f);
    return engine::Prefab(name, [name, color] {
        engine::RectTransform* root = UiRect(name, nullptr, engine::Vector2(40, 40));
        auto* marker = root->gameObject()->AddComponent<HudUiScript>();
        engine::RectTransform* icon = UiRect("Icon", root, engine::Vector2(40, 40));
        icon->SetAnchors(engine::Vector2(0.5f, 0.5f), engine::Vector2(0.5f, 0.5f));
        auto* image = icon->gameObject()->AddComponent<engine::Image>();
        image->color = color;
        image->raycastTarget = false;
        marker->Icon = icon->gameObject();
        marker->RotateOutScreen = true;
        return root->gameObject();
    });
}

engine::Prefab DamageTextPopup() {
    return Popup("DamageText", nullptr, true, engine::Color::white);
}
engine::Prefab HeadShotPopup() {
    return Popup("HeadShot", "HEADSHOT", false, engine::Color(0.8f, 0.1f, 0.1f, 0.85f));
}
engine::Prefab ExplosiveShotPopup() {
    return Popup("ExplosiveShot", "BOOM", false, engine::Color(1.0f, 0.5f, 0.05f, 0.85f));
}

engine::Prefab Impact(const char* kind) {
    const std::string name = std::string(kind) + "Impact";
    engine::Color color(0.45f, 0.38f, 0.3f);
    Vector3 size = Vector3::one * 0.15f;
    const std::string k = kind;
    if (k == "Blood") color = engine::Color(0.6f, 0.0f, 0.0f);
    if (k == "BloodPool") {
        color = engine::Color(0.35f, 0.0f, 0.0f);
        size = Vector3(1.0f, 0.02f, 1.0f);
    }
    if (k == "Fire") color = engine::Color(1.0f, 0.45f, 0.05f);
    if (k == "Ice") color = engine::Color(0.6f, 0.85f, 1.0f);
    if (k == "Lightning") color = engine::Color(0.75f, 0.7f, 1.0f);
    const bool stays = k == "BloodPool";
    return engine::Prefab(name, [name, color, size, stays] {
        GameObject* go = GameObject::Create(name);
        go->layer = layers::IgnoreRaycast;
        Shape(go, engine::PrimitiveType::Sphere, size, color);
        // Puffs vanish on their own; a pool of blood stays until its pool wraps round.
        if (!stays) go->AddComponent<AutoDisablerOrDestroyer>()->DelayToCheck = 1.0f;
        return go;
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
        weapon->BulletForShowCasing = engine::Prefab("PistolBullet", [] {
            GameObject* b = GameObject::Create("PistolBullet");
            b->layer = layers::IgnoreRaycast;
            Shape(b, engine::PrimitiveType::Capsule, Vector3(0.02f, 0.02f, 0.12f),
                  engine::Color(1.0f, 0.9f, 0.5f));
            return b;
        });
        return go;
    });
}

}  // namespace prefabs
