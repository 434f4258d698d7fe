/*
 * Builds the playable mission scene in code: managers, camera rig, player with its character
 * models, and the interface loaded from ui/controller.json, then hands each manager the objects it
 * works on. BuildController runs straight through once, and later stages read what earlier ones
 * set, so the order of its blocks matters. The small helpers above it create child objects and
 * look up animator controllers and audio clips by name, reporting a name that is not found through
 * SceneWiring::Fail. The shop's content may be absent, in which case the steps that draw on it are
 * skipped or fall back to a default. The player, its models, the kill camera's bullet and the
 * input manager are left switched off at the end, for other code to switch on.
 */
#include <cstdio>
#include <string>
#include <utility>

#include "common/PoolHandler.h"
#include "engine/anim/AnimationContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchPad.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/ai/EnemyDetectionSystem.h"
#include "game/core/AutoDisablerOrDestroyer.h"
#include "game/core/GameManager.h"
#include "game/core/ItemHudDisplayManager.h"
#include "game/core/LevelObjectsSpawner.h"
#include "game/core/RewardsScrollerScript.h"
#include "game/core/SafeAreaScript.h"
#include "game/core/TutorialManager.h"
#include "game/core/WinScreenRewardsScript.h"
#include "game/player/AimControllerManager.h"
#include "game/player/AutoTargeterManager.h"
#include "game/player/BezierCurveFollow.h"
#include "game/player/CharacterIK.h"
#include "game/player/CharacterInGameData.h"
#include "game/player/CharacterInGameDataManager.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ControllerManager.h"
#include "game/player/CrossHairAnimatorManager.h"
#include "game/player/FiringManager.h"
#include "game/player/InputControlManager.h"
#include "game/player/LayerAndTagCheckerManager.h"
#include "game/player/PerkBulletManager.h"
#include "game/player/PlayerBodyFraming.h"
#include "game/player/SlowMotionBulletScript.h"
#include "game/player/WeaponsCameraRotation.h"
#include "meta/CoinAnimCostum.h"
#include "meta/GlowFromScript.h"
#include "meta/GlowStarsEffect.h"
#include "meta/HeaderManager.h"
#include "scenes/BannerPlacement.h"
#include "scenes/GameContent.h"
#include "scenes/Layers.h"
#include "scenes/MapFile.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"
#include "scenes/SettingsScreens.h"
#include "scenes/prefabs/Prefabs.h"
#include "services/RateUsDialogueScript.h"

using engine::GameObject;
using engine::Vector3;

namespace scenes {

namespace {

// The position is in the parent's space, so a child follows its parent's moves and turns, and
// leaving it out puts the child exactly on the parent. The parent is used straight away and must
// not be null; root objects are made with GameObject::Create instead.
GameObject* Child(const char* name, GameObject* parent, Vector3 localPos = Vector3::zero) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(localPos);
    return go;
}

// The controller is looked up by name in the loaded animation content, so the string passed in has
// to match an entry there. The component is added before the lookup, and the animator is returned
// for callers that need to set bones or keep a reference.
engine::Animator* AnimatorWith(GameObject* go, const char* controller) {
    auto* a = go->AddComponent<engine::Animator>();
    auto found = engine::AnimatorController::Find(controller);
    // The failure names both the content file and the table inside it, so a misspelt controller
    // name can be traced from the message alone.
    if (!found)
        SceneWiring::Fail(engine::kAnimationContentPath, "$.controllers",
                          std::string("no animator controller named \"") + controller + "\"");
    a->SetRuntimeAnimatorController(std::move(found));
    return a;
}

// Resolves the name while the scene is being built, so a wrong clip name is reported at load
// rather than when the sound is first wanted.
engine::AudioClipPtr Clip(const char* name) {
    engine::AudioClipPtr clip = engine::AudioClip::Find(name);
    if (!clip)
        SceneWiring::Fail(engine::kAudioClipTablePath, "$.clips",
                          std::string("no audio clip named \"") + name + "\"");
    return clip;
}

// The shop's name of a character, which is also the key of its model.
std::string CharacterName(const GameContent* content, int index) {
    // Without content, or with no record at this index, the result is an empty name.
    // BuildCharacter then still makes the body, with that empty name as its model key.
    if (content == nullptr) return {};
    auto record = content->items.CharacterAt(index);
    return record ? record->CharacterName : std::string();
}

// One of the player's character models: a body with spine and hands, weapon holders and the
// character animator. Models start switched off; the equipped one is switched on when armed.
CharacterInGameData* BuildCharacter(GameObject* parent, int index, engine::Color color,
                                    const std::string& modelName) {
    // The index becomes part of the object's name, so index 2 gives "Character2". The temporary
    // string lives until the whole statement ends, which keeps the c_str pointer valid during the
    // call.
    GameObject* model = Child(("Character" + std::to_string(index)).c_str(), parent);
    // The model's root and its body sit on different layers on purpose: the shot mask leaves out
    // Player, while the scoped camera leaves out PlayerBody. Merging the two would change one of
    // those rules.
    model->layer = layers::Player;
    GameObject* body = Child("Body", model);
    body->layer = layers::PlayerBody;
    auto* shape = body->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Capsule);
    shape->size = Vector3(0.6f, 1.75f, 0.6f);
    // Half of the 1.75 height, so the capsule's lower end rests at the body's origin and the
    // character stands on the ground instead of being sunk into it.
    shape->center = Vector3(0, 0.875f, 0);
    shape->material.color = color;
    shape->model = modelName;
    GameObject* spine = Child("Spine", body, Vector3(0, 1.25f, 0));
    // Arms of two 0.28 m bones from the shoulders, elbows bent down and out, so the hands
    // rest where the weapons are held and the IK goals can bend them onto the grips.
    GameObject* upperArmR = Child("UpperArmR", spine, Vector3(0.2f, 0.2f, 0));
    // Each offset is one bone long: the root of 0.178² + 0.208² + 0.058² is about 0.28, and the
    // hand's offset below comes to the same. Added up from the spine, the right hand rests at
    // (0.25, 0.05, 0.30), in front of the body and a little above the spine's origin.
    GameObject* lowerArmR = Child("LowerArmR", upperArmR, Vector3(0.178f, -0.208f, 0.058f));
    GameObject* handR = Child("HandR", lowerArmR, Vector3(-0.128f, 0.058f, 0.242f));
    // The left arm is the right one with x negated and y and z unchanged. A change to one arm has
    // to be repeated on the other to keep them mirrored.
    GameObject* upperArmL = Child("UpperArmL", spine, Vector3(-0.2f, 0.2f, 0));
    GameObject* lowerArmL = Child("LowerArmL", upperArmL, Vector3(-0.178f, -0.208f, 0.058f));
    GameObject* handL = Child("HandL", lowerArmL, Vector3(0.128f, 0.058f, 0.242f));
    auto* data = model->AddComponent<CharacterInGameData>();
    data->mySpineBone = spine->transform();
    data->myRightHandBone = handR->transform();
    data->myLeftHandBone = handL->transform();
    data->myAnimator = AnimatorWith(model, "PlayerCharacter");
    using engine::HumanBodyBones;
    // Tells the animator which object plays each humanoid bone, since this skeleton is made of
    // plain objects. A bone added to the hierarchy above needs its own row here before it can be
    // reached through its HumanBodyBones id.
    const std::pair<HumanBodyBones, GameObject*> bones[] = {
        {HumanBodyBones::Spine, spine},
        {HumanBodyBones::RightUpperArm, upperArmR},
        {HumanBodyBones::RightLowerArm, lowerArmR},
        {HumanBodyBones::RightHand, handR},
        {HumanBodyBones::LeftUpperArm, upperArmL},
        {HumanBodyBones::LeftLowerArm, lowerArmL},
        {HumanBodyBones::LeftHand, handL}};
    for (const auto& [bone, go] : bones)
        data->myAnimator->SetBoneTransform(bone, go->transform());
    // The in-hand holders have no offset, so a weapon placed on one sits exactly at the hand and
    // moves with it, including when IK bends the arm.
    data->PistolInRightHandPos = Child("PistolInRightHandPos", handR)->transform();
    data->PistolInLeftHandPos = Child("PistolInLeftHandPos", handL)->transform();
    data->RifleInHandPos = Child("RifleInHandPos", handR)->transform();
    // The holster hangs on the body rather than the spine, so it does not lean when the spine
    // bends. Its x of 0.3 is half the capsule's 0.6 width, which puts it right at the side of the
    // body.
    data->PistolOnLegPos = Child("PistolOnLegPos", body, Vector3(0.3f, 0.85f, 0))->transform();
    // On the spine, so the rifle on the back leans with the back as the look bends it; slung
    // muzzle up and across, not sticking out through the chest.
    data->RifleOnBackPos = Child("RifleOnBackPos", spine, Vector3(0, -0.2f, -0.2f))->transform();
    data->RifleOnBackPos->SetLocalRotation(engine::Quaternion::Euler(-85.0f, 0.0f, 15.0f));
    // Two-handed pistol grip per cover side (0: pistol in the left hand, 1: in the right).
    auto* ik = model->AddComponent<CharacterIK>();
    // The IK works on the same animator whose bones were registered above, so this has to come
    // after that table has been applied.
    ik->_Animator = data->myAnimator;
    for (int side = 0; side < 2; ++side) {
        // The sign mirrors the hand goals between the two sides: side 0 puts the right hand at x =
        // -0.1 and the left at -0.05, side 1 at 0.1 and 0.05. The elbow goals do not use it,
        // because a right elbow stays on the right whichever way the pistol is held.
        const float s = side == 0 ? -1.0f : 1.0f;
        // The grip hangs on the spine, so the hand and elbow goals tilt along with the upper body.
        GameObject* grip = Child(side == 0 ? "IKSide0" : "IKSide1", spine);
        CharacterIKForm form;
        form.name = grip->name;
        form.RightHandObj = Child("RightHand", grip, Vector3(0.1f * s, 0.1f, 0.45f))->transform();
        form.RightElbowObj = Child("RightElbow", grip, Vector3(0.35f, -0.2f, 0.1f))->transform();
        form.LeftHandObj = Child("LeftHand", grip, Vector3(0.05f * s, 0.08f, 0.42f))->transform();
        form.LeftElbowObj = Child("LeftElbow", grip, Vector3(-0.35f, -0.2f, 0.1f))->transform();
        // Pushed in loop order, so a form's place in the list follows its cover side, 0 and then
        // 1. Reordering the loop would swap the grips.
        ik->CharacterIKSideWise.push_back(form);
    }
    model->SetActive(false);
    return data;
}

}  // namespace

