#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/AvatarIKGoal.h"
#include "engine/anim/BonePoseTable.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Behaviour.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimationSystem;
class Transform;

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

// Plays a controller's state machine on the frame clock and carries the parameters game code
// drives it with. Every frame, in the animation stage (after Update, routines and delayed calls,
// before LateUpdate), each layer advances by game time × speed, transitions whose conditions
// hold start (consuming their triggers), animation events that were passed are delivered, and
// then OnAnimatorIK(layer) goes to the enabled behaviours on this object for every layer with
// an IK pass.
//
// Parameters are found by name hash. Without a controller, or with one that declares no
// parameter list, a name is created by its first set. With a declared list, setting or reading
// another name does nothing and is reported once per name, as is using a parameter as the
// wrong kind.
//
// Animation events are delivered to handlers registered with AddEventListener, by function
// name: a behaviour registers the functions its clips call, usually in Awake. A handler owned
// by a behaviour is dropped when the behaviour is destroyed; it is called even while the
// behaviour is disabled, as the engine sends events to disabled scripts. An event nobody
// handles is reported once per name.
class Animator : public Behaviour {
public:
    using EventHandler = InlineFunction<void(const AnimationEvent&), 32>;
    using EventToken = uint32_t;

    Animator() = default;
    ~Animator() override;

    static constexpr int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // The state machine played. Assigning a controller resets layers, states and parameters
    // to its defaults.
    const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
    void SetRuntimeAnimatorController(AnimatorControllerPtr controller);

    float speed = 1.0f;  // multiplies the frame's time; 0 freezes the pose (IK still runs)
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // When false (the engine's default), re-enabling returns every layer to its default state;
    // parameter values are kept either way, because set-up code here sets them while the object
    // is still switched off.
    bool keepAnimatorStateOnDisable = false;

    // Parameters, by name or by AnimatorHash(name).
    void SetBool(std::string_view name, bool value) { SetBool(AnimatorHash(name), value, name); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(AnimatorHash(name), name); }
    bool GetBool(int id) const { return GetBool(id, {}); }
    void SetFloat(std::string_view name, float value) { SetFloat(AnimatorHash(name), value, name); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    // Eases toward value with a critically damped spring of dampTime seconds, advanced by
    // deltaTime; call it every frame.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloatDamped(AnimatorHash(name), value, dampTime, deltaTime, name);
    }
    void SetFloat(int id, float value, float dampTime, float deltaTime) {
        SetFloatDamped(id, value, dampTime, deltaTime, {});
    }
    float GetFloat(std::string_view name) const { return GetFloat(AnimatorHash(name), name); }
    float GetFloat(int id) const { return GetFloat(id, {}); }
    void SetInteger(std::string_view name, int value) {
        SetInteger(AnimatorHash(name), value, name);
    }
    void SetInteger(int id, int value) { SetInteger(id, value, {}); }
    int GetInteger(std::string_view name) const { return GetInteger(AnimatorHash(name), name); }
    int GetInteger(int id) const { return GetInteger(id, {}); }
    // A trigger stays set until a transition that tests it starts, or until it is reset.
    void SetTrigger(std::string_view name) { SetTrigger(AnimatorHash(name), name); }
    void SetTrigger(int id) { SetTrigger(id, {}); }
    void ResetTrigger(std::string_view name) { ResetTrigger(AnimatorHash(name), name); }
    void ResetTrigger(int id) { ResetTrigger(id, {}); }
    bool GetTrigger(std::string_view name) const { return GetTrigger(AnimatorHash(name), name); }
    bool GetTrigger(int id) const { return GetTrigger(id, {}); }
    int parameterCount() const { return static_cast<int>(parameters_.size()); }
    bool HasParameter(std::string_view name) const { return FindParam(AnimatorHash(name)) >= 0; }

    // Layers. The base layer always weighs 1.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);
    std::string_view GetLayerName(int layerIndex) const;
    int GetLayerIndex(std::string_view layerName) const;

