/*
 * Simulates a sound player by moving clocks, with no samples involved. Play and an expired delay
 * both end in StartNow, which fixes the clip being played and logs it with the AudioSystem;
 * Advance_ then moves the delay, the main clip and the one-shots forward and ends them. Enabling
 * registers the source before it may play, since StartNow can log only once system_ is set.
 * Pausing freezes all three clocks, because Advance_ returns before touching them.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Frame times are floats; a clip that should end on a frame must not end a frame late.
constexpr double kTimeEpsilon = 1e-6;

std::string NameOf(const Component& c) {
    return c.gameObject() != nullptr ? c.gameObject()->name : std::string("?");
}
}  // namespace

AudioSource::~AudioSource() {
    // Remove_ sets systemIndex_ to SIZE_MAX but leaves system_ set, so a source that was disabled
    // earlier is not removed twice.
    if (system_ != nullptr && systemIndex_ != SIZE_MAX) system_->Remove_(this);
}

void AudioSource::InternalEnable() {
    if (AudioSystem* s = AudioSystem::Get()) s->Add_(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::InternalDisable() {
    Stop();
    if (system_ != nullptr && systemIndex_ != SIZE_MAX) system_->Remove_(this);
}

void AudioSource::StartNow() {
    playing_ = clip;
    state_ = State::Playing;
    time_ = 0.0;
    delay_ = 0.0;
    if (system_ != nullptr) system_->RecordPlay_(*this, clip, false, effectiveGain());
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("[Audio] ", NameOf(*this), ": cannot play a disabled audio source");
        return;
    }
    paused_ = false;
    if (!clip) {
        state_ = State::Stopped;
        return;
    }
    StartNow();
}

void AudioSource::PlayDelayed(float delay) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("[Audio] ", NameOf(*this), ": cannot play a disabled audio source");
        return;
    }
    paused_ = false;
    if (!clip) return;
    if (delay <= 0.0f) {
        StartNow();
        return;
    }
    // A main clip already playing is cut here. The clip that starts later is whichever is assigned
    // when the delay runs out.
    state_ = State::Delayed;
    time_ = 0.0;
    delay_ = delay;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    paused_ = false;
    time_ = 0.0;
    delay_ = 0.0;
    playing_.reset();
    oneShots_.clear();
}

void AudioSource::Pause() {
    paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("[Audio] ", NameOf(*this), ": cannot play a disabled audio source");
        return;
    }
    if (!oneShot) {
        Debug::LogWarning("[Audio] ", NameOf(*this), ": PlayOneShot without a clip");
        return;
    }
    // paused_ is left alone, so on a paused source the one-shot is logged now but waits for
    // UnPause or Play.
    oneShots_.push_back(OneShot{oneShot, static_cast<double>(oneShot->length), volumeScale});
    if (system_ != nullptr)
        system_->RecordPlay_(*this, oneShot, true, effectiveGain() * volumeScale);
}

// The object has to last as long as the clip does in real time: 2 s at timeScale 0.5 becomes a
// delay of 1 s of game time.
void AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, Vector3 position, float volume) {
    if (!clip || World::current() == nullptr) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    // Assigned after AddComponent, so playOnAwake finds no clip there and the start is logged
    // once, by Play below.
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = 1.0f;
    source->playOnAwake = false;
    source->Play();
    // The delay is game time; the engine stretches it the same way so a stopped clock still
    // lets the object go.
    Object::Destroy(go, clip->length * Mathf::Max(Time::timeScale, 0.01f));
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (state_ == State::Delayed) return true;
    // Comparing the clips makes a swapped clip read as stopped at once, before Advance_ resets the
    // state.
    return state_ == State::Playing && clip == playing_;
}

// Seek after starting, since StartNow goes back to 0.
void AudioSource::SetTime(float seconds) {
    const double len = clip ? clip->length : 0.0;
    time_ = Mathf::Clamp(seconds, 0.0f, static_cast<float>(len));
}

float AudioSource::effectiveGain() const {
    if (mute) return 0.0f;
    float gain = volume * AudioListener::volume;
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->effectiveGain();
    return gain;
}

void AudioSource::Advance_(double seconds) {
    if (paused_ || seconds <= 0.0) return;
    const double rate = std::fabs(static_cast<double>(pitch));

    for (size_t i = 0; i < oneShots_.size();) {
        oneShots_[i].remaining -= seconds * rate;
        if (oneShots_[i].remaining <= kTimeEpsilon) {
            // The last one-shot fills the gap and i stays put, so the moved one is advanced in
            // this pass too.
            oneShots_[i] = std::move(oneShots_.back());
            oneShots_.pop_back();
        } else {
            ++i;
        }
    }

    double mainSeconds = seconds;
    if (state_ == State::Delayed) {
        delay_ -= seconds;
        if (delay_ > kTimeEpsilon) return;
        // Taken before StartNow zeroes delay_: with 0.05 s left in a 0.08 s frame, 0.03 s goes to
        // the clip.
        mainSeconds = -delay_;
        StartNow();
    }
    if (state_ != State::Playing) return;
    if (clip != playing_) {
        // Assigning another clip stops the one that was playing, as in the engine.
        state_ = State::Stopped;
        time_ = 0.0;
        playing_.reset();
        return;
    }
    const double len = playing_->length;
    time_ += mainSeconds * rate;
    if (time_ + kTimeEpsilon < len) return;
    if (loop && len > 0.0) {
        // Keeps the overshoot, so 2.2 s into a 2 s loop continues at 0.2 s.
        time_ = std::fmod(time_, len);
        if (time_ + kTimeEpsilon >= len) time_ = 0.0;
        return;
    }
    state_ = State::Stopped;
    time_ = 0.0;
    playing_.reset();
}

}  // namespace engine