// The scene parameter has no name because nothing here reads it; objects come from
// GameObject::Create. There are two ways out, the early return when the layout fails and the
// normal end, and both leave the input object switched off.
void BuildController(engine::Scene&) {
    // May be null, so the uses below test it first. Without it the mission gets a single
    // character, no weapon prefabs, and whatever reward settings the win screen's component starts
    // with.
    const GameContent* content = GameContent::Current();

    // Managers.
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* spawner = GameObject::Create("LevelObjectsSpawner")->AddComponent<LevelObjectsSpawner>();
    spawner->EnemiesPrefab = prefabs::Enemy();
    spawner->BossPrefab = prefabs::Boss();
    spawner->VipPrefab = prefabs::Vip();
    spawner->CivilianPrefab = prefabs::Civilian();
    spawner->ChestPrefab = prefabs::Chest();
    // The bound is inclusive and the prefabs are pushed in enum order, so a weapon's position in
    // the list follows its AIWeaponTypes value. A type added after Uzi2Handed is not picked up
    // until this bound is moved.
    for (int i = 0; i <= static_cast<int>(AIWeaponTypes::Uzi2Handed); ++i)
        spawner->AiWeapons.push_back(prefabs::AiWeapon(static_cast<AIWeaponTypes>(i)));
    auto* firing = GameObject::Create("FiringManager")->AddComponent<FiringManager>();
    auto* aim = GameObject::Create("AimControllerManager")->AddComponent<AimControllerManager>();
    auto* look = GameObject::Create("WeaponsCameraRotation")->AddComponent<WeaponsCameraRotation>();
    auto* cross =
        GameObject::Create("CrossHairAnimatorManager")->AddComponent<CrossHairAnimatorManager>();
    auto* cini = GameObject::Create("CiniCameraController")->AddComponent<CiniCameraController>();
    // Kept in its own variable because the object itself, not just its component, is switched off
    // at both ends of this function.
    GameObject* inputObject = GameObject::Create("InputControlManager");
    auto* input = inputObject->AddComponent<InputControlManager>();
    auto* controller = GameObject::Create("ControllerManager")->AddComponent<ControllerManager>();
    auto* characters = GameObject::Create("CharacterInGameDataManager")
                           ->AddComponent<CharacterInGameDataManager>();

    // Camera rig: a base that follows the camera route's curves, the look pivots on it, and
    // under them the holder of the player camera, which eases between the close position (at
    // the pivots) and the far one the pistol's last kill sets.
    GameObject* base = GameObject::Create("CameraBaseHolder");
    auto* follow = base->AddComponent<BezierCurveFollow>();
    // The left-right pivot is the outer one and the up-down pivot sits inside it. Turning
    // therefore stays about the base's upright axis and pitching tilts around the already turned
    // side axis, which keeps the horizon level; swapping the two would roll the view.
    GameObject* leftPivot = Child("LeftRotate", base);
    GameObject* upDownPivot = Child("UpDownRotate", leftPivot);
    GameObject* holder = Child("MainCameraPosHolder", upDownPivot);
    // A sibling of the camera holder under the same pivots, so the close position turns with the
    // look and the holder can move away from it and back.
    GameObject* close = Child("CameraClosePos", upDownPivot);
    // The far view is a place in the level, so it stays put while the base turns or travels.
    GameObject* far = GameObject::Create("CameraFarPos");
    GameObject* cameraObject = Child("PlayerCamera", holder);
    {
        // Placed on the base rather than under the pivots, so it travels along the route without
        // being turned by the look, although it is given both pivots to work with. Its own
        // transform serves as the targeting object.
        auto* targeter = Child("AutoTargeter", base)->AddComponent<AutoTargeterManager>();
        targeter->AutoTargeterObject = targeter->transform();
        targeter->UpDownRotateObject = upDownPivot->transform();
        targeter->LeftRotateObject = leftPivot->transform();
    }
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->nearClipPlane = 0.1f;
    // Reaches past the 400 firing range set below, so a target that can be shot also lies within
    // the drawing distance.
    camera->farClipPlane = 600.0f;
    // Shows each layer except Scope. The controller's NormalCameraCulling is set to the same mask
    // later, so the first frame already matches the unscoped view; change them together.
    camera->cullingMask = ~layers::Bit(layers::Scope);
    // The listener rides on the camera, so sounds are heard from where the player is looking.
    cameraObject->AddComponent<engine::AudioListener>();
    cini->myPlayerCamera = camera;
    cini->MainCameraPosHolderObject = holder->transform();
    cini->CameraClosePos = close->transform();
    cini->CameraFarPos = far->transform();
    cini->CameraBaseHolder = base;
    look->UpDownRotateObject = upDownPivot->transform();
    look->LeftRotateObject = leftPivot->transform();
    // The first two values mirror each other, so the left-right range is centred on straight
    // ahead. The up-down range below does the same with 25 to either side.
    look->RotationLocks.LeftRightRotationLock = {-mapfile::kDefaultViewTurn,
                                                 mapfile::kDefaultViewTurn, 0.0f, 0.4f};
    look->RotationLocks.UpDownRotationLock = {-25.0f, 25.0f, 0.0f, 0.4f};
    // Aiming and looking share this one rotation component, so both act on the same pair of
    // pivots.
    aim->WeaponsCameraRotationScript = look;
    aim->aimTransform = cameraObject->transform();
    // Set this before the interface part below: the crosshair's detection takes its camera, range,
    // inaccuracy and mask from these firing fields.
    firing->PlayerCamera = camera;
    firing->SlowMoBulletIniPoint = cameraObject->transform();
    firing->range = 400.0f;
    firing->SuspiciosRange = mapfile::kAlarmRange;
    firing->inaccuracy = 0.004f;
    // The bits are joined first and then inverted, which leaves each layer except these three. A
    // shot's ray therefore passes through anything on the Player, IgnoreRaycast or UI layers
    // instead of stopping there.
    firing->mask = ~(layers::Bit(layers::Player) | layers::Bit(layers::IgnoreRaycast) |
                     layers::Bit(layers::UI));
    spawner->LookAtPlayerPosForHealth = cameraObject->transform();
    gm->myPlayerCamera = camera;

    // Shot resolution: impact pools, the kill camera's bullet, the push given to dead bodies.
    {
        auto* impacts = GameObject::Create("LayerAndTagCheckerManager")
                            ->AddComponent<LayerAndTagCheckerManager>();
        // The kind is used twice, once in the pool object's name and once as the key of the impact
        // prefab: "Dirt" gives an object "DirtImpactPool" filled from prefabs::Impact("Dirt"). The
        // prefab list has one entry, so a pool holds a single sort of impact.
        auto pool = [impacts](const char* kind, int size) {
            GameObject* go =
                Child((std::string(kind) + "ImpactPool").c_str(), impacts->gameObject());
            auto* p = go->AddComponent<PoolHandler>();
            p->Impacts = {prefabs::Impact(kind)};
            p->MaxPoolSize = size;
            return p;
        };
        impacts->ImpactPools.DirtImpactPool = pool("Dirt", 10);
        impacts->ImpactPools.BloodImapctPool = pool("Blood", 10);
        // These strings have to be the kinds that prefabs::Impact knows, and they differ in places
        // from the field names, so do not derive one from the other.
        impacts->ImpactPools.BloodPondPool = pool("BloodPool", 6);
        impacts->ImpactPools.FireBulletImpact = pool("Fire", 10);
        impacts->ImpactPools.IceBulletImpact = pool("Ice", 10);
        impacts->ImpactPools.LightingBulletImpact = pool("Lightning", 10);
        // Made as a child of the player camera, the bullet starts at the eye, the same point that
        // firing uses as the slow-motion start.
        GameObject* bullet = Child("SlowMotionBullet", cameraObject);
        auto* slow = bullet->AddComponent<SlowMotionBulletScript>();
        firing->SlowMotionBulletObject = slow;
        GameObject* body = Child("BulletBase", bullet);
        auto* shape = body->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Capsule);
        shape->size = Vector3(0.03f, 0.03f, 0.09f);
        shape->material.color = engine::Color(0.75f, 0.6f, 0.25f);
        // The round itself at its real size, nose along the flight.
        shape->model = "SlowMotionBullet";
        // The visible round has its own switch apart from the bullet object, which is switched off
        // further down. Both have to be on before the round can be seen.
        body->SetActive(false);
        slow->BulletBase = body;
        // The camera sits on its mount through the flight (its own easing runs in game time,
        // which all but stops) while the mount eases onto the bullet in real time: each mount
        // starts behind and beside the bullet, turned toward its line, and carries the camera in.
        const struct {
            const char* name;
            Vector3 position;
            Vector3 euler;
        } mounts[] = {{"FollowRight", Vector3(0.35f, 0.1f, -0.9f), Vector3(4, -18, 0)},
                      {"FollowLeft", Vector3(-0.35f, 0.1f, -0.9f), Vector3(4, 18, 0)},
                      {"FollowHigh", Vector3(0.0f, 0.45f, -1.0f), Vector3(20, 0, 0)}};
        // Worked through for FollowRight: from 0.9 behind, a turn of 18 degrees moves the view
        // line about 0.29 sideways by the time it reaches the bullet, so the 0.35 offset shrinks
        // to about 0.06. FollowHigh drops about 0.36 over its 1.0 and passes some 0.09 above the
        // round. Moving a mount means adjusting its angles as well, or the bullet drifts out of
        // the middle of the picture.
        for (const auto& m : mounts) {
            GameObject* mount = Child(m.name, bullet, m.position);
            mount->transform()->SetLocalRotation(engine::Quaternion::Euler(m.euler));
            slow->BulletFollowPoint.emplace_back(mount->transform());
        }
        bullet->SetActive(false);
        firing->BulletPushForce = 40.0f;
    }

    // The player's body walks the route on the navigation mesh; it is switched on at set-up.
    GameObject* player = GameObject::Create("Player");
    player->layer = layers::Player;
    auto* agent = player->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.4f;
    agent->height = 1.8f;
    // With an acceleration of 40 the agent reaches this speed in a quarter of a second, over about
    // 1.25 units. A half turn at 720 degrees a second takes as long.
    agent->speed = 10.0f;
    agent->angularSpeed = 720.0f;
    agent->acceleration = 40.0f;
    // Zero makes the agent head for the route point itself rather than halt short of it.
    agent->stoppingDistance = 0.0f;
    // A separate holder between the player and its models, so they walk with the agent and yet can
    // be hidden together. A model shows when the player, this holder and the model itself are all
    // active.
    GameObject* models = Child("Characters", player);
    {
        auto* framing = models->AddComponent<PlayerBodyFraming>();
        // Framing the body needs the look's pitch and the camera, which is why the rig has to
        // exist before the player is built.
        framing->LookPivot = upDownPivot->transform();
        framing->ViewCamera = camera;
    }
    models->SetActive(false);
    const engine::Color looks[] = {engine::Color(0.2f, 0.25f, 0.3f),
                                   engine::Color(0.3f, 0.28f, 0.2f),
                                   engine::Color(0.12f, 0.12f, 0.12f)};
    // At least one character is built even when there is no content or its category is empty: a
    // size of 0 becomes 1, so the character list is not left empty.
    const int characterCount =
        content ? std::max(1, content->items.CategorySize(ShopItemTypes::Character)) : 1;
    // Built in the shop's order, so a character's place in AllCharacters matches its shop index.
    // The colours repeat after three: character 3 takes the first again. The divisor has to follow
    // the length of the colour array.
    for (int i = 0; i < characterCount; ++i)
        characters->AllCharacters.emplace_back(
            BuildCharacter(models, i, looks[i % 3], CharacterName(content, i)));
    if (content != nullptr) {
        content->items.LoadStoredLevels();  // the mission plays with the upgrades bought
        // Follows the loading of the stored levels, since the prefabs are made from the shop's
        // weapon records. List positions follow the shop's indices here too, and the rifle list
        // below is filled from the Sniper category.
        for (int i = 0; i < content->items.CategorySize(ShopItemTypes::Pistol); ++i)
            characters->PistolPrefabs.push_back(
                prefabs::Weapon(content->items.WeaponAt(ShopItemTypes::Pistol, i)));
        for (int i = 0; i < content->items.CategorySize(ShopItemTypes::Sniper); ++i)
            characters->RiflesPrefabs.push_back(
                prefabs::Weapon(content->items.WeaponAt(ShopItemTypes::Sniper, i)));
    }
    // Switched off only after the models and their components are in place. Later lines still hand
    // out references to it, which works on an inactive object.
    player->SetActive(false);
    follow->PlayerTargetObj = player;
    controller->myNavMeshAgent = agent;
    controller->PlayerCamera = camera;
    // The character and its weapons show over the shoulder, and never through the scope.
    controller->NormalCameraCulling = ~layers::Bit(layers::Scope);
    // The counterpart of the normal mask: this one drops PlayerBody and keeps Scope. Switching
    // between the two swaps the over-the-shoulder body for the scope without enabling or disabling
    // objects.
    controller->SniperCameraCulling = ~layers::Bit(layers::PlayerBody);
    controller->CameraFovValueIncrimenter = 1.5f;
    controller->AudioSourcePrefab = prefabs::AudioSourcePlayer();
    for (const char* n : {"HurtFemale1", "HurtFemale2"})
        controller->FemaleHurtSounds.push_back(Clip(n));
    for (const char* n : {"HurtMale1", "HurtMale2"})
        controller->MaleHurtSounds.push_back(Clip(n));
    controller->myInputControlManager = input;
    // Gives the game manager the holder, not the player, so it can show or hide the models while
    // the agent's own object stays as it is.
    gm->CharacterInGameObject = models;

    // The in-mission interface.
    SceneLayout ui = SceneLayout::Load("ui/controller.json");
    // By now the managers, the rig and the player exist, but none of their interface references
    // are set. Stopping here avoids filling them from an empty layout, and the input manager is
    // switched off so it does not run against missing controls.
    if (ui.root() == nullptr) {
        // The failed layout fails the scene's load.
        inputObject->SetActive(false);
        return;
    }
    ui.root()->AddComponent<SafeAreaScript>();
    // This lookup and the similar ones below hold the layout by reference, and the layout is local
    // to this function. They are meant for immediate use and must not be captured by a listener or
    // callback that outlives the build.
    auto go = [&ui](const char* path) { return ui.FindGameObject(path); };
    auto text = [&ui](const char* path) { return ui.Find<engine::Text>(path); };
    // Banners only where play has stopped: the square one above the pause screen's buttons, the
    // strip below the end screens'.
    PlaceBanner(go("PauseScreen"), NorvaneMediation::BannerType::SqaureBanner,
                NorvaneMediation::BannerPosition::TopCenter);
    PlaceBanner(go("WinScreen"), NorvaneMediation::BannerType::SimpleBanner,
                NorvaneMediation::BannerPosition::BottomCenter);
    PlaceBanner(go("LoseScreen"), NorvaneMediation::BannerType::SimpleBanner,
                NorvaneMediation::BannerPosition::BottomCenter);
    auto image = [&ui](const char* path) { return ui.Find<engine::Image>(path); };
    auto button = [&ui](const char* path) { return ui.Find<engine::Button>(path); };
    auto group = [&ui](const char* path) { return ui.Find<engine::CanvasGroup>(path); };

    // A reference, so the assignments below land in the game manager's own struct and not in a
    // copy. The paths run from the layout's root through object names, so renaming or moving an
    // object in ui/controller.json means changing its path here as well.
    GameplayUiRefrecnces& r = gm->AllGameplayUiRefrences;
    r.PlayerHud = go("PlayerHudCanves/PlayerHud");
    r.NumberOfBulletsText = text("PlayerHudCanves/PlayerHud/Bullets/NumberOfBulletsText");
    r.NumberOfHealthBoxText = {text("PlayerHudCanves/PlayerHud/MedKits/NumberOfHealthBoxText")};
    // The animator goes on the text's own object, so the text has to be found first; without it
    // the animation reference simply stays unset.
    if (r.NumberOfBulletsText)
        r.NumberOfBulletsAnim = AnimatorWith(r.NumberOfBulletsText->gameObject(), "HudCounter");
    r.EnemyShowImage = image("PlayerHudCanves/PlayerHud/Enemies/EnemyShowImage");
    r.NumberOfEnemies = text("PlayerHudCanves/PlayerHud/Enemies/NumberOfEnemies");
    r.BossShowBase = go("PlayerHudCanves/PlayerHud/BossShowBase");
    r.BossShowImage = image("PlayerHudCanves/PlayerHud/BossShowBase/BossShowImage");
    r.NumberOfBoss = text("PlayerHudCanves/PlayerHud/BossShowBase/NumberOfBoss");
    r.ShowSpeicalTargetShowImage = image("PlayerHudCanves/PlayerHud/ShowSpeicalTargetShowImage");
    r.NumberOfTotalEnemiesKills = text("PlayerHudCanves/PlayerHud/NumberOfTotalEnemiesKills");
    // Lies under Banners and not under PlayerHud, so hiding the HUD does not hide it.
    r.VipShowBase = go("Banners/VipShowBase");
    r.VipShowImage = image("Banners/VipShowBase/VipShowImage");
    r.PauseBtn = button("PauseBtn");
    r.PauseScreenResumeBtn = button("PauseScreen/PauseScreenResumeBtn");
    r.PauseScreenHomeBtn = button("PauseScreen/PauseScreenHomeBtn");
    r.PauseScreenRestartBtn = button("PauseScreen/PauseScreenRestartBtn");
    r.PauseScreen = go("PauseScreen");
    r.WinScreen = go("WinScreen");
    r.WinScreenBlock = go("WinScreen/WinScreenBlock");
    r.WinScreenClaimGold = go("WinScreen/WinScreenClaimGold");
    r.BtnWinNext = button("WinScreen/BtnWinNext");
    r.BtnWinClaimNext_Normal = button("WinScreen/BtnWinClaimNext_Normal");
    r.BtnWinClaimNext_Special = button("WinScreen/BtnWinClaimNext_Special");
    // Held here as a plain object for showing and hiding. The scroller component is added to the
    // same object further down.
    r.WinScreenScrollerReward_Normal = go("WinScreen/WinScreenScrollerReward_Normal");
    r.WinScreenScrollerReward_Special = go("WinScreen/WinScreenScrollerReward_Special");
    r.TotalHeadShotText = text("WinScreen/TotalHeadShotText");
    r.TotalHeadShotGoldText = text("WinScreen/TotalHeadShotGoldText");
    r.TotalAccuracyText = text("WinScreen/TotalAccuracyText");
    r.TotalAccuracyGoldText = text("WinScreen/TotalAccuracyGoldText");
    r.TotalHealthText = text("WinScreen/TotalHealthText");
    r.TotalHealthGoldText = text("WinScreen/TotalHealthGoldText");
    r.TotalEarningText = text("WinScreen/TotalEarningText");
    r.LoseScreen = go("LoseScreen");
    r.LoseFailedIcon_Normal = image("LoseScreen/LoseFailedIcon_Normal");
    r.LoseFailedIcon_Vip = image("LoseScreen/LoseFailedIcon_Vip");
    r.LoseText_Died = go("LoseScreen/LoseText_Died");
    r.LoseText_Vip = go("LoseScreen/LoseText_Vip");
    r.BtnLoseRevive = button("LoseScreen/BtnLoseRevive");
    r.BtnLoseNextNormal = button("LoseScreen/BtnLoseNextNormal");
    r.BtnLoseSkip = button("LoseScreen/BtnLoseSkip");
    r.BtnLoseNextVip = button("LoseScreen/BtnLoseNextVip");

    gm->ControllerCanves = go("ControllerCanves");
    gm->PlayerHudCanves = go("PlayerHudCanves");
    gm->BodyShotShowObject = go("PlayerHudCanves/HudBanners/BodyShotShowObject");
    gm->HeadShotShowObject = go("PlayerHudCanves/HudBanners/HeadShotShowObject");
    gm->EnemiesAlertShowObject = go("PlayerHudCanves/HudBanners/EnemiesAlertShowObject");
    gm->EnemiesAlertIconShowObject = go("PlayerHudCanves/HudBanners/EnemiesAlertIconShowObject");
    gm->KillBossShowObject = go("PlayerHudCanves/HudBanners/KillBossShowObject");
    gm->BossKilledShowObject = go("PlayerHudCanves/HudBanners/BossKilledShowObject");
    gm->VipIsRunningObject = go("PlayerHudCanves/HudBanners/VipIsRunningObject");
    gm->KillEnemyShowObjectTut = go("Banners/KillEnemyShowObjectTut");
    gm->ExtraGoldScreen = go("ExtraGoldScreen");
    gm->ExtraGoldTextValues = {text("ExtraGoldScreen/ExtraGoldTextValue")};
    gm->BtnExtraGoldCollect = button("ExtraGoldScreen/BtnExtraGoldCollect");
    gm->BtnExtraGoldCollectReward = button("ExtraGoldScreen/BtnExtraGoldCollectReward");
    gm->HardTargetPopupObject = go("HardTargetPopupObject");
    gm->HardTargetPopupObjectLock = go("HardTargetPopupObject/HardTargetPopupObjectLock");
    gm->HardTargetPopup_ClaimBtn = button("HardTargetPopupObject/HardTargetPopup_ClaimBtn");
    gm->HardTargetPopup_ClaimBtn_Free =
        button("HardTargetPopupObject/HardTargetPopup_ClaimBtn_Free");
    gm->HardTargetPopup_NoThanks = button("HardTargetPopupObject/HardTargetPopup_NoThanks");
    // Banners switch themselves off after a moment.
    for (auto* banner : {gm->BodyShotShowObject.get(), gm->HeadShotShowObject.get(),
                         gm->KillBossShowObject.get(), gm->KillEnemyShowObjectTut.get()})
        if (banner) banner->AddComponent<AutoDisablerOrDestroyer>()->DelayToCheck = 1.5f;

    // Mission end: the header the win screen counts up, the reward box, the multiplier
    // scrollers and the coin bursts flying to the header's counters.
    engine::Text* headerCash = text("Header/HeaderBase/HeaderCashText");
    engine::Text* headerGoldPro = text("Header/HeaderBase/HeaderGoldProText");
    engine::Text* headerMedKits = text("Header/HeaderBase/HealthKitCashText");
    if (GameObject* headerBase = go("Header")) {
        auto* header = headerBase->AddComponent<HeaderManager>();
        header->headerUiItems.HeaderBase = go("Header/HeaderBase");
        header->headerUiItems.HeaderCashText = {headerCash};
        header->headerUiItems.HeaderGoldProText = {headerGoldPro};
        header->headerUiItems.HealthKitCashText = {headerMedKits};
    }
    // One clip shared by the counting texts and the reward box's filling sound, so it is looked up
    // a single time.
    const engine::AudioClipPtr tick = Clip("CountTick");
    // A text that was not found is passed over, so its counter is merely silent. The source does
    // not play on awake, because showing the win screen would otherwise start the ticks of its
    // counters at once.
    auto withSound = [&tick](engine::Text* t) {
        if (t == nullptr) return;
        auto* sound = t->gameObject()->AddComponent<engine::AudioSource>();
        sound->clip = tick;
        sound->playOnAwake = false;
        sound->outputAudioMixerGroup = prefabs::MixerGroup("Sound");
    };
    for (engine::Text* t :
         {r.TotalAccuracyText.get(), r.TotalHeadShotText.get(), r.TotalHealthText.get(),
          r.TotalEarningText.get(), headerCash, headerGoldPro, headerMedKits})
        withSound(t);
    // The return type is spelt out because one path returns nullptr and the other a component
    // pointer, which a lambda cannot deduce by itself. A burst absent from the layout gives null,
    // and an absent target leaves upperCoinPos untouched.
    auto coins = [&go](const char* path, engine::Text* flyTo) -> CoinAnimCostum* {
        GameObject* burst = go(path);
        if (burst == nullptr) return nullptr;
        // The sound comes first, so it is switched on when the burst's own switching on plays it.
        engine::AudioSource* pop = prefabs::AddSound(burst, "CoinBurst", false);
        auto* anim = burst->AddComponent<CoinAnimCostum>();
        anim->IsInGame = true;
        anim->CoinPopSound = pop;
        if (flyTo) anim->upperCoinPos = flyTo->transform();
        return anim;
    };
    // The four mission earnings fly to the cash counter, while the two extra reward bursts after
    // them go to the gold and med kit counters.
    r.TotalAccuracyCoinsAnim = coins("WinScreen/TotalAccuracyCoinsAnim", headerCash);
    r.TotalHeadShotCoinsAnim = coins("WinScreen/TotalHeadShotCoinsAnim", headerCash);
    r.TotalHealthCoinsAnim = coins("WinScreen/TotalHealthCoinsAnim", headerCash);
    r.TotalEarningCoinsAnim = coins("WinScreen/TotalEarningCoinsAnim", headerCash);
    gm->ExtraGoldScreenCoinsAnim_Gold =
        coins("RewardBursts/ExtraGoldScreenCoinsAnim_Gold", headerGoldPro);
    gm->ExtraGoldScreenCoinsAnim_MedKit =
        coins("RewardBursts/ExtraGoldScreenCoinsAnim_MedKit", headerMedKits);
    // This one flies to the med kit count on the playing HUD instead of the header's, unlike the
    // extra gold screen's med kit burst.
    gm->HardTargetPopupCoinsAnim_MedKit =
        coins("HardTargetPopupObject/HardTargetPopupCoinsAnim_MedKit",
              text("PlayerHudCanves/PlayerHud/MedKits/NumberOfHealthBoxText"));

    // The labels and the pointer are looked up under the scroller's own path, so both variants can
    // share this code as long as their children carry the same names. The zones are taken by value
    // and then moved in, so the caller's list is not copied twice.
    auto scroller = [&](const char* base, std::vector<int> zones) -> RewardsScrollerScript* {
        GameObject* object = go(base);
        if (object == nullptr) return nullptr;
        auto* s = object->AddComponent<RewardsScrollerScript>();
        const std::string b = base;
        s->MultiValueText2x = text((b + "/MultiValueText2x").c_str());
        s->MultiValueText3x = text((b + "/MultiValueText3x").c_str());
        s->MultiValueText4x = text((b + "/MultiValueText4x").c_str());
        s->MultiValueText5x = text((b + "/MultiValueText5x").c_str());
        s->ScrollerPointer = ui.Find<engine::RectTransform>(b + "/ScrollerPointer");
        s->ScrollerZones = std::move(zones);
        return s;
    };
    // The multiplier of each zone from one end to the other, with the best in the middle: 5 stands
    // at index 3 here and at index 2 in the special list, which has no 2 at all. Values stay
    // between 2 and 5 because those are the multipliers with a label.
    gm->rewardsScrollerScript_Normal =
        scroller("WinScreen/WinScreenScrollerReward_Normal", {2, 3, 4, 5, 4, 3, 2});
    gm->rewardsScrollerScript_Special =
        scroller("WinScreen/WinScreenScrollerReward_Special", {3, 4, 5, 4, 3});

    if (GameObject* panel = go("WinScreenRewardsPanel")) {
        auto* box = panel->AddComponent<WinScreenRewardsScript>();
        box->BoxFillerBase = image("WinScreenRewardsPanel/BoxFillerBase");
        box->BoxFiller = image("WinScreenRewardsPanel/BoxFiller");
        box->BoxPercentageText = text("WinScreenRewardsPanel/BoxPercentageText");
        box->BtnUnlockFree = button("WinScreenRewardsPanel/BtnUnlockFree");
        box->BtnUnlock = button("WinScreenRewardsPanel/BtnUnlock");
        box->BtnNoThanksUnlock = button("WinScreenRewardsPanel/BtnNoThanksUnlock");
        auto* fillSound = panel->AddComponent<engine::AudioSource>();
        fillSound->clip = tick;
        fillSound->playOnAwake = false;
        fillSound->outputAudioMixerGroup = prefabs::MixerGroup("Sound");
        box->FillingSoundObject = fillSound;
        // With no content loaded the panel still exists, but its reward list and filling speeds
        // keep the component's own starting values.
        if (content != nullptr) {
            box->AllRewardsList = content->winRewards.Items();
            box->FillAmountInc = content->winRewards.fillAmountInc;
            box->FillSoundLengthMulti = content->winRewards.fillSoundLengthMulti;
        }
        gm->winScreenRewards = box;
        if (GameObject* glowOrigin = go("WinScreenRewardsPanel/Glows")) {
            auto* glows = glowOrigin->AddComponent<GlowFromScript>();
            // The prefab is a function that makes a fresh glow when asked. It captures nothing, so
            // it can still be called after this function has returned.
            glows->GlowPrefab = {engine::Prefab("RewardGlow", [] {
                GameObject* glow = GameObject::Create<engine::RectTransform>("RewardGlow");
                auto* picture = glow->AddComponent<engine::Image>();
                // Alpha starts at 0, so a new glow is invisible until something raises it and does
                // not pop in at full strength.
                picture->color = engine::Color(1.0f, 0.95f, 0.6f, 0.0f);
                // Glows drift over the panel's buttons, and as raycast targets they would swallow
                // the taps meant for them.
                picture->raycastTarget = false;
                glow->GetComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(24, 24));
                return glow;
            })};
            glows->origin = glowOrigin->transform();
            glows->spawnLength = 120.0f;
            glows->travelRadius = 260.0f;
            glows->GlowMoveDurationRangeMin = 1.5f;
            glows->GlowMoveDurationRangeMax = 2.5f;
            glows->CanChangeSize = true;
            glows->StartSize = 0.5f;
            glows->EndSize = 1.5f;
            glows->GlowIntervalSpeedTypeIs = GlowIntervalSpeedType::Fast;
        }
        if (GameObject* starsBase = go("WinScreenRewardsPanel/GlowStars")) {
            auto* stars = starsBase->AddComponent<GlowStarsEffect>();
            // Each child found in the layout becomes a star, so stars can be added or removed
            // there without touching this loop. Adding components to the children does not alter
            // the child count being looped over.
            for (int i = 0; i < starsBase->transform()->childCount(); ++i) {
                GameObject* star = starsBase->transform()->GetChild(i)->gameObject();
                stars->GlowStarsObjects.emplace_back(star->AddComponent<engine::Animator>());
                // A star twinkles once, then is free to be picked again.
                star->AddComponent<AutoDisablerOrDestroyer>()->DelayToCheck = 0.8f;
            }
        }
    }

    controller->ControllerHudBase = go("ControllerCanves/ControllerHudBase");
    controller->SniperScopeBaseObject = go("PlayerHudCanves/SniperScopeBaseObject");
    controller->PistolScopeBaseObject = go("PlayerHudCanves/PistolScopeBaseObject");
    controller->PistolInHoldBgObject = go("PlayerHudCanves/PistolInHoldBgObject");
    // The same object as the line before, this time as its CanvasGroup, so the background can be
    // faded as well as switched on and off.
    controller->PistolInHoldBgCanvas = group("PlayerHudCanves/PistolInHoldBgObject");
    controller->MainFireBtn = go("ControllerCanves/ControllerHudBase/MainFireBtn");
    controller->TouchFireBtn = go("ControllerCanves/ControllerHudBase/TouchFireBtn");
    controller->MainWeaponChangeBtn = go("ControllerCanves/ControllerHudBase/MainWeaponChangeBtn");
    controller->CancelAim = go("ControllerCanves/ControllerHudBase/CancelAim");
    controller->CancelAimActiveObject =
        go("ControllerCanves/ControllerHudBase/CancelAimActiveObject");
    controller->ReloadingWeaponTextBase =
        go("ControllerCanves/ControllerHudBase/ReloadingWeaponTextBase");
    controller->HealthFill = image("PlayerHudCanves/PlayerHud/Health/HealthFill");
    controller->HealthFillDelayer = image("PlayerHudCanves/PlayerHud/Health/HealthFillDelayer");
    controller->HealthIcon = image("PlayerHudCanves/PlayerHud/Health/HealthIcon");
    // Both flashes use the same "ScreenFlash" controller, but each has its own animator on its own
    // object, so damage and recovery can play independently.
    if (GameObject* flash = go("Feedback/DamageFlash"))
        controller->DamageAnim = AnimatorWith(flash, "ScreenFlash");
    if (GameObject* flash = go("Feedback/HealthRecoverFlash"))
        controller->HealthRecoverAnim = AnimatorWith(flash, "ScreenFlash");

    characters->PistolShowIcon =
        go("ControllerCanves/ControllerHudBase/MainWeaponChangeBtn/PistolShowIcon");
    characters->SniperShowIcon =
        go("ControllerCanves/ControllerHudBase/MainWeaponChangeBtn/SniperShowIcon");
    // The lambda copies the manager's pointer, so it does not depend on this function's locals
    // when the button is pressed later.
    if (engine::Button* change = button("ControllerCanves/ControllerHudBase/MainWeaponChangeBtn"))
        change->onClick.AddListener(characters, [characters] { characters->TestChangeWeapon(); });

    // The crosshair is looked up twice, here for its rectangle, which the animator manager moves,
    // and below for its image, which changes colour. Either can be absent without affecting the
    // other.
    if (auto* crosshair =
            ui.Find<engine::RectTransform>("PlayerHudCanves/PistolScopeBaseObject/CrossHair"))
        cross->AimBaseToAnim = crosshair;
    // The aim dot turns red over a live target, chest or barrel.
    if (auto* dot = ui.Find<engine::Image>("PlayerHudCanves/PistolScopeBaseObject/CrossHair")) {
        auto* detection = firing->PlayerCamera->gameObject()->AddComponent<EnemyDetectionSystem>();
        detection->PlayerCamera = firing->PlayerCamera->transform();
        // Taken from the firing settings so that the dot reacts at the same reach and on the same
        // layers as a shot. The values are copied once, so later code that changes them on the
        // firing manager has to change them here too.
        detection->inaccuracy = firing->inaccuracy;
        detection->range = firing->range;
        detection->mask = firing->mask;
        // The resting colour is whatever the layout gives the dot, and the hit colour borrows its
        // alpha, so turning red does not change how transparent it is.
        detection->NormalColor = dot->color;
        detection->HitColor = engine::Color(1.0f, 0.2f, 0.15f, dot->color.a);
        detection->AimCenterItems = {dot};
    }
    look->PistolSensitvitySlider = ui.Find<engine::Slider>("PauseScreen/PistolSensitvitySlider");
    look->SniperSensitvitySlider = ui.Find<engine::Slider>("PauseScreen/SniperSensitvitySlider");
    look->PistolSensitvitySliderPlusBtn = button("PauseScreen/PistolSensitvitySliderPlusBtn");
    look->PistolSensitvitySliderMinusBtn = button("PauseScreen/PistolSensitvitySliderMinusBtn");
    look->SniperSensitvitySliderPlusBtn = button("PauseScreen/SniperSensitvitySliderPlusBtn");
    look->SniperSensitvitySliderMinusBtn = button("PauseScreen/SniperSensitvitySliderMinusBtn");
    // Each slider's value beside it, kept in step with every change (drag, buttons, saved
    // setting), shown or not.
    for (const auto& [sliderPath, valuePath] :
         {std::pair{"PauseScreen/PistolSensitvitySlider", "PauseScreen/PistolSensitivityValue"},
          std::pair{"PauseScreen/SniperSensitvitySlider", "PauseScreen/SniperSensitivityValue"}}) {
        engine::Slider* slider = ui.Find<engine::Slider>(sliderPath);
        engine::Text* value = ui.Find<engine::Text>(valuePath);
        // Both parts are needed. If one is absent, this pair is skipped and the slider itself goes
        // on working without a number beside it.
        if (slider == nullptr || value == nullptr) continue;
        // Captures the text pointer by value, since the listener outlives this pass of the loop. A
        // value of 1.5 is written as "1.50", and snprintf cuts off anything that would not fit in
        // the 16 characters.
        auto show = [value](float v) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(v));
            value->text = digits;
        };
        // Called once by hand because the listener runs on changes; otherwise the label would show
        // the layout's placeholder text until the slider first moved.
        show(slider->value());
        slider->onValueChanged.AddListener(value, show);
    }
    WireSettingsRows(ui, "PauseScreen/SettingsRows");
    // Reads the buttons back from the reference struct, so it has to come after they were looked
    // up. Restart gets the play sound, while resume and home share the back sound.
    WireClickSound(r.PauseBtn.get(), ClickType::Settings_Pause);
    WireClickSound(r.PauseScreenResumeBtn.get(), ClickType::BackBtn);
    WireClickSound(r.PauseScreenHomeBtn.get(), ClickType::BackBtn);
    WireClickSound(r.PauseScreenRestartBtn.get(), ClickType::PlayBtn);

    // The touch-controls kit: the fire control holds "Fire1" and aims while dragged; the look
    // pad turns the view when not aiming; the cancel area and the edge zones listen to pointers.
    const float padSensitivity = engine::kLookPadSensitivity;
    if (GameObject* face = go("ControllerCanves/ControllerHudBase/MainFireBtn/FireButtonFace")) {
        // Button and pad share one object so that a single finger can hold fire and steer the aim.
        // The look pad below gets the pad alone and so presses nothing.
        face->AddComponent<engine::TouchButton>();
        face->AddComponent<engine::TouchPad>()->sensitivity = padSensitivity;
    }
    if (GameObject* area = go("ControllerCanves/ControllerHudBase/TouchFireBtn")) {
        area->AddComponent<engine::TouchButton>();
        area->AddComponent<engine::TouchPad>()->sensitivity = padSensitivity;
    }
    if (GameObject* pad = go("ControllerCanves/LookPad"))
        pad->AddComponent<engine::TouchPad>()->sensitivity = padSensitivity;
    if (GameObject* cancel = go("ControllerCanves/ControllerHudBase/CancelAim")) {
        auto* trigger = cancel->AddComponent<engine::EventTrigger>();
        // Entering, releasing and leaving are reported separately, so the controller can tell a
        // finger lifted inside the cancel area from one that only slid across it. The pointer's
        // data is not needed, hence the unnamed parameter.
        trigger->onPointerEnter.AddListener(controller, [controller](engine::PointerEventData&) {
            controller->OnCancelAimEnter();
        });
        trigger->onPointerUp.AddListener(
            controller, [controller](engine::PointerEventData&) { controller->OnCancelAimUp(); });
        trigger->onPointerExit.AddListener(
            controller, [controller](engine::PointerEventData&) { controller->OnCancelAimExit(); });
    }
    const float edgeTurn = 1.5f;  // look units per frame while a finger rests on an edge
    // The sign carries the direction: the left edge passes -1.5 to OnEnterEdge and the right edge
    // 1.5.
    for (auto [path, value] : {std::pair{"ControllerCanves/LeftEdge/LeftEdgeImage", -edgeTurn},
                               std::pair{"ControllerCanves/RightEdge/RightEdgeImage", edgeTurn}}) {
        if (GameObject* edge = go(path)) {
            auto* trigger = edge->AddComponent<engine::EventTrigger>();
            // The turn is copied into the lambda under a new name because the loop's value is gone
            // by the time the event fires. Capturing a structured binding directly is also not
            // allowed before C++20.
            trigger->onPointerEnter.AddListener(
                input,
                [input, turn = value](engine::PointerEventData&) { input->OnEnterEdge(turn); });
            // Needs no direction, as leaving either edge ends the turn in the same way.
            trigger->onPointerExit.AddListener(
                input, [input](engine::PointerEventData&) { input->OnExitEdge(); });
        }
    }
    // World-following HUD: agent markers and hit pop-ups over the player's view.
    {
        auto* hud =
            GameObject::Create("ItemHudDisplayManager")->AddComponent<ItemHudDisplayManager>();
        hud->myPlayerCamera = camera;
        hud->ScreenBase = ui.Find<engine::RectTransform>("PlayerHudCanves/HudScreenBase");
        hud->XOffest = engine::Vector2(30.0f, -30.0f);
        hud->YOffest = engine::Vector2(30.0f, -60.0f);
        hud->HudUi_Enemy = prefabs::HudMarker(HudUiTypes::Enemy);
        hud->HudUi_Boss = prefabs::HudMarker(HudUiTypes::Boss);
        hud->HudUi_Vip = prefabs::HudMarker(HudUiTypes::Vip);
        hud->DamageTextPrefab = prefabs::DamageTextPopup();
        hud->HeadShotPrefab = prefabs::HeadShotPopup();
        hud->ExplosiveShotPrefab = prefabs::ExplosiveShotPopup();
        // Checked after the prefabs above are assigned, since it reports which of them are
        // lacking. An incomplete HUD is logged and does not stop the scene from being built.
        if (const std::string missing = hud->MissingTemplates(); !missing.empty())
            engine::Debug::LogError("[Controller] ui/controller.json: the HUD lacks ", missing);
    }
    // The dialogue is looked up when the callback runs, not now, so it may appear or go away after
    // the scene is built. With no dialogue present the call does nothing.
    gm->RateUsCanActivate = [] {
        if (auto* dialog = NorvaneMediation::RateUSAPI::RateUsDialogueScript::Instance.get())
            dialog->CanActivate();
    };
    // The perk offer at the first point, and the first-time hints of the early levels.
    {
        auto* perks = GameObject::Create("PerkBulletManager")->AddComponent<PerkBulletManager>();
        perks->PerkPopupBase = go("PerkPopupBase");
        perks->FreePreksItems = {go("PerkPopupBase/PerkInfo_Free")};
        // The objects belonging to the watch-to-earn form of the offer, grouped apart from the
        // free form's so either set can be shown as a whole. PerkNoThanks appears here as an
        // object to show and again below as the button that is pressed.
        perks->RewardedPreksItems = {
            go("PerkPopupBase/PerkInfo_Rewarded"),
            go("PerkPopupBase/PerkNoThanks"),
            go("PerkPopupBase/PerkBullet_Fire/FireVideoTag"),
            go("PerkPopupBase/PerkBullet_Ice/IceVideoTag"),
            go("PerkPopupBase/PerkBullet_Lighting/LightingVideoTag"),
        };
        perks->PerkBullet_Fire = button("PerkPopupBase/PerkBullet_Fire");
        perks->PerkBullet_Ice = button("PerkPopupBase/PerkBullet_Ice");
        perks->PerkBullet_Lighting = button("PerkPopupBase/PerkBullet_Lighting");
        perks->NoThanks = button("PerkPopupBase/PerkNoThanks");
        // Heavier reports than the plain weapons', so a perk shot is told apart by ear.
        perks->FireShotSounds = {Clip("EnemyRifleShot")};
        perks->IceShotSounds = {Clip("SniperShot")};
        perks->LightingShotSounds = {Clip("EnemyPistolShot")};
        // The controller keeps a direct reference to the perk manager, which is created this late
        // because its buttons come from the layout.
        controller->perkBulletManagerScript = perks;

        auto* tutorial = GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
        tutorial->IsInGame = true;
        tutorial->AimBtnTutorial_1 = go("ControllerCanves/ControllerHudBase/AimBtnTutorial_1");
        tutorial->WeaponBtnTutorial_1 =
            go("ControllerCanves/ControllerHudBase/WeaponBtnTutorial_1");
    }
    // The fading groups are the edges' parent objects, whereas the pointer triggers above sit on
    // the image inside each. Both levels have to exist in the layout.
    input->LeftEdgeImage = group("ControllerCanves/LeftEdge");
    input->RightEdgeImage = group("ControllerCanves/RightEdge");
    // Comes last, after its edge groups and listeners are set, and matches the early return above.
    // InputControlManager therefore stays idle until other code switches its object on.
    inputObject->SetActive(false);
}

}  // namespace scenes
