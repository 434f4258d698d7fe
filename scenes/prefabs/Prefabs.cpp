/*
 * Builds the game's prefabs in code: agents, guns, chest, barrel, pop-ups, HUD markers, impacts
 * and sound players. A factory returns an engine::Prefab made of a name and a builder lambda,
 * which creates the object tree, wires its components and returns the root. The lambdas capture by
 * value, since they can run after the factory has returned. Agents come in two pieces: BuildAgent
 * makes the root with navigation, effects and sounds, while BodyTemplate makes the ragdoll body it
 * refers to. Shape, Part and ShowModel are the shared building blocks, and parts that must not
 * show at first are switched off as they are built.
 */
#include "scenes/prefabs/Prefabs.h"

#include <cmath>
#include <string>

#include "common/WeaponDataScriptable.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/BonePoseTable.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/AiIK.h"
#include "game/ai/AiWeaponData.h"
#include "game/ai/BossAi.h"
#include "game/ai/BulletMoveTowardsPoint.h"
#include "game/ai/CivilianAi.h"
#include "game/ai/EnemyAi.h"
#include "game/ai/VipAi.h"
#include "game/core/AutoDisablerOrDestroyer.h"
#include "game/core/DamageTextToShow.h"
#include "game/core/HudUiScript.h"
#include "game/core/LookAtObject.h"
#include "game/player/ChestScript.h"
#include "game/player/ExplosiveScript.h"
#include "game/player/WeaponData.h"
#include "scenes/Layers.h"

using engine::GameObject;
using engine::Vector3;

