/*
 * Plays named clips on one object by keeping a time and an enabled flag per state. AddClip makes
 * the states, Play enables one and stops the rest, and Tick_ moves the enabled time forward and
 * hands it to Apply, which writes the pose to the transforms. Enabling the component registers it
 * with the AnimationSystem; disabling stops the clips and removes it again.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Float sums of frame times drift; a clip that should end on a frame must not end a frame late.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

Animation::~Animation() {
    // SIZE_MAX is the index a component starts with, before it has a place in the system.
    if (system_ != nullptr && systemIndex_ != SIZE_MAX) system_->Remove_(this);
}

void Animation::InternalEnable() {
    if (AnimationSystem* s = AnimationSystem::Get()) s->Add_(this);
    if (playAutomatically && clip) Play();
}

void Animation::InternalDisable() {
    // Stopping also rewinds, so a clip does not resume midway when the component is enabled again.
    Stop();
    if (system_ != nullptr) system_->Remove_(this);
}

void Animation::AddClip(AnimationClipPtr newClip, std::string_view newName) {
    if (!newClip) {
        Debug::LogWarning("[Animation] ", gameObject() ? gameObject()->name : std::string("?"),
                          ": AddClip with no clip");
        return;
    }
    // The name is copied before newClip is moved from below.
    const std::string name = newName.empty() ? newClip->name : std::string(newName);
    // Replacing in place keeps pointers from GetState valid. The state's enabled flag is
    // untouched, so a playing state carries on with the new clip from time 0.
    if (AnimationState* existing = GetState(name)) {
        existing->clip = std::move(newClip);
        existing->wrapMode = existing->clip->wrapMode;
        existing->time = 0.0f;
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name = name;
    s->wrapMode = newClip->wrapMode;
    s->clip = std::move(newClip);
    states_.push_back(std::move(s));
}

void Animation::AddClip(std::string clipName, float length, WrapMode mode) {
    AddClip(AnimationClip::Create(std::move(clipName), length, mode));
}

void Animation::RemoveClip(std::string_view clipName) {
    // This destroys the state, so pointers to it end here. If it was playing, the transforms keep
    // their last pose.
    std::erase_if(states_, [clipName](const std::unique_ptr<AnimationState>& s) {
        return s->name == clipName;
    });
}

AnimationState* Animation::GetState(std::string_view stateName) {
    for (auto& s : states_)
        if (s->name == stateName) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view stateName) const {
    for (const auto& s : states_)
        if (s->name == stateName) return s.get();
    return nullptr;
}

bool Animation::Play() {
    if (!clip) return false;
    // The default clip becomes a state the first time it is played; a state already under that
    // name is used as it is.
    if (GetState(clip->name) == nullptr) AddClip(clip);
    return Play(clip->name);
}

bool Animation::Play(std::string_view stateName) {
    AnimationState* target = GetState(stateName);
    if (target == nullptr) {
        Debug::LogWarning("[Animation] ", gameObject() ? gameObject()->name : std::string("?"),
                          ": no clip '", std::string(stateName), "'");
        return false;
    }
    // An inactive or disabled component also answers false, and the clips' states stay unchanged.
    if (!isActiveAndEnabled()) return false;
    for (auto& s : states_)
        if (s.get() != target) {
            s->enabled = false;
            s->time = 0.0f;
        }
    // A ClampForever clip holding its end is still enabled, so playing it again changes nothing
    // until Stop or Rewind. A newly enabled state poses at once instead of waiting for the next
    // tick, starting from whatever time it holds.
    if (!target->enabled) {
        target->enabled = true;
        Apply(*target, target->time);
    }
    return true;
}

void Animation::Stop() {
    // Only the states are reset; the transforms stay as last posed.
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

void Animation::Stop(std::string_view stateName) {
    if (AnimationState* s = GetState(stateName)) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

void Animation::Rewind() {
    // Enabled flags are kept, so a playing clip goes on from its start; the pose follows at the
    // next tick or Sample.
    for (auto& s : states_)
        s->time = 0.0f;
}

void Animation::Rewind(std::string_view stateName) {
    if (AnimationState* s = GetState(stateName)) s->time = 0.0f;
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view stateName) const {
    const AnimationState* s = GetState(stateName);
    return s != nullptr && s->enabled;
}

WrapMode Animation::EffectiveMode(const AnimationState& s) const {
    // The state's mode, copied from the clip by AddClip, comes first, then the component's, then
    // Once.
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return WrapMode::Once;
}

void Animation::Sample() {
    for (const auto& s : states_)
        if (s->enabled) Apply(*s, s->time);
}

void Animation::Apply(const AnimationState& s, float time) {
    // Timing-only clips have no curves; their time still runs in Tick_.
    if (!s.clip || s.clip->curves.empty()) return;
    const float len = s.clip->length;
    float t = time;
    // For length 2 and time 2.5, Loop samples at 0.5, PingPong at 1.5 on the way back, and the
    // others at 2.
    switch (EffectiveMode(s)) {
        case WrapMode::Loop:
            t = Mathf::Repeat(time, len);
            break;
        case WrapMode::PingPong:
            t = Mathf::PingPong(time, len);
            break;
        default:
            t = Mathf::Clamp(time, 0.0f, len);
            break;
    }
    Transform* root = transform();
    for (const AnimationCurve3& c : s.clip->curves) {
        Transform* target = c.path.empty() ? root : root->Find(c.path);
        // A path that finds no child skips that curve and the rest still apply.
        if (target == nullptr) continue;
        const Vector3 v = c.Evaluate(t);
        switch (c.property) {
            case AnimatedProperty::LocalPosition:
                target->SetLocalPosition(v);
                break;
            case AnimatedProperty::LocalScale:
                target->SetLocalScale(v);
                break;
            case AnimatedProperty::LocalEulerAngles:
                target->SetLocalEulerAngles(v);
                break;
        }
    }
}

void Animation::Tick_() {
    const float dt = Time::deltaTime;
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        const WrapMode mode = EffectiveMode(s);
        // With length 1, a time of 0.999995 already counts as the end because of the tolerance.
        // Only Once ends here; other modes stay enabled.
        if (mode == WrapMode::Once && s.time + kTimeEpsilon >= s.length()) {
            // Ends on its last pose, rewound, as the engine's clips that play once.
            Apply(s, s.length());
            s.enabled = false;
            s.time = 0.0f;
            continue;
        }
        // The stored time of a looping clip is not folded back; Apply folds a copy for sampling.
        Apply(s, s.time);
    }
}

}  // namespace engine
