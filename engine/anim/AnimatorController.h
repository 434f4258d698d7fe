#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/HumanBodyBones.h"

namespace engine {

// Values as the engine numbers them.
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If: a bool is true or a trigger is set; IfNot: a bool is false. Greater and Less compare a
// float or an int with the threshold; Equals and NotEqual an int.
enum class AnimatorConditionMode {
    If = 1,
    IfNot = 2,
    Greater = 3,
    Less = 4,
    Equals = 6,
    NotEqual = 7
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    int parameterHash = 0;
    float threshold = 0.0f;
};

// A way out of a state (or out of any state). All conditions must hold; triggers among them are
// consumed when the transition starts. With an exit time the transition is also held until the
// source state reaches that normalised time: for a looping state each time a loop passes it,
// for a state that does not loop any time after it. Durations are seconds of animator time.
struct AnimatorStateTransition {
    int destinationState = -1;  // index in the layer's states
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;
    float duration = 0.0f;
    float offset = 0.0f;  // normalised time the destination starts at
    // Only for transitions out of any state. Off by default: a bool condition would otherwise
    // restart the destination every frame.
    bool canTransitionToSelf = false;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, std::string parameter,
                                          float threshold = 0.0f);
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    float length = 1.0f;  // seconds of the clip at speed 1; always > 0
    bool loop = false;
    float speed = 1.0f;
    std::string speedParameter;  // optional float parameter multiplying speed
    int speedParameterHash = 0;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<AnimatorStateTransition> transitions;

    AnimatorState& AddEvent(float normalizedTime, std::string functionName);
    AnimatorState& AddEvent(AnimationEvent event);
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;  // the base layer always weighs 1, as in the engine
    bool ikPass = false;
    int defaultState = 0;  // index in states; -1 when the layer has none
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    // Index of the state with this short-name or full-path hash, or -1.
    int FindState(int hash) const;
};

// A state machine description shared by every animator that plays it: parameters, layers of
// states with clip lengths and events, transitions, and the rig's bone map. Built in code or
// loaded from content (AnimationContent.h); immutable once animators use it.
class AnimatorController {
public:
    std::string name;
    // When set, only these parameters exist on animators playing this controller; setting
    // another name is a mistake and is reported once per name. Controllers without a list
    // accept any name, created by its first set.
    bool declaresParameters = false;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    // Bone → path of the bone's transform below the animator's object ("Hips/Spine/Chest");
    // a bare name is also searched for anywhere below it.
    std::vector<std::pair<HumanBodyBones, std::string>> bones;

    // Authoring helpers; they keep the hashes in step with the names.
    AnimatorControllerParameter& AddParameter(std::string paramName,
                                              AnimatorControllerParameterType type);
    int AddLayer(std::string layerName, float weight = 1.0f, bool ikPass = false);
    int AddState(int layer, std::string stateName, float length, bool loop = false,
                 float speed = 1.0f);
    // fromState -1: from any state.
    AnimatorStateTransition& AddTransition(int layer, int fromState, int toState);
    void SetBone(HumanBodyBones bone, std::string path);

    const AnimatorControllerParameter* FindParameter(int hash) const;
    int FindLayer(std::string_view layerName) const;

    // Named assets, shared process-wide like the engine's. Registering a name again replaces it.
    static void Register(std::shared_ptr<const AnimatorController> controller);
    static std::shared_ptr<const AnimatorController> Find(std::string_view controllerName);
    static void ClearRegistry_();
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