    // States. Play and CrossFade take effect in the next animation stage, as in the engine.
    // layer -1: the first layer that has the state. CrossFade's duration is a fraction of the
    // current state's length; CrossFadeInFixedTime's is in seconds.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f) {
        RequestState(AnimatorHash(stateName), layer, normalizedTime, -1.0f, false, stateName);
    }
    void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f) {
        RequestState(stateNameHash, layer, normalizedTime, -1.0f, false, {});
    }
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f) {
        RequestState(AnimatorHash(stateName), layer, normalizedTimeOffset, normalizedDuration,
                     false, stateName);
    }
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0.0f) {
        RequestState(AnimatorHash(stateName), layer, normalizedTimeOffset, seconds, true,
                     stateName);
    }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // The destination of the running transition; empty when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;
    bool HasState(int layerIndex, int stateHash) const;

    // Evaluates now by deltaTime (× speed), as the engine's manual update: advances states,
    // starts transitions, delivers events and runs the IK pass.
    void Update(float deltaTime);
    // Back to the controller's default states and parameter values.
    void Rebind();

    // IK goals. They hold for one frame: every IK stage starts with all weights at 0, so set
    // them from OnAnimatorIK. Readable until the next stage. After the IK pass each goal with
    // a weight bends its limb (upper bone, lower bone, hand or foot, as the bone map names
    // them) with the two-bone solver, the elbow or knee toward its hint. The limb's pose from
    // before the solver is put back at the next stage unless something else (a clip) posed it
    // since, so a goal whose weight falls to 0 lets the limb go back.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position) { Goal(goal).position = position; }
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { Goal(goal).rotation = rotation; }
    void SetIKPositionWeight(AvatarIKGoal goal, float weight) {
        Goal(goal).positionWeight = Clamp01(weight);
    }
    void SetIKRotationWeight(AvatarIKGoal goal, float weight) {
        Goal(goal).rotationWeight = Clamp01(weight);
    }
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    void SetIKHintPosition(AvatarIKHint hint, Vector3 position) { Hint(hint).position = position; }
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
        Hint(hint).weight = Clamp01(weight);
    }
    Vector3 GetIKHintPosition(AvatarIKHint hint) const { return Hint(hint).position; }
    float GetIKHintPositionWeight(AvatarIKHint hint) const { return Hint(hint).weight; }
    void SetLookAtPosition(Vector3 position) { lookAt_.position = position; }
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    Vector3 GetLookAtPosition() const { return lookAt_.position; }
    float GetLookAtWeight() const { return lookAt_.weight; }

    // The transform of a bone: set in code, else the controller's bone map resolved below this
    // object. Null when the bone is not mapped or not found.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    void SetBoneTransform(HumanBodyBones bone, Transform* boneTransform);

    // Bones posed by the clips of a skinned model's rig: each animation stage, the clip of the
    // first layer's current state (a looping state's time wrapped, another's held at its end)
    // turns and moves the rig's bones, found by name below this object, from the places they
    // had when first posed. What hangs on them (hit boxes, sockets) follows, in a game with a
    // window as without one. A state the rig has no clip for holds the bones at rest.
    void SetBonePose(RigPosePtr pose);
    const RigPosePtr& bonePose() const { return bonePose_; }
    // Whether this animator poses the transform: a drawing takes such a bone as it stands.
    bool PosesBone(const Transform* bone) const;

    // Animation event handlers. With an owner, the handler lives as long as the owner.
    EventToken AddEventListener(std::string_view functionName, MonoBehaviour* owner,
                                EventHandler handler);
    template <class T>
    EventToken AddEventListener(std::string_view functionName, T* owner, void (T::*method)()) {
        static_assert(std::is_base_of_v<MonoBehaviour, T>);
        return AddEventListener(
            functionName, owner,
            EventHandler([owner, method](const AnimationEvent&) { (owner->*method)(); }));
    }
    template <class T>
    EventToken AddEventListener(std::string_view functionName, T* owner,
                                void (T::*method)(const AnimationEvent&)) {
        static_assert(std::is_base_of_v<MonoBehaviour, T>);
        return AddEventListener(
            functionName, owner,
            EventHandler([owner, method](const AnimationEvent& e) { (owner->*method)(e); }));
    }
    // For functions that take the event's whole-number parameter ("ChangeSideIndex(int)").
    template <class T>
    EventToken AddEventListener(std::string_view functionName, T* owner, void (T::*method)(int)) {
        static_assert(std::is_base_of_v<MonoBehaviour, T>);
        return AddEventListener(functionName, owner,
                                EventHandler([owner, method](const AnimationEvent& e) {
                                    (owner->*method)(e.intParameter);
                                }));
    }
    template <class T>
    EventToken AddEventListener(std::string_view functionName, T* owner, void (T::*method)(float)) {
        static_assert(std::is_base_of_v<MonoBehaviour, T>);
        return AddEventListener(functionName, owner,
                                EventHandler([owner, method](const AnimationEvent& e) {
                                    (owner->*method)(e.floatParameter);
                                }));
    }
    void RemoveEventListener(EventToken token);
    void RemoveEventListeners(const MonoBehaviour* owner);

    // Engine use: the animation stage of the frame.
    void Tick_();

protected:
    void InternalEnable() override;
    void InternalDisable() override;