namespace prefabs {

namespace {

// Adds a coloured primitive and returns its renderer, so that ShowModel can name a model on the
// same one. The centre shifts only what is drawn; the object's own origin, and so its pivot, stays
// where it is.
engine::MeshRenderer* Shape(GameObject* go, engine::PrimitiveType type, Vector3 size,
                            engine::Color color, Vector3 center = Vector3::zero) {
    auto* r = go->AddComponent<engine::MeshRenderer>(type);
    r->size = size;
    r->center = center;
    r->material.color = color;
    return r;
}

// What sets one kind of agent apart in appearance. It is copied into the body's builder lambda,
// but the model is only a pointer, so it must name a string that outlives the prefab; the callers
// pass literals.
struct AgentLook {
    engine::Color body;
    engine::Color head;
    // Bone heights and lengths, the navigation agent and the ice block are scaled from this, so
    // changing it resizes them together.
    float height;
    const char* model;  // the key of its model in the content's models table
};

// Draws the named model (one node of it, or all) where a front end has models.
void ShowModel(engine::MeshRenderer* r, const std::string& model, const std::string& node = "") {
    r->model = model;
    r->modelNode = node;
}

// The child takes its parent's layer at the moment it is made. A parent's layer must therefore be
// set before its parts are added, as later changes do not reach them.
GameObject* Part(const char* name, GameObject* parent, Vector3 local) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->layer = parent->layer;
    go->transform()->SetLocalPosition(local);
    return go;
}

// One bone of the ragdoll: a collider the shots find, a body that is animated while the agent
// lives and falls when it dies, jointed to its parent bone.
// Its piece of the body's model is the model's node of the bone's name, so the mesh follows
// the ragdoll as it falls.
engine::Rigidbody* Bone(AIBodyHelperScript* helper, GameObject* go, bool head, float radius,
                        float length, engine::Rigidbody* parent, engine::Color color,
                        const char* model) {
    // The head is a sphere and ignores the length; the other bones are capsules of the given
    // radius and length. In both cases the drawn shape is derived from the same numbers as the
    // collider, so shots land where the body is seen.
    if (head) {
        go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        ShowModel(Shape(go, engine::PrimitiveType::Sphere, Vector3::one * (radius * 2.0f), color),
                  model, go->name);
    } else {
        // The drawn width is twice the radius, while the height is the full length. A leg of a 1.8
        // tall agent has radius 0.09 and length 0.756, giving a shape 0.18 wide and 0.756 high.
        auto* c = go->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(length);
        ShowModel(Shape(go, engine::PrimitiveType::Capsule,
                        Vector3(radius * 2.0f, length, radius * 2.0f), color),
                  model, go->name);
    }
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetMass(head ? 4.0f : 10.0f);
    // A fallen body settles: its limbs neither spin on nor roll about once down, and it rests
    // once slower than half a metre a second (energy 0.125 per unit of mass; Bullet's own
    // default is 0.8 m/s), so it costs the physics nothing until it is hidden.
    body->SetAngularDrag(2.0f);
    body->SetSleepThreshold(0.125f);
    // The hips pass no parent: they are the root of the ragdoll, and the other bones hang from
    // them directly or through the spine.
    if (parent != nullptr) {
        auto* joint = go->AddComponent<engine::CharacterJoint>();
        joint->SetConnectedBody(parent);
        // The anchor is in the bone's own space: the bottom of the head's sphere, or the top of a
        // capsule. For a 1.8 tall agent a leg's centre is 0.486 below the hips and its anchor
        // 0.378 above that, so it swings from a point 0.108 below the hips' centre.
        joint->anchor = Vector3(0, head ? -radius : length * 0.5f, 0);
    }
    auto* box = go->AddComponent<AiHitBox>();
    box->IsHead = head;
    // Both lists grow together, so one index means the same bone in each. The order is hips,
    // spine, head, left leg, right leg.
    helper->myBodyParts.emplace_back(body);
    helper->myBodyPartsHitBoxs.emplace_back(box);
    return body;
}

// A look part that a preset may show (hidden until a preset picks it). The body's model
// already wears its kind's look, so the part is drawn only where there is no model.
GameObject* LookPart(const char* name, GameObject* parent, engine::PrimitiveType type, Vector3 at,
                     Vector3 size, engine::Color color, const char* model = nullptr) {
    GameObject* go = Part(name, parent, at);
    auto* r = Shape(go, type, size, color);
    // The suspicion icon passes no model, so it keeps its plain shape and is drawn whether or not
    // the body has a model.
    if (model != nullptr) {
        r->model = model;
        r->drawOnlyWithoutModel = true;
    }
    go->SetActive(false);
    return go;
}

// A body template: five ragdoll bones, hand sockets, a health bar over the head, the
// suspicion icon and two looks with their parts and guns.
engine::Prefab BodyTemplate(const std::string& name, const AgentLook& look, bool armed,
                            bool twoHanded) {
    // The name and look arrive as references, in places to temporaries of the caller, so the
    // lambda must hold copies; captured by reference they would dangle by the time a body is
    // built.
    return engine::Prefab(name, [name, look, armed, twoHanded] {
        GameObject* root = GameObject::Create(name);
        // Set before any part is made, because Part copies the layer down from parent to child.
        root->layer = layers::Enemy;
        auto* helper = root->AddComponent<AIBodyHelperScript>();
        auto* animator = root->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(engine::AnimatorController::Find("Agent"));
        helper->myAnimator = animator;
        auto* ik = root->AddComponent<AiIK>();
        ik->_Animator = animator;
        helper->IkScript = ik;
        helper->Is2HandedEnemy = twoHanded;

        // The fractions used for the bones add up to the full height. With h = 1.8 the hips are at
        // 0.9, the spine at 1.224 and the head at 1.638, and the head's radius of 0.162 brings its
        // top to exactly 1.8.
        const float h = look.height;
        GameObject* hips = Part("Hips", root, Vector3(0, h * 0.5f, 0));
        engine::Rigidbody* hipsBody =
            Bone(helper, hips, false, 0.2f, h * 0.18f, nullptr, look.body, look.model);
        GameObject* spine = Part("Spine", hips, Vector3(0, h * 0.18f, 0));
        engine::Rigidbody* spineBody =
            Bone(helper, spine, false, 0.24f, h * 0.22f, hipsBody, look.body, look.model);
        GameObject* head = Part("Head", spine, Vector3(0, h * 0.23f, 0));
        Bone(helper, head, true, h * 0.09f, 0.0f, spineBody, look.head, look.model);
        // The sign mirrors the leg to either side of the hips. Its centre lies at 0.23 h above the
        // ground and half its length is 0.21 h, so it ends 0.02 h above the ground, 0.036 for a
        // 1.8 tall agent.
        for (float side : {-1.0f, 1.0f}) {
            GameObject* leg =
                Part(side < 0 ? "LeftLeg" : "RightLeg", hips, Vector3(0.12f * side, -h * 0.27f, 0));
            Bone(helper, leg, false, 0.09f, h * 0.42f, hipsBody, look.body * 0.7f, look.model);
        }
        // The body plays its clips on these bones, so the hit boxes stand where it is drawn.
        if (const std::string* file = engine::ModelTable::Default().FileFor(look.model))
            animator->SetBonePose(engine::BonePoseTable::Default().Find(*file));
        helper->SpineForPerkEffect = spine->transform();
        // The ragdoll has no arm bones, so the hand mounts hang from the spine and move with the
        // upper body.
        GameObject* rightHand = Part("RightHandPos", spine, Vector3(0.25f, 0.05f, 0.3f));
        helper->RightHandPos = rightHand->transform();
        // Every armed body has a left mount: a two-handed boss wears a one-handed body.
        if (armed) {
            GameObject* leftHand = Part("LeftHandPos", spine, Vector3(-0.25f, 0.05f, 0.3f));
            helper->LeftHandPos_For2HandedEnemyOnly = leftHand->transform();
        }

        // The marker and the health bar ride on the head, at the heights they have over a
        // standing body: a soldier crouched behind a cover is marked just over its head, not
        // over the empty air where its head would stand.
        const float headUp = h * (0.5f + 0.18f + 0.23f);
        // Positions are local to the head, so the head's standing height is taken off the wanted
        // height. With h = 1.8 the head stands at 1.638: the marker is meant to be at 2.15 and
        // gets 0.512, and the bar below is meant to be at 2.0 and gets 0.362.
        GameObject* marker = Part("HudFollowPoint", head, Vector3(0, h + 0.35f - headUp, 0));
        helper->HudFollowPoint = marker->transform();
        GameObject* bar = Part("HealthFillBase", head, Vector3(0, h + 0.2f - headUp, 0));
        helper->HealthFillBase = bar;
        helper->myHealthBaseLookAt = bar->AddComponent<LookAtObject>();
        auto* barAnim = bar->AddComponent<engine::Animation>();
        // Kept from playing by itself, or the hit animation would run as soon as the body appears.
        barAnim->playAutomatically = false;
        barAnim->clip = engine::AnimationClip::Create("HealthHit", 0.3f);
        // Listed now rather than at the first hit, which is the kill camera's arrival frame.
        barAnim->AddClip(barAnim->clip);
        helper->HealthFillBaseAnim = barAnim;
        // Created with a RectTransform because it carries an Image, which is a UI element; the bar
        // above it is an ordinary object in the scene.
        GameObject* fill =
            GameObject::Create<engine::RectTransform>("HealthFill", bar->transform());
        auto* fillImage = fill->AddComponent<engine::Image>();
        fillImage->color = engine::Color(0.85f, 0.1f, 0.1f);
        fillImage->raycastTarget = false;
        helper->HealthFill = fillImage;
        // Made with LookPart because it too starts hidden. Unlike the marker and the bar it hangs
        // from the root, so it stays at 0.55 above the full height even when the head is lowered.
        helper->SupsiciousIcon = LookPart("SupsiciousIcon", root, engine::PrimitiveType::Sphere,
                                          Vector3(0, h + 0.55f, 0), Vector3::one * 0.2f,
                                          engine::Color(1.0f, 0.85f, 0.1f));

        // Builds the two looks side by side on the same bones, each part hidden. The preset number
        // goes into the part names, so the first look owns Hair0a and Hair0b and the second Hair1a
        // and Hair1b; only the second has glasses.
        for (int preset = 0; preset < 2; ++preset) {
            // Darkens the first look's vest and gloves and brightens the second's. A colour
            // channel of 0.85, the highest in the looks used here, becomes 0.68 or 0.935, so the
            // brighter one still stays below 1.
            const float tint = preset == 0 ? 0.8f : 1.1f;
            BodyShowPresets p;
            // A reference into p, so the parts below are written into the preset itself. All of
            // them must be set before p is moved into the helper's list at the end of the loop.
            BodyVariants& v = p.BodyVariantData;
            const std::string n = std::to_string(preset);
            v.Hair = {LookPart(("Hair" + n + "a").c_str(), head, engine::PrimitiveType::Sphere,
                               Vector3(0, h * 0.06f, 0), Vector3(0.2f, 0.08f, 0.2f),
                               engine::Color(0.2f, 0.12f, 0.05f), look.model),
                      LookPart(("Hair" + n + "b").c_str(), head, engine::PrimitiveType::Cube,
                               Vector3(0, h * 0.06f, 0), Vector3(0.18f, 0.05f, 0.18f),
                               engine::Color(0.05f, 0.05f, 0.05f), look.model)};
            v.Face = {LookPart(("Face" + n).c_str(), head, engine::PrimitiveType::Cube,
                               Vector3(0, 0, 0.12f), Vector3(0.1f, 0.04f, 0.02f), look.head * 0.8f,
                               look.model)};
            if (preset == 1)
                v.Glasses = {LookPart("Glasses1", head, engine::PrimitiveType::Cube,
                                      Vector3(0, 0.02f, 0.14f), Vector3(0.14f, 0.03f, 0.02f),
                                      engine::Color::black, look.model)};
            v.Body = {LookPart(("Vest" + n).c_str(), spine, engine::PrimitiveType::Cube,
                               Vector3(0, 0, 0.05f), Vector3(0.45f, h * 0.2f, 0.3f),
                               look.body * tint, look.model)};
            v.Hands = {LookPart(("Gloves" + n).c_str(), spine, engine::PrimitiveType::Sphere,
                                Vector3(0.25f, 0, 0.3f), Vector3::one * 0.08f, look.head * tint,
                                look.model)};
            v.Shoes = {LookPart(("Boots" + n).c_str(), hips, engine::PrimitiveType::Cube,
                                Vector3(0, -h * 0.48f, 0.05f), Vector3(0.35f, 0.08f, 0.25f),
                                engine::Color(0.1f, 0.08f, 0.06f), look.model)};
            // An unarmed body leaves the weapon list empty. A two-handed body offers the same
            // paired gun in both looks, while a one-handed body offers two rifles in the first
            // look and two other guns in the second.
            if (armed) {
                if (twoHanded) {
                    v.WeaponTypes = {AIWeaponTypes::Uzi2Handed};
                } else if (preset == 0) {
                    v.WeaponTypes = {AIWeaponTypes::Ak47, AIWeaponTypes::M4};
                } else {
                    v.WeaponTypes = {AIWeaponTypes::SMG, AIWeaponTypes::TommyGun};
                }
            }
            helper->AllBodyShowPresets.push_back(std::move(p));
        }
        return root;
    });
}

// Makes a hidden sphere at the parent's origin for a perk effect. Part has just copied the
// parent's layer, so it is replaced here to take the effect off the agent's own layer.
GameObject* Effect(const char* name, GameObject* parent, engine::Color color, Vector3 size) {
    GameObject* go = Part(name, parent, Vector3::zero);
    go->layer = layers::IgnoreRaycast;
    Shape(go, engine::PrimitiveType::Sphere, size, color);
    go->SetActive(false);
    return go;
}

// The agent root: its kind's component, the navigation agent, the perk effect objects and
// the sound pools; the body comes from one of its templates at set-up.
template <class TAi>
GameObject* BuildAgent(const char* name, const AgentLook& look, bool armed, bool twoHandedBodies) {
    // Works for a kind of agent whose component has the members assigned below; the compiler
    // rejects one that lacks them. The body is not created here: the root only receives prefabs to
    // build it from.
    GameObject* root = GameObject::Create(name);
    root->layer = layers::Enemy;
    auto* ai = root->AddComponent<TAi>();
    // Tuned for quick response: at acceleration 40 the agent reaches its speed of 2 in 0.05
    // seconds, and at 720 degrees a second it turns right round in half a second.
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.35f;
    agent->height = look.height;
    agent->speed = 2.0f;
    agent->acceleration = 40.0f;
    agent->angularSpeed = 720.0f;
    agent->stoppingDistance = 0.05f;
    ai->myNavAgent = agent;
    const std::string n = name;
    // The one-handed list is filled for every kind, armed or not. The two-handed list stays empty
    // unless the caller asks for it, and of the kinds below only the enemy does.
    ai->Varients = {BodyTemplate(n + "Body", look, armed, false)};
    if (twoHandedBodies)
        ai->DoubleHandedVarients = {BodyTemplate(n + "Body2Handed", look, true, true)};

    ai->FireEffectSpawn =
        Effect("FireEffect", root, engine::Color(1.0f, 0.45f, 0.05f, 0.8f), Vector3::one * 0.6f)
            ->transform();
    // The ice block gets a parent of its own and the component is given both transforms. Only the
    // block is switched off; the parent stays active.
    GameObject* iceRest = Part("IceEffectParent", root, Vector3::zero);
    ai->IceEffectSpawnParent = iceRest->transform();
    GameObject* ice = Part("IceEffect", iceRest, Vector3::zero);
    ice->layer = layers::IgnoreRaycast;
    // The centre is raised by half the agent's height, because the root's origin is at the feet.
    // For a 1.8 tall agent the block is 1.89 high and reaches from 0.045 below the ground to
    // 1.845, just enclosing the body.
    Shape(ice, engine::PrimitiveType::Cube, Vector3(0.9f, look.height * 1.05f, 0.9f),
          engine::Color(0.6f, 0.85f, 1.0f, 0.5f), Vector3(0, look.height * 0.5f, 0));
    auto* iceAnim = ice->AddComponent<engine::Animator>();
    iceAnim->SetRuntimeAnimatorController(engine::AnimatorController::Find("IceBlock"));
    ai->IceEffectAnim = iceAnim;
    ai->IceEffectSpawn = ice->transform();
    ice->SetActive(false);
    ai->LightingEffectSpawn =
        Effect("LightingEffect", root, engine::Color(0.75f, 0.7f, 1.0f, 0.8f), Vector3::one * 0.7f)
            ->transform();

    ai->AudioSourcePrefab = AudioSourcePlayer(true);
    auto clip = [](const char* c) { return engine::AudioClip::Find(c); };
    // The voice follows the armed flag, not the kind: enemies and bosses use the first set, VIPs
    // and civilians the second, where one hurt clip also serves as the death sound.
    if (armed) {
        ai->HurtSounds = {clip("HurtMale1"), clip("HurtMale2")};
        ai->DeathSounds = {clip("EnemyDeath1"), clip("EnemyDeath2")};
    } else {
        ai->HurtSounds = {clip("HurtFemale1"), clip("HurtFemale2")};
        ai->DeathSounds = {clip("HurtFemale2")};
    }
    ai->HurtSoundsVolume = 0.8f;
    ai->DeathSoundsVolume = 0.9f;
    return root;
}

}  // namespace

