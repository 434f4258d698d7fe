/*
 * Builds the state machine data that an Animator plays and keeps a lookup of finished controllers
 * by name. Layers come first, then states, then the transitions between them, because the later
 * calls take the indices returned by the earlier ones. Names are hashed as they are added, so
 * states and parameters can be looked up by integer instead of by string. Finished controllers go
 * into one shared registry as pointers to const, so code that finds one there reads it without
 * changing it.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cassert>

#include "engine/core/NamedRegistry.h"

namespace engine {

namespace {
// Being local to the function, the registry is built on first use, so it is ready even for a
// caller that runs during static initialisation.
NamedRegistry<const AnimatorController>& Registry() {
    static NamedRegistry<const AnimatorController> registry;
    return registry;
}
}  // namespace

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode,
                                                               std::string parameter,
                                                               float threshold) {
    AnimatorCondition c;
    c.mode = mode;
    // Hash before the move on the next line, which may leave the string empty.
    c.parameterHash = AnimatorHash(parameter);
    c.parameter = std::move(parameter);
    c.threshold = threshold;
    conditions.push_back(std::move(c));
    return *this;
}

AnimatorState& AnimatorState::AddEvent(float normalizedTime, std::string functionName) {
    AnimationEvent e;
    e.time = normalizedTime;
    e.functionName = std::move(functionName);
    return AddEvent(std::move(e));
}

// The hash is always recomputed from the function name, so a value set by the caller is
// overwritten. Events stay sorted by time, and equal times keep the order they were added: with
// events at 0.2 and 0.5, another at 0.2 goes between them.
AnimatorState& AnimatorState::AddEvent(AnimationEvent event) {
    event.functionHash = AnimatorHash(event.functionName);
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
    return *this;
}

// Accepts the hash of the short name or of "Layer.State"; the first match wins, and -1 means none.
int AnimatorControllerLayer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    return -1;
}

AnimatorControllerParameter& AnimatorController::AddParameter(
    std::string paramName, AnimatorControllerParameterType type) {
    // Even one parameter marks the list as declared.
    declaresParameters = true;
    AnimatorControllerParameter p;
    p.nameHash = AnimatorHash(paramName);
    p.name = std::move(paramName);
    p.type = type;
    parameters.push_back(std::move(p));
    return parameters.back();
}

int AnimatorController::AddLayer(std::string layerName, float weight, bool ikPass) {
    AnimatorControllerLayer l;
    l.name = std::move(layerName);
    l.defaultWeight = weight;
    l.ikPass = ikPass;
    l.defaultState = -1;
    layers.push_back(std::move(l));
    return static_cast<int>(layers.size()) - 1;
}

int AnimatorController::AddState(int layer, std::string stateName, float length, bool loop,
                                 float speed) {
    assert(layer >= 0 && layer < static_cast<int>(layers.size()) && "AddState: no such layer");
    AnimatorControllerLayer& l = layers[static_cast<size_t>(layer)];
    AnimatorState s;
    s.nameHash = AnimatorHash(stateName);
    s.fullPathHash = AnimatorHash(l.name + "." + stateName);
    s.name = std::move(stateName);
    // A zero, negative or NaN length becomes 1, so the stored length is above zero.
    s.length = length > 0.0f ? length : 1.0f;
    s.loop = loop;
    s.speed = speed;
    l.states.push_back(std::move(s));
    // The first state added becomes the layer's default; later ones leave it alone.
    if (l.defaultState < 0) l.defaultState = 0;
    return static_cast<int>(l.states.size()) - 1;
}

AnimatorStateTransition& AnimatorController::AddTransition(int layer, int fromState, int toState) {
    assert(layer >= 0 && layer < static_cast<int>(layers.size()) && "AddTransition: no such layer");
    AnimatorControllerLayer& l = layers[static_cast<size_t>(layer)];
    assert(toState >= 0 && toState < static_cast<int>(l.states.size()) &&
           "AddTransition: no such destination state");
    AnimatorStateTransition t;
    t.destinationState = toState;
    // A negative source means the transition can start from any state of the layer.
    if (fromState < 0) {
        l.anyStateTransitions.push_back(std::move(t));
        return l.anyStateTransitions.back();
    }
    assert(fromState < static_cast<int>(l.states.size()) && "AddTransition: no such source state");
    auto& list = l.states[static_cast<size_t>(fromState)].transitions;
    list.push_back(std::move(t));
    return list.back();
}

// Keeps one path per bone: setting a bone again replaces its path.
void AnimatorController::SetBone(HumanBodyBones bone, std::string path) {
    for (auto& b : bones)
        if (b.first == bone) {
            b.second = std::move(path);
            return;
        }
    bones.emplace_back(bone, std::move(path));
}

const AnimatorControllerParameter* AnimatorController::FindParameter(int hash) const {
    for (const auto& p : parameters)
        if (p.nameHash == hash) return &p;
    return nullptr;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Register(std::shared_ptr<const AnimatorController> controller) {
    Registry().Register(std::move(controller));
}

std::shared_ptr<const AnimatorController> AnimatorController::Find(
    std::string_view controllerName) {
    return Registry().Find(controllerName);
}

void AnimatorController::ClearRegistry_() {
    Registry().Clear();
}

}  // namespace engine
