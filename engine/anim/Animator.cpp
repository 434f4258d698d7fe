/*
 * Plays a controller's state machines on one game object: an advance moves normalised time through
 * the layers' states, fires the events passed on the way and starts transitions whose conditions
 * hold. The frame then poses bones from the base layer and lastly calls the IK receivers and bends
 * the limbs, in that order, since each step builds on the one before. Parameters are the shared
 * input, written by hash through the setters and read by transitions and state speeds. State
 * requests are stored and taken up on the layer's next advance. Event handlers may swap the
 * controller mid-pass, so a generation counter tells the running loops to stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Clock sums of float frame times drift by a few ulps; a state that should end on a frame must
// not end a frame late.
constexpr double kTimeEpsilon = 1e-5;

// The least change of a posed bone worth placing it again: 1 mm, or a quarter of a degree
// (as the cosine of half the angle, on the dot product of the two rotations); at a head's
// height above the waist that is about 3 mm, against a head box of 16 cm.
constexpr float kPoseStepMove2 = 0.001f * 0.001f;
// Half of a quarter degree is 0.125 degrees, or 0.00218 radians, and 1 - 0.00218² / 2 gives
// 0.9999976.
constexpr float kPoseStepTurnCos = 0.9999976f;

// How many times the normalised time t has reached `mark` on a looping clip (marks at mark,
// mark + 1, ...), or whether it has reached it at all on a clip that does not loop. Monotone in
// t, so comparing two calls never counts a mark twice.
double TimesReached(double t, double mark, bool loop) {
    // With mark 0.5 on a looping clip, t = 2.3 gives floor(1.8) + 1 = 2: the marks at 0.5 and 1.5
    // are behind it. Without looping the same call gives 1.
    if (t + kTimeEpsilon < mark) return 0.0;
    return loop ? std::floor(t + kTimeEpsilon - mark) + 1.0 : 1.0;
}

// Depth first: a child is tested, then its whole subtree, before its next sibling, so with
// duplicate names the first in that order wins. The starting transform itself is not tested.
Transform* FindDescendant(Transform* t, std::string_view name) {
    for (int c = 0; c < t->childCount(); ++c) {
        Transform* child = t->GetChild(c);
        if (child->gameObject()->name == name) return child;
        if (Transform* deeper = FindDescendant(child, name)) return deeper;
    }
    return nullptr;
}
}  // namespace

// The system keeps raw pointers to its animators, so one still listed must take itself out before
// its memory goes.
Animator::~Animator() {
    if (system_ != nullptr && systemIndex_ != SIZE_MAX) system_->Remove_(this);
}

// ---------------------------------------------------------------- lifecycle

void Animator::InternalEnable() {
    // The first enable skips the reset, so a state requested or a layer weight set beforehand
    // survives. Later enables start the layers over unless told to keep them; parameters keep
    // their values either way.
    if (wasEnabled_ && !keepAnimatorStateOnDisable) ResetLayers();
    wasEnabled_ = true;
    // Without a world there is no system to join, and the animator then gets no frame ticks from
    // one.
    if (AnimationSystem* s = AnimationSystem::Get()) s->Add_(this);
}

// Layers are left as they stand here; whether they start over is decided at the next enable.
void Animator::InternalDisable() {
    if (system_ != nullptr) system_->Remove_(this);
}

// The controller has to be in place before the two resets, because both build their data from it.
// Forgetting the old warnings lets the new controller report its own problems, and resetting the
// layers moves the generation that ends a pass in progress.
void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    warned_.clear();
    ResetParameters();
    ResetLayers();
}

// Keeps the controller, the listeners and the warnings already given, but drops pending state
// requests and running transitions along with the layers.
void Animator::Rebind() {
    ResetParameters();
    ResetLayers();
}

// paramHashes_ and parameters_ run in parallel: an index found in the first is used in the second,
// so both must grow and clear together. Parameters created by a setter rather than by the
// controller vanish here.
void Animator::ResetParameters() {
    parameters_.clear();
    paramHashes_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        Parameter q;
        q.hash = p.nameHash;
        q.type = p.type;
        q.f = p.defaultFloat;
        q.i = p.defaultInt;
        // A trigger starts unset whatever its authored default, otherwise it could start a
        // transition nobody asked for.
        q.b = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
        q.name = p.name;
        paramHashes_.push_back(q.hash);
        parameters_.push_back(std::move(q));
    }
}

void Animator::ResetLayers() {
    // Moves even if the controller stays the same, since a plain rebind also replaces the layers
    // that FireEvents and AdvanceLayer are working on.
    ++layersGeneration_;
    if (!controller_ || controller_->layers.empty()) {
        // An animator without layers of its own still gets one, with the IK pass on, so IK
        // receivers are called even when no controller is assigned.
        layers_.assign(1, Layer{});
        layers_[0].ikPass = true;
        return;
    }
    layers_.assign(controller_->layers.size(), Layer{});
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorControllerLayer& d = controller_->layers[i];
        Layer& l = layers_[i];
        // The base layer starts at full weight whatever was authored, matching SetLayerWeight,
        // which refuses to change it.
        l.weight = i == 0 ? 1.0f : d.defaultWeight;
        l.ikPass = d.ikPass;
        // A default state outside the list becomes -1, meaning no state; such a layer stands still
        // until a request gives it one.
        l.state = d.defaultState >= 0 && d.defaultState < static_cast<int>(d.states.size())
                      ? d.defaultState
                      : -1;
    }
}

// Null for a bad index and also for the stand-alone layer made when there is no controller, so
// callers must test it even for layer 0. The pointer lives no longer than the controller.
const AnimatorControllerLayer* Animator::DescLayer(int index) const {
    if (!controller_ || index < 0 || index >= static_cast<int>(controller_->layers.size()))
        return nullptr;
    return &controller_->layers[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- parameters

int Animator::FindParam(int hash) const {
    // Returns an index rather than a pointer because parameters_ may grow and move its elements.
    // With equal hashes the first entry wins.
    for (size_t i = 0; i < paramHashes_.size(); ++i)
        if (paramHashes_[i] == hash) return static_cast<int>(i);
    return -1;
}

// One warning per hash, whatever the complaint: after a wrong read of a parameter, a wrong write
// to it stays quiet. Dispatch keeps its unheard events in the same list, and assigning a
// controller empties it.
void Animator::WarnOnce(int hash, std::string_view name, const char* what) const {
    if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
    warned_.push_back(hash);
    const GameObject* go = gameObject();
    Debug::LogWarning("[Animator] ", go != nullptr ? go->name : std::string("?"), ": parameter '",
                      name.empty() ? std::to_string(hash) : std::string(name), "' ", what,
                      controller_ ? " in controller " + controller_->name : std::string());
}

// Finds the parameter a setter may change, or null if the write must be dropped. The type has to
// match exactly, so SetBool on a trigger is refused although GetBool may read one. Use the pointer
// at once: creating another parameter can move the storage.
Animator::Parameter* Animator::Writable(int hash, AnimatorControllerParameterType type,
                                        std::string_view name) {
    const int i = FindParam(hash);
    if (i >= 0) {
        Parameter& p = parameters_[static_cast<size_t>(i)];
        if (p.type != type) {
            WarnOnce(hash, name.empty() ? std::string_view(p.name) : name,
                     type == AnimatorControllerParameterType::Trigger ? "is not a trigger"
                                                                      : "set as the wrong type");
            return nullptr;
        }
        return &p;
    }
    // A controller that declares its parameters has a closed list, so an unknown hash is taken for
    // a mistake. Otherwise the first write creates the parameter and fixes its type until the next
    // reset.
    if (controller_ && controller_->declaresParameters) {
        WarnOnce(hash, name, "does not exist");
        return nullptr;
    }
    Parameter p;
    p.hash = hash;
    p.type = type;
    p.name = std::string(name);
    paramHashes_.push_back(p.hash);
    parameters_.push_back(std::move(p));
    return &parameters_.back();
}

// Never creates a parameter, unlike Writable; on null the getters fall back to false or zero. An
// unknown hash is reported just when the controller declares its parameters, since otherwise it
// may simply not have been set yet.
const Animator::Parameter* Animator::Readable(int hash, AnimatorControllerParameterType type,
                                              std::string_view name) const {
    const int i = FindParam(hash);
    if (i < 0) {
        if (controller_ && controller_->declaresParameters) WarnOnce(hash, name, "does not exist");
        return nullptr;
    }
    const Parameter& p = parameters_[static_cast<size_t>(i)];
    // Bools and triggers read alike, as in the engine.
    auto boolish = [](AnimatorControllerParameterType t) {
        return t == AnimatorControllerParameterType::Bool ||
               t == AnimatorControllerParameterType::Trigger;
    };
    if (p.type != type && !(boolish(type) && boolish(p.type))) {
        WarnOnce(hash, name.empty() ? std::string_view(p.name) : name, "read as the wrong type");
        return nullptr;
    }
    return &p;
}

void Animator::SetBool(int id, bool value, std::string_view name) {
    if (Parameter* p = Writable(id, AnimatorControllerParameterType::Bool, name)) p->b = value;
}
bool Animator::GetBool(int id, std::string_view name) const {
    const Parameter* p = Readable(id, AnimatorControllerParameterType::Bool, name);
    return p != nullptr && p->b;
}
void Animator::SetFloat(int id, float value, std::string_view name) {
    if (Parameter* p = Writable(id, AnimatorControllerParameterType::Float, name)) {
        p->f = value;
        // A direct set drops the speed left over from damping, so a later damped change starts
        // from rest.
        p->velocity = 0.0f;
    }
}
// Takes one step towards the value per call. The smoothing speed is kept in the parameter between
// calls, so the caller repeats the call with each frame's delta time until the value is near
// enough.
void Animator::SetFloatDamped(int id, float value, float dampTime, float deltaTime,
                              std::string_view name) {
    Parameter* p = Writable(id, AnimatorControllerParameterType::Float, name);
    if (p == nullptr) return;
    // No damping time means no smoothing: the value is reached in this call and the kept speed is
    // cleared.
    if (dampTime <= 0.0f) {
        p->f = value;
        p->velocity = 0.0f;
        return;
    }
    p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, deltaTime);
}
float Animator::GetFloat(int id, std::string_view name) const {
    const Parameter* p = Readable(id, AnimatorControllerParameterType::Float, name);
    return p != nullptr ? p->f : 0.0f;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
    if (Parameter* p = Writable(id, AnimatorControllerParameterType::Int, name)) p->i = value;
}
int Animator::GetInteger(int id, std::string_view name) const {
    const Parameter* p = Readable(id, AnimatorControllerParameterType::Int, name);
    return p != nullptr ? p->i : 0;
}
void Animator::SetTrigger(int id, std::string_view name) {
    // Stays set until a transition that names it in a condition starts, or until ResetTrigger or a
    // parameter reset clears it.
    if (Parameter* p = Writable(id, AnimatorControllerParameterType::Trigger, name)) p->b = true;
}
void Animator::ResetTrigger(int id, std::string_view name) {
    if (Parameter* p = Writable(id, AnimatorControllerParameterType::Trigger, name)) p->b = false;
}
bool Animator::GetTrigger(int id, std::string_view name) const {
    const Parameter* p = Readable(id, AnimatorControllerParameterType::Trigger, name);
    return p != nullptr && p->b;
}

// ---------------------------------------------------------------- layers and states

float Animator::GetLayerWeight(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        Debug::LogWarning("[Animator] ", gameObject() ? gameObject()->name : std::string("?"),
                          ": no layer ", layerIndex);
        return 0.0f;
    }
    return layers_[static_cast<size_t>(layerIndex)].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        Debug::LogWarning("[Animator] ", gameObject() ? gameObject()->name : std::string("?"),
                          ": no layer ", layerIndex);
        return;
    }
    if (layerIndex == 0) return;  // the base layer always weighs 1
    // Values outside 0 to 1 are clamped, not refused.
    layers_[static_cast<size_t>(layerIndex)].weight = Clamp01(weight);
}

std::string_view Animator::GetLayerName(int layerIndex) const {
    if (const AnimatorControllerLayer* d = DescLayer(layerIndex)) return d->name;
    // The one layer of an animator without a controller layer answers to the same name that
    // GetLayerIndex accepts. Any other miss gives an empty view.
    return layerIndex == 0 && layerCount() == 1 ? std::string_view("Base Layer")
                                                : std::string_view();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (controller_ && !controller_->layers.empty()) return controller_->FindLayer(layerName);
    return layerName == "Base Layer" ? 0 : -1;
}

bool Animator::HasState(int layerIndex, int stateHash) const {
    const AnimatorControllerLayer* d = DescLayer(layerIndex);
    return d != nullptr && d->FindState(stateHash) >= 0;
}

// Just records the wish; AdvanceLayer acts on it at the layer's next advance, so the current state
// still reads as before until then. A second request for the same layer before that replaces the
// first.
void Animator::RequestState(int hash, int layer, float normalizedTime, float duration,
                            bool fixedTime, std::string_view name) {
    int target = -1;
    int stateIndex = -1;
    if (controller_) {
        for (int i = 0; i < static_cast<int>(controller_->layers.size()); ++i) {
            // A negative layer means any: the first layer that holds the state takes the request.
            if (layer >= 0 && i != layer) continue;
            stateIndex = controller_->layers[static_cast<size_t>(i)].FindState(hash);
            if (stateIndex >= 0) {
                target = i;
                break;
            }
        }
    }
    if (target < 0) {
        Debug::LogWarning("[Animator] ", gameObject() ? gameObject()->name : std::string("?"),
                          ": no state '", name.empty() ? std::to_string(hash) : std::string(name),
                          "'", layer >= 0 ? " in layer " + std::to_string(layer) : std::string());
        return;
    }
    Layer& l = layers_[static_cast<size_t>(target)];
    // A negative duration marks an immediate switch. A relative duration is a share of the current
    // state's length: 0.25 of a 0.8 second state becomes 0.2 seconds. With no current state there
    // is nothing to measure against, and AdvanceLayer switches at once anyway.
    float seconds = -1.0f;
    if (duration > 0.0f) {
        seconds = duration;
        if (!fixedTime && l.state >= 0) {
            const AnimatorState& cur = controller_->layers[static_cast<size_t>(target)]
                                           .states[static_cast<size_t>(l.state)];
            seconds = duration * cur.length;
        }
    }
    l.hasRequest = true;
    l.requestState = stateIndex;
    l.requestNormalized = normalizedTime;
    l.requestDuration = seconds;
}

// A missing layer or a state of -1 yields a default info, so callers may ask about a transition
// that is not running.
AnimatorStateInfo Animator::MakeInfo(int layerIndex, int state, double normalized) const {
    AnimatorStateInfo info;
    const AnimatorControllerLayer* d = DescLayer(layerIndex);
    if (d == nullptr || state < 0 || state >= static_cast<int>(d->states.size())) return info;
    const AnimatorState& s = d->states[static_cast<size_t>(state)];
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.normalizedTime = static_cast<float>(normalized);
    info.speed = s.speed;
    info.speedMultiplier =
        s.speedParameterHash != 0 ? GetFloat(s.speedParameterHash, s.speedParameter) : 1.0f;
    // The length as played, at the authored speed: 0.8 seconds at speed 2, or at -2, reads as 0.4.
    // Speed 0 keeps the authored length to avoid dividing by zero, and the parameter's multiplier
    // is reported separately.
    info.length = s.speed != 0.0f ? s.length / std::fabs(s.speed) : s.length;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return {};
    const Layer& l = layers_[static_cast<size_t>(layerIndex)];
    return MakeInfo(layerIndex, l.state, l.normalized);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return {};
    const Layer& l = layers_[static_cast<size_t>(layerIndex)];
    // Outside a transition next is -1, and the result is a default info.
    return MakeInfo(layerIndex, l.next, l.nextNormalized);
}

bool Animator::IsInTransition(int layerIndex) const {
    return layerIndex >= 0 && layerIndex < layerCount() &&
           layers_[static_cast<size_t>(layerIndex)].next >= 0;
}

// ---------------------------------------------------------------- the frame

void Animator::Tick_() {
    // Picks the clock alone; the animator's own speed is applied in Update, so a caller stepping
    // it by hand gets that scaling too.
    const float clock =
        updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    Update(clock);
}

// The order matters: the pose is sampled at the time just advanced to, and IK bends limbs that
// have already been posed.
void Animator::Update(float deltaTime) {
    Advance(deltaTime * speed);
    ApplyBonePose();
    RunIKPass();
}

// posedClip_ points into the old pose and must go with it. The bones are bound again at the next
// frame, which reads their rest from where they stand then. A time of -1 equals no sampled time,
// as those are never below zero, so the first sample is not skipped.
void Animator::SetBonePose(RigPosePtr pose) {
    bonePose_ = std::move(pose);
    posedBones_.clear();
    posedBound_ = false;
    posedState_ = 0;
    posedClip_ = nullptr;
    posedTime_ = -1.0f;
}

// False for everything until the first posed frame has bound the bones.
bool Animator::PosesBone(const Transform* bone) const {
    if (bone == nullptr) return false;
    for (const PosedBone& p : posedBones_)
        if (p.bone.get() == bone) return true;
    return false;
}

void Animator::ApplyBonePose() {
    if (!bonePose_) return;
    if (!posedBound_) {
        // Bound once the body is built below the animator; the rest is where it put them.
        posedBound_ = true;
        // Entries line up with the pose's bone list, which lets a clip channel index posedBones_
        // directly. A bone not found in the rig keeps its place as a null entry so that the others
        // do not shift.
        posedBones_.resize(bonePose_->bones.size());
        for (size_t i = 0; i < posedBones_.size(); ++i) {
            Transform* t = FindDescendant(transform(), bonePose_->bones[i]);
            PosedBone& p = posedBones_[i];
            p.bone = t;
            if (t == nullptr) continue;
            p.restPosition = t->localPosition();
            p.restRotation = t->localRotation();
        }
    }
    // Just the base layer's current state is posed. A transition's destination is not blended in;
    // the bones change over when the transition ends and it becomes the current state.
    const AnimatorControllerLayer* d = DescLayer(0);
    const int stateIndex = layers_.empty() ? -1 : layers_[0].state;
    const AnimatorState* state =
        d != nullptr && stateIndex >= 0 && stateIndex < static_cast<int>(d->states.size())
            ? &d->states[static_cast<size_t>(stateIndex)]
            : nullptr;
    // Zero stands for no state, which leaves the clip null and takes the bones back to rest.
    const int stateHash = state != nullptr ? state->nameHash : 0;
    if (stateHash != posedState_) {
        posedState_ = stateHash;
        posedClip_ = stateHash != 0 ? bonePose_->FindClip(stateHash) : nullptr;
        // Forces a new pose even if the new clip starts at the very time the old one stood at.
        posedTime_ = -1.0f;
    }
    const BonePoseClip* clip = posedClip_;
    float time = 0.0f;
    if (clip != nullptr) {
        // A looping state at 2.25 with a clip length of 0.8 samples 0.25 * 0.8 = 0.2. One that
        // does not loop holds its end past 1, and played backwards it stops at 0.
        const double normalized = layers_[0].normalized;
        const double n =
            state->loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0);
        time = static_cast<float>(std::max(0.0, n)) * clip->length;
    }
    // The same clip at the same time (a held end, a frozen body) poses nothing new.
    if (time == posedTime_) return;
    posedTime_ = time;
    for (PosedBone& p : posedBones_) {
        // Start from rest, so a bone without a channel in this clip returns there instead of
        // keeping the last clip's offset.
        p.turn = Quaternion::identity;
        p.move = Vector3::zero;
        // Each bone's pose is compared below, a miss per bone when taken one after another;
        // asked for now, they arrive together while the clip is sampled.
        if (const Transform* t = p.bone.get()) {
            // A hint to the processor with no effect on the result; the second one asks for the
            // bytes 64 further on.
            __builtin_prefetch(t);
            __builtin_prefetch(reinterpret_cast<const char*>(t) + 64);
        }
    }
    if (clip != nullptr) {
        for (const BonePoseClip::Channel& c : clip->channels) {
            PosedBone& p = posedBones_[static_cast<size_t>(c.bone)];
            clip->Sample(c, time, p.turn, p.move);
        }
    }
    // A bone whose pose moved less than a hair since it was last placed stays where it is:
    // every placement re-places all that hangs on it and the physics' copy of its hit box,
    // and a standing body's sway would otherwise do so every frame for a few hundredths of a
    // degree. The drawing takes the bones as they stand, so it shows exactly what is played.
    for (PosedBone& p : posedBones_) {
        Transform* t = p.bone.get();
        if (t == nullptr) continue;
        // The sampled values are offsets from rest: the move is added in the parent's space, and
        // the turn is applied in the bone's own rest frame.
        const Vector3 position = p.restPosition + p.move;
        const Quaternion rotation = p.restRotation * p.turn;
        // Compared with where the bone stands, not with the last sample, so slow drift adds up
        // until it passes the limit and is placed. The absolute value is needed because a
        // quaternion and its negation are the same rotation. The first pose is placed whatever its
        // size.
        if (p.placed && (position - t->localPosition()).sqrMagnitude() < kPoseStepMove2 &&
            std::fabs(Quaternion::Dot(rotation, t->localRotation())) > kPoseStepTurnCos)
            continue;
        t->SetLocalPositionAndRotation(position, rotation);
        p.placed = true;
    }
}

// The authored speed, scaled by the state's speed parameter if it has one; a parameter not there
// yet leaves the authored speed as it is. A negative result plays backwards.
double Animator::StateSpeed(const AnimatorState& s) const {
    double v = s.speed;
    if (s.speedParameterHash != 0) {
        const int i = FindParam(s.speedParameterHash);
        if (i >= 0) v *= parameters_[static_cast<size_t>(i)].f;
    }
    return v;
}

// Layers run in index order and whatever their weight, so a layer of weight 0 still moves and
// fires events. An earlier layer that uses up a trigger takes it from the later ones.
void Animator::Advance(float dt) {
    // Bounds re-read every layer: an event handler may have swapped the controller.
    for (int i = 0;
         controller_ && i < layerCount() && i < static_cast<int>(controller_->layers.size()); ++i)
        AdvanceLayer(i, dt);
}

// One step of a layer: take up a stored request, move the current state, then either carry on the
// running transition or look for a new one. At most one transition starts per step, and its
// destination begins to move on the next.
void Animator::AdvanceLayer(int index, float dt) {
    // Only an event handler can assign another controller, and every assignment resets the
    // layers: FireEvents holds the controller while it calls handlers, and the pass ends
    // as soon as the layers' generation moved, so `d` is never read past its controller.
    const AnimatorControllerLayer& d = controller_->layers[static_cast<size_t>(index)];
    // Looked up anew at each use, because a handler may reassign layers_ and leave an older
    // reference dangling. A local reference is taken just for stretches in which no handler runs.
    auto layer = [this, index]() -> Layer& { return layers_[static_cast<size_t>(index)]; };

    // A request beats a running transition: the old destination is dropped, and the layer either
    // blends from its current state to the requested one or, without a duration, jumps there.
    if (layer().hasRequest) {
        Layer& l = layer();
        l.hasRequest = false;
        if (l.requestDuration > 0.0f && l.state >= 0) {
            l.next = l.requestState;
            l.nextNormalized = l.requestNormalized;
            l.nextFresh = true;
            l.transitionElapsed = 0.0f;
            l.transitionDuration = l.requestDuration;
        } else {
            l.state = l.requestState;
            l.normalized = l.requestNormalized;
            l.fresh = true;
            l.next = -1;
        }
    }
    // Nothing plays on this layer, so there is nothing to time and no state whose transitions
    // could be tried.
    if (layer().state < 0) return;

    // The current state runs on, and so does the destination of a running transition.
    const int stateIndex = layer().state;
    const AnimatorState& s = d.states[static_cast<size_t>(stateIndex)];
    const double before = layer().normalized;
    const bool fresh = layer().fresh;
    // At dt 0.02, speed 2 and length 0.8 the time grows by 0.02 * 2 / 0.8 = 0.05. It is not
    // wrapped on loops: the whole part counts the rounds, which TimesReached relies on.
    const double after = before + dt * StateSpeed(s) / s.length;
    // Stored before the events fire, so a handler that asks for the state sees the new time, and
    // the fresh mark is used up by this step.
    layer().normalized = after;
    layer().fresh = false;
    const uint32_t generation = layersGeneration_;
    FireEvents(s, before, after, fresh);
    // The layers were rebuilt by a handler, and s and d may belong to a controller that is gone;
    // touch neither again.
    if (layersGeneration_ != generation) return;

    if (layer().next >= 0) {
        const AnimatorState& ns = d.states[static_cast<size_t>(layer().next)];
        const double nb = layer().nextNormalized;
        const bool nf = layer().nextFresh;
        const double na = nb + dt * StateSpeed(ns) / ns.length;
        layer().nextNormalized = na;
        layer().nextFresh = false;
        FireEvents(ns, nb, na, nf);
        if (layersGeneration_ != generation) return;
        // Safe to hold from here on, since no handler is called before the return.
        Layer& l = layer();
        l.transitionElapsed += dt;
        // The destination takes over with the time it has already played. It is no longer fresh,
        // as its opening events fired while it was blending in, and marking it again would repeat
        // them.
        if (l.transitionElapsed + kTimeEpsilon >= l.transitionDuration) {
            l.state = l.next;
            l.normalized = l.nextNormalized;
            l.fresh = false;
            l.next = -1;
        }
        return;  // a running transition is not interrupted
    }

    if (layer().state != stateIndex) return;  // an event handler moved the layer on
    // These come before the state's own transitions, and within a list the first that passes wins,
    // so the authored order is the priority.
    for (const AnimatorStateTransition& t : d.anyStateTransitions) {
        // Without this test a condition that stays true would restart the state it has just led
        // to, over and over.
        if (!t.canTransitionToSelf && t.destinationState == stateIndex) continue;
        if (t.hasExitTime && !ExitTimeReached(t, s, before, after, fresh)) continue;
        if (!ConditionsHold(t)) continue;
        StartTransition(index, t);
        return;
    }
    for (const AnimatorStateTransition& t : s.transitions) {
        if (t.hasExitTime && !ExitTimeReached(t, s, before, after, fresh)) continue;
        if (!ConditionsHold(t)) continue;
        StartTransition(index, t);
        return;
    }
}

// On a state that does not loop the exit time stays reached, so a condition that turns true later
// still passes. On a loop it counts just in the step that crosses a mark: with exit time 0.9,
// going from 1.85 to 1.95 raises the count from 1 to 2 and passes, while 1.95 to 2.0 does not, and
// a late condition waits for the next round.
bool Animator::ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& s,
                               double before, double after, bool fresh) const {
    if (!s.loop) return after + kTimeEpsilon >= t.exitTime;
    const double was = fresh ? 0.0 : TimesReached(before, t.exitTime, true);
    return TimesReached(after, t.exitTime, true) > was;
}

// All conditions must hold, and an empty list holds at once. Nothing is changed here: triggers are
// cleared when the transition starts, so one that fails on another condition keeps its trigger.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    // A parameter nobody has set reads as its zero value.
    static const Parameter zero;
    for (const AnimatorCondition& c : t.conditions) {
        const int i = FindParam(c.parameterHash);
        const Parameter& p = i >= 0 ? parameters_[static_cast<size_t>(i)] : zero;
        const bool numericInt = p.type == AnimatorControllerParameterType::Int;
        const double value = numericInt ? static_cast<double>(p.i) : static_cast<double>(p.f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Thresholds are floats, so for an integer parameter the threshold is rounded
                // first and the comparison is exact: 2.0 matches 2. Greater and Less use it
                // unrounded, so 3 is greater than 2.5.
                ok = numericInt ? p.i == static_cast<int>(std::lround(c.threshold))
                                : value == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = numericInt ? p.i != static_cast<int>(std::lround(c.threshold))
                                : value != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears just the triggers this transition names; bools in its conditions stay as they were set.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const int i = FindParam(c.parameterHash);
        if (i >= 0 &&
            parameters_[static_cast<size_t>(i)].type == AnimatorControllerParameterType::Trigger)
            parameters_[static_cast<size_t>(i)].b = false;
    }
}

// Triggers go first, so they are used up by both the instant and the timed form.
void Animator::StartTransition(int layerIndex, const AnimatorStateTransition& t) {
    ConsumeTriggers(t);
    Layer& l = layers_[static_cast<size_t>(layerIndex)];
    if (t.duration <= 0.0f) {
        l.state = t.destinationState;
        l.normalized = t.offset;
        // Fresh makes the next step count marks from none reached. Otherwise an event at time 0
        // would never fire on entry at offset 0, because TimesReached already gives 1 there.
        l.fresh = true;
        l.next = -1;
        return;
    }
    l.next = t.destinationState;
    // The offset is normalised while the duration is in seconds.
    l.nextNormalized = t.offset;
    l.nextFresh = true;
    l.transitionElapsed = 0.0f;
    l.transitionDuration = t.duration;
}

// Calls each event as often as its mark was passed in this step. For an event at 0.5 on a loop,
// going from 0.4 to 2.6 raises the count from 0 to 3 and fires it three times. Events go in list
// order, with one event's repeats before the next event.
void Animator::FireEvents(const AnimatorState& s, double before, double after, bool fresh) {
    // Time that stands still or runs backwards fires nothing, except on the first step of a state
    // just entered.
    if (s.events.empty() || !(after > before || fresh)) return;
    // `s` lives in the controller, which a handler may replace: held until the loop ends.
    const AnimatorControllerPtr keep = controller_;
    const uint32_t generation = layersGeneration_;
    for (const AnimationEvent& e : s.events) {
        const double was = fresh ? 0.0 : TimesReached(before, e.time, s.loop);
        double now = TimesReached(after, e.time, s.loop);
        // A long frame on a short clip passes a mark several times; a handful is plenty.
        if (now - was > 8.0) now = was + 8.0;
        for (double k = was; k < now; k += 1.0) {
            Dispatch(e);
            // A handler that rebinds or swaps the controller ends this state's events.
            if (layersGeneration_ != generation) return;
        }
    }
}

// ---------------------------------------------------------------- events

Animator::EventToken Animator::AddEventListener(std::string_view functionName, MonoBehaviour* owner,
                                                EventHandler handler) {
    // Held by pointer so the listener stays put when a handler adds others and the list
    // reallocates while its function is running.
    auto l = std::make_unique<Listener>();
    l->functionHash = AnimatorHash(functionName);
    l->token = nextToken_++;
    // Remembered apart from the owner, since a null owner later on can mean either that there
    // never was one or that it has gone. Listeners without an owner stay until removed by token.
    l->owned = owner != nullptr;
    l->owner = owner;
    l->fn = std::move(handler);
    const EventToken token = l->token;
    listeners_.push_back(std::move(l));
    return token;
}

// Marks first and erases later: during a dispatch the listener may be the one now running, and
// erasing would destroy its function and shift the indices. The outermost Dispatch then sweeps it
// out. An unknown token does nothing.
void Animator::RemoveEventListener(EventToken token) {
    for (auto& l : listeners_)
        if (l->token == token) l->alive = false;
    listenersDirty_ = true;
    if (dispatchDepth_ == 0) {
        std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return !l->alive; });
        listenersDirty_ = false;
    }
}

// Works like removal by token, but for all of one owner's listeners. Those registered without an
// owner are not touched, even if null is passed.
void Animator::RemoveEventListeners(const MonoBehaviour* owner) {
    for (auto& l : listeners_)
        if (l->owned && l->owner.get() == owner) l->alive = false;
    listenersDirty_ = true;
    if (dispatchDepth_ == 0) {
        std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return !l->alive; });
        listenersDirty_ = false;
    }
}

void Animator::Dispatch(const AnimationEvent& e) {
    // A handler may set off another event, for instance by calling Update, so the depth is counted
    // and just the outermost call erases.
    ++dispatchDepth_;
    bool handled = false;
    // Listeners added by a handler wait for the next event; the list is indexed, so it may grow.
    const size_t n = listeners_.size();
    // The count taken above stays valid because nothing is erased while the depth is above zero. A
    // listener removed by an earlier handler is skipped through its alive flag.
    for (size_t i = 0; i < n; ++i) {
        Listener* l = listeners_[i].get();
        if (!l->alive || l->functionHash != e.functionHash) continue;
        // The owner has gone without unregistering: drop the listener instead of calling into it.
        if (l->owned && l->owner.get() == nullptr) {
            l->alive = false;
            listenersDirty_ = true;
            continue;
        }
        handled = true;
        l->fn(e);
    }
    if (--dispatchDepth_ == 0 && listenersDirty_) {
        std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return !l->alive; });
        listenersDirty_ = false;
    }
    // A missing receiver is reported once per function name, not each time the clip passes the
    // mark.
    if (!handled && std::find(warned_.begin(), warned_.end(), e.functionHash) == warned_.end()) {
        warned_.push_back(e.functionHash);
        Debug::LogWarning("[Animator] ", gameObject() ? gameObject()->name : std::string("?"),
                          ": animation event '", e.functionName, "' has no receiver");
    }
}

// ---------------------------------------------------------------- IK and bones

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    // RunIKPass sets this overall weight back to zero before it calls the receivers, so it has to
    // be set again in each pass; the other shares are kept.
    lookAt_.weight = Clamp01(weight);
    lookAt_.body = Clamp01(bodyWeight);
    lookAt_.head = Clamp01(headWeight);
    lookAt_.eyes = Clamp01(eyesWeight);
    lookAt_.clamp = Clamp01(clampWeight);
}

// Weights start from zero each time, so a receiver must ask for its goal every frame; once it
// stops, the limb is let go. Receivers are called once for each layer with an IK pass, and the
// limbs are solved after the last of them, from the final goals.
void Animator::RunIKPass() {
    for (auto& g : ikGoals_)
        g.positionWeight = g.rotationWeight = 0.0f;
    for (auto& h : ikHints_)
        h.weight = 0.0f;
    lookAt_.weight = 0.0f;
    GameObject* go = gameObject();
    if (go == nullptr) return;
    for (int layer = 0; layer < layerCount(); ++layer) {
        if (!layers_[static_cast<size_t>(layer)].ikPass) continue;
        // Most components receive nothing, yet each is read to tell: asked for together, their
        // misses overlap instead of coming one after another.
        for (const auto& c : go->components())
            __builtin_prefetch(c.get());
        // Indexed: a receiver may add components to this object.
        for (size_t i = 0; i < go->components().size(); ++i) {
            // Component types other than behaviours give null here; inactive ones and those about
            // to be destroyed are passed over.
            MonoBehaviour* b = go->components()[i]->AsMonoBehaviour_();
            if (b != nullptr && b->isActiveAndEnabled() && !b->isDestroyRequested())
                b->SendAnimatorIK_(layer);
        }
        if (!isActiveAndEnabled()) return;  // a receiver switched the animator off
    }
    SolveLimbs();
}

namespace {

// Exact on purpose: the question is whether anything wrote the rotation since, and a tolerance
// would mistake a small real change for none.
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The bones of each goal's limb, in AvatarIKGoal order: upper, lower, end.
constexpr HumanBodyBones kLimbBones[4][3] = {
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
};

}  // namespace

// A limb nobody poses would otherwise be solved on top of its own last result, and the bend would
// build up from frame to frame. So the earlier solve is undone first, then the pose is saved and
// solved anew.
void Animator::SolveLimbs() {
    for (int g = 0; g < 4; ++g) {
        LimbState& limb = limbs_[g];
        // Back to the pose from before last frame's solve, bone by bone, where nothing posed
        // the bone since.
        if (limb.solved) {
            // A bone that no longer has the solved rotation was posed in the meantime, and that
            // newer pose must not be overwritten.
            for (int b = 0; b < 3; ++b)
                if (Transform* t = limb.bones[b].get();
                    t != nullptr && Same(t->localRotation(), limb.after[b]))
                    t->SetLocalRotation(limb.before[b]);
            limb.solved = false;
        }
        const IKGoalState& goal = ikGoals_[g];
        // Tested after the undo, so a limb whose goal was dropped falls back to its unsolved pose.
        if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) continue;
        Transform* bones[3];
        for (int b = 0; b < 3; ++b)
            bones[b] = GetBoneTransform(kLimbBones[g][b]);
        // Solving needs the whole chain; with one bone missing the limb is left alone.
        if (bones[0] == nullptr || bones[1] == nullptr || bones[2] == nullptr) continue;
        for (int b = 0; b < 3; ++b) {
            // The transforms are stored with their rotations, so the next undo reaches the same
            // bones even if the mapping changes in between.
            limb.bones[b] = bones[b];
            limb.before[b] = bones[b]->localRotation();
        }
        // Goals and hints share the engine's order: feet, then hands; knees, then elbows.
        const IKHintState& hint = ikHints_[g];
        TwoBoneIK::Apply(bones[0], bones[1], bones[2], goal.position, goal.positionWeight,
                         goal.rotation, goal.rotationWeight, hint.position, hint.weight);
        // Read back from the transform rather than taken from the solver, so the exact comparison
        // in the next frame holds for whatever the transform stores.
        for (int b = 0; b < 3; ++b)
            limb.after[b] = bones[b]->localRotation();
        limb.solved = true;
    }
}

// A bone found once is kept and returned straight away; the controller's mapping is consulted just
// when there is none. A failed search is not remembered as final, so a rig built later is still
// found.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= kBoneCount) return nullptr;
    if (Transform* t = bones_[i].get()) return t;
    // A bone given by code does not fall back to the controller's path when its transform has
    // gone.
    if (boneSetInCode_[i] || !controller_ || gameObject() == nullptr) return nullptr;
    for (const auto& [b, path] : controller_->bones) {
        if (b != bone) continue;
        Transform* root = gameObject()->transform();
        // The path is tried from the animator's object first. An entry such as Hips/Spine must
        // match there, as the wider search below is for names without a slash.
        Transform* found = root->Find(path);
        // A bare bone name is searched for anywhere in the rig.
        if (found == nullptr && path.find('/') == std::string::npos)
            found = FindDescendant(root, path);
        bones_[i] = found;
        return found;
    }
    return nullptr;
}

// Passing null clears the override, and the next lookup uses the controller's mapping again.
void Animator::SetBoneTransform(HumanBodyBones bone, Transform* boneTransform) {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= kBoneCount) return;
    bones_[i] = boneTransform;
    boneSetInCode_[i] = boneTransform != nullptr;
}

}  // namespace engine