// The one kind with both body lists, so an enemy can be built with a one-handed or a two-handed
// body.
engine::Prefab Enemy() {
    return engine::Prefab("Enemy", [] {
        return BuildAgent<EnemyAi>(
            "Enemy",
            {engine::Color(0.42f, 0.24f, 0.2f), engine::Color(0.85f, 0.7f, 0.55f), 1.8f, "Enemy"},
            true, true);
    });
}

// Armed, with one-handed bodies only; at 2.1 tall its hips sit at 1.05 and the other bones scale
// with it.
engine::Prefab Boss() {
    return engine::Prefab("Boss", [] {
        return BuildAgent<BossAi>(
            "Boss",
            {engine::Color(0.15f, 0.15f, 0.18f), engine::Color(0.8f, 0.62f, 0.5f), 2.1f, "Boss"},
            true, false);
    });
}

// Unarmed, so its body has no left hand mount and its looks list no weapons.
engine::Prefab Vip() {
    return engine::Prefab("Vip", [] {
        return BuildAgent<VipAi>(
            "Vip",
            {engine::Color(0.85f, 0.72f, 0.2f), engine::Color(0.85f, 0.7f, 0.55f), 1.8f, "Vip"},
            false, false);
    });
}

// Built like the VIP, unarmed and with one-handed bodies, but slightly shorter and in its own
// colours.
engine::Prefab Civilian() {
    return engine::Prefab("Civilian", [] {
        return BuildAgent<CivilianAi>("Civilian",
                                      {engine::Color(0.3f, 0.55f, 0.8f),
                                       engine::Color(0.85f, 0.7f, 0.55f), 1.75f, "Civilian"},
                                      false, false);
    });
}