private:
    friend class AnimationSystem;

    struct Parameter {
        int hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f;  // of damped SetFloat
        std::string name;
    };
    struct Layer {
        float weight = 1.0f;
        bool ikPass = false;
        int state = -1;
        double normalized = 0.0;
        bool fresh = true;  // entered and not advanced yet: events at time 0 are still due
        int next = -1;      // destination of the running transition
        double nextNormalized = 0.0;
        bool nextFresh = true;
        float transitionElapsed = 0.0f;
        float transitionDuration = 0.0f;
        bool hasRequest = false;
        int requestState = -1;
        float requestNormalized = 0.0f;
        float requestDuration = -1.0f;  // seconds; < 0: jump, no fade
    };
    struct IKGoalState {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct IKHintState {
        Vector3 position;
        float weight = 0.0f;
    };
    struct LookAtState {
        Vector3 position;
        float weight = 0.0f, body = 0.0f, head = 1.0f, eyes = 0.0f, clamp = 0.5f;
    };
    struct Listener {
        int functionHash = 0;
        EventToken token = 0;
        bool owned = false;
        bool alive = true;
        Ref<MonoBehaviour> owner;
        EventHandler fn;
    };

    static float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    IKGoalState& Goal(AvatarIKGoal g) { return ikGoals_[static_cast<int>(g) & 3]; }
    const IKGoalState& Goal(AvatarIKGoal g) const { return ikGoals_[static_cast<int>(g) & 3]; }
    IKHintState& Hint(AvatarIKHint h) { return ikHints_[static_cast<int>(h) & 3]; }
    const IKHintState& Hint(AvatarIKHint h) const { return ikHints_[static_cast<int>(h) & 3]; }

    void SetBool(int id, bool value, std::string_view name);
    bool GetBool(int id, std::string_view name) const;
    void SetFloat(int id, float value, std::string_view name);
    void SetFloatDamped(int id, float value, float dampTime, float deltaTime,
                        std::string_view name);
    float GetFloat(int id, std::string_view name) const;
    void SetInteger(int id, int value, std::string_view name);
    int GetInteger(int id, std::string_view name) const;
    void SetTrigger(int id, std::string_view name);
    void ResetTrigger(int id, std::string_view name);
    bool GetTrigger(int id, std::string_view name) const;

    int FindParam(int hash) const;
    // The parameter to write, created when the controller allows it; null after a report.
    Parameter* Writable(int hash, AnimatorControllerParameterType type, std::string_view name);
    const Parameter* Readable(int hash, AnimatorControllerParameterType type,
                              std::string_view name) const;
    void WarnOnce(int hash, std::string_view name, const char* what) const;

    void ResetLayers();
    void ResetParameters();
    void RequestState(int hash, int layer, float normalizedTime, float duration, bool fixedTime,
                      std::string_view name);
    void Advance(float dt);
    void AdvanceLayer(int index, float dt);
    double StateSpeed(const AnimatorState& s) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& s, double before,
                         double after, bool fresh) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    void StartTransition(int layerIndex, const AnimatorStateTransition& t);
    void FireEvents(const AnimatorState& s, double before, double after, bool fresh);
    void Dispatch(const AnimationEvent& e);
    void RunIKPass();
    void ApplyBonePose();
    void SolveLimbs();
    AnimatorStateInfo MakeInfo(int layerIndex, int state, double normalized) const;
    const AnimatorControllerLayer* DescLayer(int index) const;

    AnimatorControllerPtr controller_;
    std::vector<Parameter> parameters_;
    // parameters_' hashes side by side: every transition's conditions search them each frame,
    // and a dense row of ints is read far faster than the parameters with their names.
    std::vector<int> paramHashes_;
    std::vector<Layer> layers_{Layer{1.0f, true}};
    mutable std::vector<int> warned_;  // hashes already reported
    uint32_t layersGeneration_ = 0;    // rises whenever the layers are reset

    IKGoalState ikGoals_[4];
    IKHintState ikHints_[4];
    // Per goal: the limb's local rotations before the solver turned it, and after.
    struct LimbState {
        Ref<Transform> bones[3];
        Quaternion before[3];
        Quaternion after[3];
        bool solved = false;
    };
    LimbState limbs_[4];
    LookAtState lookAt_;

    static constexpr int kBoneCount = static_cast<int>(HumanBodyBones::LastBone);
    mutable Ref<Transform> bones_[kBoneCount];
    bool boneSetInCode_[kBoneCount] = {};

    struct PosedBone {
        Ref<Transform> bone;
        Vector3 restPosition;
        Quaternion restRotation;
        Quaternion turn;  // this stage's, from the rest
        Vector3 move;
        bool placed = false;
    };
    RigPosePtr bonePose_;
    std::vector<PosedBone> posedBones_;  // one per rig bone, bound at the first pose
    bool posedBound_ = false;
    int posedState_ = 0;  // the state whose clip posedClip_ is
    const BonePoseClip* posedClip_ = nullptr;
    float posedTime_ = -1.0f;  // seconds into posedClip_ last posed; < 0 before the first

    std::vector<std::unique_ptr<Listener>> listeners_;
    EventToken nextToken_ = 1;
    int dispatchDepth_ = 0;
    bool listenersDirty_ = false;

    AnimationSystem* system_ = nullptr;
    size_t systemIndex_ = SIZE_MAX;
    bool wasEnabled_ = false;
};

}  // namespace engine