engine::Prefab AiWeapon(AIWeaponTypes type) {
    // Indexed by the enum's value, so the names must keep the order of AIWeaponTypes. A value
    // outside the five falls back to the first name, and the resulting name is also the key of the
    // gun's model.
    static const char* const kNames[] = {"Ak47", "M4", "SMG", "TommyGun", "Uzi2Handed"};
    const int i = static_cast<int>(type);
    const std::string name = std::string("AiGun_") + kNames[i >= 0 && i < 5 ? i : 0];
    return engine::Prefab(name, [name, type] {
        GameObject* go = GameObject::Create(name);
        go->layer = layers::IgnoreRaycast;
        const bool small = type == AIWeaponTypes::SMG || type == AIWeaponTypes::Uzi2Handed;
        // The length in z drives everything below: the drawn shape, the collider, the muzzle flash
        // and the left hand's grip are all placed as fractions of it.
        const Vector3 size = small ? Vector3(0.06f, 0.14f, 0.35f) : Vector3(0.07f, 0.12f, 0.8f);
        // Moving the centre forward by 0.4 of the length leaves the origin, where the gun is held,
        // near the back. A gun 0.8 long reaches from -0.08 to 0.72 along z.
        ShowModel(Shape(go, engine::PrimitiveType::Cube, size, engine::Color(0.1f, 0.1f, 0.11f),
                        Vector3(0, 0, size.z * 0.4f)),
                  name);
        auto* collider = go->AddComponent<engine::BoxCollider>();
        // Size and centre repeat those of the drawn shape, so the two must be changed together.
        collider->SetSize(size);
        collider->SetCenter(Vector3(0, 0, size.z * 0.4f));
        collider->SetEnabled(false);  // only a dropped gun collides
        auto* gun = go->AddComponent<AiWeaponData>();
        if (type == AIWeaponTypes::TommyGun) gun->WeaponRoundsFiredDelay_Max = 7;
        GameObject* flash = GameObject::Create("MuzzleFlash", go->transform());
        flash->layer = layers::IgnoreRaycast;
        // The drawn gun ends at 0.9 of its length, so 0.95 puts the flash just in front of the
        // muzzle: 0.76 against 0.72 for a gun 0.8 long.
        flash->transform()->SetLocalPosition(Vector3(0, 0.02f, size.z * 0.95f));
        Shape(flash, engine::PrimitiveType::Sphere, Vector3::one * 0.12f,
              engine::Color(1.0f, 0.85f, 0.3f));
        flash->SetActive(false);
        gun->MuzzleFlash = flash;
        // An empty object with nothing to draw; only its transform is used, as a point at 0.6 of
        // the gun's length and slightly below it.
        GameObject* grip = GameObject::Create("LeftHandIK", go->transform());
        grip->transform()->SetLocalPosition(Vector3(0, -0.03f, size.z * 0.6f));
        gun->LeftHandIK = grip->transform();
        // A prefab nested in the gun's own: no bullet exists until someone instantiates it. The
        // inner lambda captures nothing, so it does not depend on the gun that created it.
        gun->BulletForShowCasing = engine::Prefab("AiBullet", [] {
            GameObject* b = GameObject::Create("AiBullet");
            b->layer = layers::IgnoreRaycast;
            Shape(b, engine::PrimitiveType::Capsule, Vector3(0.02f, 0.02f, 0.12f),
                  engine::Color(1.0f, 0.9f, 0.5f));
            b->AddComponent<BulletMoveTowardsPoint>();
            return b;
        });
        gun->AudioSourcePrefab = AudioSourcePlayer(true);
        gun->AudioSourceVolume = 0.7f;
        // The two small guns share the pistol shot; the other three use the rifle shot.
        gun->WeaponFireSounds = {
            engine::AudioClip::Find(small ? "EnemyPistolShot" : "EnemyRifleShot")};
        return go;
    });
}

engine::Prefab Chest() {
    return engine::Prefab("Chest", [] {
        GameObject* chest = GameObject::Create("Chest");
        chest->layer = layers::Chest;
        auto* script = chest->AddComponent<ChestScript>();
        // The collider belongs to the chest's root and not to its closed or open shape, so it
        // stays in place when the two are swapped. Its centre at 0.35 is half its height of 0.7,
        // which stands the box on the origin.
        auto* box = chest->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(1.0f, 0.7f, 0.7f));
        box->SetCenter(Vector3(0, 0.35f, 0));
        script->TargetCollider = box;
        GameObject* closed = GameObject::Create("Closed", chest->transform());
        ShowModel(Shape(closed, engine::PrimitiveType::Cube, Vector3(1.0f, 0.7f, 0.7f),
                        engine::Color(0.55f, 0.36f, 0.12f), Vector3(0, 0.35f, 0)),
                  "ChestClosed");
        // The open chest is drawn from two nodes of one model: Base on this object and Lid on a
        // child, so that the lid can have its own tilt.
        GameObject* open = GameObject::Create("Open", chest->transform());
        ShowModel(Shape(open, engine::PrimitiveType::Cube, Vector3(1.0f, 0.45f, 0.7f),
                        engine::Color(0.45f, 0.3f, 0.1f), Vector3(0, 0.22f, 0)),
                  "ChestOpen", "Base");
        GameObject* lid = GameObject::Create("Lid", open->transform());
        // The pivot lies at the back edge, half of the 0.7 depth behind the centre, and the lid's
        // shape is pushed forward by the same 0.35. The 70 degree tilt therefore turns the lid
        // about its hinge and not about its middle.
        lid->transform()->SetLocalPosition(Vector3(0, 0.6f, -0.35f));
        lid->transform()->SetLocalRotation(engine::Quaternion::Euler(-70.0f, 0, 0));
        ShowModel(Shape(lid, engine::PrimitiveType::Cube, Vector3(1.0f, 0.1f, 0.7f),
                        engine::Color(0.55f, 0.36f, 0.12f), Vector3(0, 0, 0.35f)),
                  "ChestOpen", "Lid");
        // The chest starts closed. The script receives the closed shape to turn off and the open
        // one to turn on, so the two are never both shown at the start.
        open->SetActive(false);
        script->ObjectToTurnOff = {closed};
        script->ObjectToTurnOn = {open};
        GameObject* key = GameObject::Create("KeyShowPoint", chest->transform());
        // At 0.9 the point is 0.2 above the top of the closed chest.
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
        ShowModel(Shape(whole, engine::PrimitiveType::Cylinder, Vector3(0.8f, 1.2f, 0.8f),
                        engine::Color(0.75f, 0.1f, 0.08f)),
                  "Barrel");
        auto* collider = barrel->AddComponent<engine::CapsuleCollider>();
        // Half of the drawn cylinder's width of 0.8, so the collider's side matches what is seen.
        collider->SetRadius(0.4f);
        script->Barrelcollider = collider;
        // A mask with one bit for each layer: agents, other barrels and chests. A layer left out
        // here is not part of the mask handed to the script.
        script->layer =
            layers::Bit(layers::Enemy) | layers::Bit(layers::Barrel) | layers::Bit(layers::Chest);
        script->BarrelAnimator = barrel->AddComponent<engine::Animator>();
        script->BarrelAnimator->SetRuntimeAnimatorController(
            engine::AnimatorController::Find("Barrel"));
        // Broken parts wait, hidden, inside the barrel; the blast throws them out.
        for (int i = 0; i < 4; ++i) {
            GameObject* part =
                GameObject::Create("BrokenPart" + std::to_string(i), barrel->transform());
            // A quarter turn per part, so the four stand in a ring of radius 0.25 at alternating
            // heights. Part 0 is at (0.25, 0.3, 0), part 1 at (0, 0.5, 0.25), part 2 at (-0.25,
            // 0.3, 0) and part 3 at (0, 0.5, -0.25).
            const float a = static_cast<float>(i) * 1.5708f;
            part->transform()->SetLocalPosition(Vector3(
                std::cos(a) * 0.25f, 0.3f + 0.2f * static_cast<float>(i % 2), std::sin(a) * 0.25f));
            ShowModel(Shape(part, engine::PrimitiveType::Cube, Vector3(0.3f, 0.4f, 0.08f),
                            engine::Color(0.6f, 0.08f, 0.06f)),
                      "BrokenPart");
            auto* body = part->AddComponent<engine::Rigidbody>();
            // Kinematic, so gravity does not pull the part out of its place in the ring while it
            // waits.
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
        // Switched off before AddSound attaches a source that plays on awake, so the explosion is
        // not heard while the barrel is being built.
        fx->SetActive(false);
        // Heard when the flash is switched on. The flash lasts 0.8 s of game time, which the
        // blast's slow motion stretches to 1.8 s of real time: the clip fits inside that.
        AddSound(fx, "Explosion1", true, true);
        script->ExplosionFX = fx;
        return barrel;
    });
}

namespace {

// Creates a UI object of a fixed size. Both anchors are the parent's lower left corner, so the
// size delta is the full size and does not stretch with the parent; a caller that wants another
// anchor sets it afterwards, as HudMarker does for its icon.
engine::RectTransform* UiRect(const std::string& name, engine::Transform* parent,
                              engine::Vector2 size) {
    GameObject* go = GameObject::Create<engine::RectTransform>(name, parent);
    // The cast holds because the object was just created with a RectTransform as its transform; it
    // would not for an object made with plain Create.
    auto* r = static_cast<engine::RectTransform*>(go->transform());
    r->SetAnchors(engine::Vector2(0, 0), engine::Vector2(0, 0));
    r->SetSizeDelta(size);
    return r;
}

// Builds either a number, whose text is left empty to be filled in later, or a fixed word on a
// coloured badge. The colour paints the badge and the ink its letters; the number form applies
// neither.
engine::Prefab Popup(const char* name, const char* label, bool number, engine::Color color,
                     engine::Color ink = engine::Color::white) {
    const std::string n = name;
    // A number pop-up passes a null label, and a std::string must not be built from a null
    // pointer. The copy also frees the lambda from the caller's pointer.
    const std::string l = label ? label : "";
    return engine::Prefab(n, [n, l, number, color, ink] {
        engine::RectTransform* root = UiRect(n, nullptr, engine::Vector2(160, 48));
        GameObject* go = root->gameObject();
        auto* popup = go->AddComponent<DamageTextToShow>();
        engine::RectTransform* shown = UiRect("DamageShow", root, engine::Vector2(160, 48));
        if (number) {
            auto* text = shown->gameObject()->AddComponent<engine::Text>();
            text->fontSize = 30;
            text->alignment = engine::TextAnchor::MiddleCenter;
            // Takes the memory while the pop-up is built, so that writing a number of up to 15
            // characters at a hit does not have to allocate.
            text->text.reserve(15);
            text->raycastTarget = false;
        } else {
            // A label is a picture word, not a number: no text the shot would fill in.
            auto* image = shown->gameObject()->AddComponent<engine::Image>();
            image->color = color;
            image->raycastTarget = false;
            // The word is a child of the badge, so switching off the badge hides both.
            engine::RectTransform* caption = UiRect("Caption", shown, engine::Vector2(160, 48));
            auto* text = caption->gameObject()->AddComponent<engine::Text>();
            text->text = l;
            text->fontSize = 24;
            text->color = ink;
            text->alignment = engine::TextAnchor::MiddleCenter;
            text->raycastTarget = false;
        }
        // Points at the number or at the badge, whichever was built, so the script handles both
        // forms through one field.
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
    // Any type other than Boss or Vip gets the enemy's name and picture. Both pointers refer to
    // string literals, which last for the whole run, so the lambda may capture them as they are.
    const char* name = type == HudUiTypes::Boss  ? "HudUi_Boss"
                       : type == HudUiTypes::Vip ? "HudUi_Vip"
                                                 : "HudUi_Enemy";
    // The same pictures as the HUD's counters, so a marker says what it marks.
    const char* sprite = type == HudUiTypes::Boss  ? "icon_boss"
                         : type == HudUiTypes::Vip ? "target_vip"
                                                   : "icon_enemy";
    return engine::Prefab(name, [name, sprite] {
        engine::RectTransform* root = UiRect(name, nullptr, engine::Vector2(40, 40));
        auto* marker = root->gameObject()->AddComponent<HudUiScript>();
        engine::RectTransform* icon = UiRect("Icon", root, engine::Vector2(40, 40));
        // Replaces the corner anchor that UiRect sets, so the icon is placed from the middle of
        // the marker.
        icon->SetAnchors(engine::Vector2(0.5f, 0.5f), engine::Vector2(0.5f, 0.5f));
        auto* image = icon->gameObject()->AddComponent<engine::Image>();
        image->sprite = engine::SpriteTable::Default().Find(sprite);
        image->raycastTarget = false;
        marker->Icon = icon->gameObject();
        marker->RotateOutScreen = true;
        return root->gameObject();
    });
}

// The number form: there is no label, and the text stays empty until a value is written to it.
engine::Prefab DamageTextPopup() {
    return Popup("DamageText", nullptr, true, engine::Color::white);
}
engine::Prefab HeadShotPopup() {
    // Gold with dark letters: a red badge vanished against the red of a hit soldier.
    return Popup("HeadShot", "HEADSHOT", false, engine::Color(1.0f, 0.8f, 0.1f, 0.95f),
                 engine::Color(0.1f, 0.08f, 0.05f, 1.0f));
}
// Leaves out the ink, so the letters take the default white.
engine::Prefab ExplosiveShotPopup() {
    return Popup("ExplosiveShot", "BOOM", false, engine::Color(1.0f, 0.5f, 0.05f, 0.85f));
}

// Starts from a small brown puff and lets the known kinds override its colour and, for some, its
// size. An unknown kind therefore still gives a usable puff, and Blood changes the colour only and
// keeps the size of 0.15.
engine::Prefab Impact(const char* kind) {
    const std::string name = std::string(kind) + "Impact";
    engine::Color color(0.45f, 0.38f, 0.3f);
    Vector3 size = Vector3::one * 0.15f;
    // A string compares by its text, where two char pointers would compare by address. It is also
    // what the lambda copies to choose the shape later.
    const std::string k = kind;
    if (k == "Blood") color = engine::Color(0.6f, 0.0f, 0.0f);
    if (k == "BloodPool") {
        color = engine::Color(0.35f, 0.0f, 0.0f);
        // A flat patch one unit across and 0.02 thick, since the pool lies on a surface while the
        // other kinds are puffs in the air.
        size = Vector3(1.0f, 0.02f, 1.0f);
    }
    if (k == "Fire") {
        color = engine::Color(1.0f, 0.45f, 0.05f, 0.85f);
        size = Vector3::one * 0.35f;
    }
    if (k == "Ice") {
        color = engine::Color(0.6f, 0.85f, 1.0f, 0.8f);
        size = Vector3::one * 0.14f;
    }
    if (k == "Lightning") {
        color = engine::Color(0.85f, 0.8f, 1.0f, 0.6f);
        size = Vector3::one * 0.3f;
    }
    const bool stays = k == "BloodPool";
    return engine::Prefab(name, [name, k, color, size, stays] {
        GameObject* go = GameObject::Create(name);
        go->layer = layers::IgnoreRaycast;
        // Perk impacts must read apart from blood and dust at a glance, by shape as well as
        // colour: a fireball with a hot core, a spray of ice shards, a bolt with its flash.
        if (k == "Ice") {
            Shape(go, engine::PrimitiveType::Cube, size, color);
            // Offsets from the centre cube, which double as the source of each shard's tilt below,
            // so moving a shard also turns it.
            const Vector3 shards[] = {
                {0.14f, 0.08f, 0.0f}, {-0.1f, 0.12f, 0.05f}, {0.02f, -0.12f, -0.06f}};
            for (const Vector3& at : shards) {
                GameObject* shard = Part("Shard", go, at);
                // Scaling the offset by 300 gives each shard its own angle without a second table.
                // The first, at (0.14, 0.08, 0), is turned by (24, 42, 45) degrees.
                shard->transform()->SetLocalRotation(
                    engine::Quaternion::Euler(at.y * 300.0f, at.x * 300.0f, 45.0f));
                Shape(shard, engine::PrimitiveType::Cube, Vector3(0.06f, 0.16f, 0.06f), color);
            }
        } else if (k == "Lightning") {
            Shape(go, engine::PrimitiveType::Sphere, size, color);
            Shape(Part("Bolt", go, Vector3::zero), engine::PrimitiveType::Cube,
                  Vector3(0.05f, 0.9f, 0.05f), engine::Color(1.0f, 1.0f, 1.0f, 0.95f));
        } else {
            Shape(go, engine::PrimitiveType::Sphere, size, color);
        }
        // The core is opaque and about half as wide as the fireball, which is slightly
        // transparent, so it shows through from inside.
        if (k == "Fire")
            Shape(Part("Core", go, Vector3::zero), engine::PrimitiveType::Sphere,
                  Vector3::one * 0.18f, engine::Color(1.0f, 0.9f, 0.3f, 1.0f));
        // Puffs vanish on their own; a pool of blood stays until its pool wraps round.
        if (!stays) go->AddComponent<AutoDisablerOrDestroyer>()->DelayToCheck = 1.0f;
        return go;
    });
}

// Gives null when the mixer is missing, and does not report it. The lookup is repeated on each
// call, so nothing here holds on to an old mixer.
engine::AudioMixerGroupPtr MixerGroup(const char* name) {
    engine::AudioMixerPtr mixer = engine::AudioMixer::Find("Main");
    return mixer ? mixer->FindGroup(name) : nullptr;
}

// Adds a source with its clip already chosen and returns it, so the caller can adjust it further.
// AudioSourcePlayer differs in making a separate object with no clip set.
engine::AudioSource* AddSound(GameObject* go, const char* clip, bool playOnAwake, bool spatial) {
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = playOnAwake;
    source->clip = engine::AudioClip::Find(clip);
    source->outputAudioMixerGroup = MixerGroup("Sound");
    if (spatial) {
        // Fully positional, with the same near distance as AudioSourcePlayer, so both kinds of
        // source fade alike. A source that is not spatial keeps the component's defaults.
        source->spatialBlend = 1.0f;
        source->minDistance = 8.0f;
    }
    return source;
}

engine::Prefab AudioSourcePlayer(bool spatial) {
    return engine::Prefab(spatial ? "SpatialAudioSourcePrefab" : "AudioSourcePrefab", [spatial] {
        GameObject* go = GameObject::Create("AudioSourcePrefab");
        auto* source = go->AddComponent<engine::AudioSource>();
        // The object carries no clip of its own: whoever takes a player from this prefab has to
        // give it one.
        source->playOnAwake = true;
        source->outputAudioMixerGroup = MixerGroup("Sound");
        if (spatial) {
            // Soldiers fire from tens of metres: a near distance of 8 m keeps a shot at 40 m
            // at a fifth of its level instead of the fortieth a 1 m rolloff would leave.
            source->spatialBlend = 1.0f;
            source->minDistance = 8.0f;
        }
        // Switches the player off when it is done instead of destroying it, so the same object can
        // be used again.
        go->AddComponent<AutoDisablerOrDestroyer>()->IsToDestroy = false;
        return go;
    });
}

engine::Prefab Weapon(std::shared_ptr<WeaponDataScriptable> record) {
    // A null record is allowed: the weapon is then named Weapon, takes the pistol's size and
    // sounds, and has no info. The lambda shares ownership of the record, which keeps it alive as
    // long as the prefab.
    const std::string name = record ? record->WeaponName : std::string("Weapon");
    return engine::Prefab(name, [record, name] {
        GameObject* go = GameObject::Create(name);
        // Drawn with the player's character over the shoulder, never through the scope.
        go->layer = layers::PlayerBody;
        const bool sniper = record && record->WeaponTypeIs == WeaponType::Sniper;
        // As with the agents' guns, the other parts are placed from the length. A sniper rifle 1.1
        // long is drawn from -0.11 to 0.99, with its flash at 1.045.
        const Vector3 size = sniper ? Vector3(0.08f, 0.12f, 1.1f) : Vector3(0.06f, 0.14f, 0.28f);
        ShowModel(Shape(go, engine::PrimitiveType::Cube, size, engine::Color(0.12f, 0.12f, 0.13f),
                        Vector3(0, 0, size.z * 0.4f)),
                  name);
        auto* weapon = go->AddComponent<WeaponData>();
        weapon->myInfo = record;
        weapon->AudioSourcePrefab = AudioSourcePlayer();
        auto clip = [](const char* n) { return engine::AudioClip::Find(n); };
        weapon->WeaponFireSounds = {clip(sniper ? "SniperShot" : "PistolShot")};
        weapon->WeaponReloadSounds = {clip(sniper ? "SniperReload" : "PistolReload")};
        weapon->WeaponOpenSounds = {clip("WeaponSwitch")};
        GameObject* flash = GameObject::Create("MuzzleFlash", go->transform());
        // The same layer as the gun, so the flash is shown and hidden together with it in each
        // view.
        flash->layer = layers::PlayerBody;
        flash->transform()->SetLocalPosition(Vector3(0, 0.02f, size.z * 0.95f));
        Shape(flash, engine::PrimitiveType::Sphere, Vector3::one * 0.12f,
              engine::Color(1.0f, 0.85f, 0.3f));
        // The flash carries its own timer of 0.06 seconds, a little under four frames at 60 a
        // second; the flash on an agent's gun has none.
        flash->AddComponent<AutoDisablerOrDestroyer>()->DelayToCheck = 0.06f;
        flash->SetActive(false);
        weapon->MuzzleFlashObject = flash;
        // Only a shape: unlike the agents' bullet it has no component that moves it, so the code
        // that spawns it must do so.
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
