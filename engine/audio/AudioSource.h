#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioSystem;

// A sound player, simulated: playback advances on the frame clock in real (unscaled) time, as
// the engine's audio ignores the time scale, and stops after the clip's length ÷ |pitch| unless
// it loops. It holds while AudioListener::pause is set (unless ignoreListenerPause) and while
// the application is paused. isPlaying reports the main clip only; one-shots play on their own
// and are counted by oneShotsPlaying(). Every Play and PlayOneShot is recorded by the
// AudioSystem, so tests and the bot can tell that a sound played.
//
// With playOnAwake the clip starts every time the source becomes active and enabled, which is
// what the engine does and what pooled sound objects rely on (switching one on plays it).
// Disabling the source stops it.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    AudioClipPtr clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate; 0 holds the sound where it is
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 2D, 1 3D: heard with distance and direction when mixed
    // Logarithmic rolloff: full volume within minDistance, then minDistance / distance, held
    // from maxDistance on (metres).
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    int priority = 128;
    bool ignoreListenerPause = false;
    AudioMixerGroupPtr outputAudioMixerGroup;

    // From the start (or restarted). Refused with a warning while the source is disabled.
    void Play();
    // Starts after `delay` seconds of real time; isPlaying holds meanwhile, as in the engine.
    void PlayDelayed(float delay);
    void Stop();  // also ends the one-shots
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    // A temporary object at `position` that plays the clip once and removes itself.
    static void PlayClipAtPoint(const AudioClipPtr& clip, Vector3 position, float volume = 1.0f);

    // The main clip is playing (or waiting for its delay) and not paused.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }
    // What a listener hears of it: volume × the mixer faders of its group chain ×
    // AudioListener::volume; 0 when muted.
    float effectiveGain() const;

    // Engine use: real seconds of playback.
    void Advance_(double seconds);

protected:
    void InternalEnable() override;
    void InternalDisable() override;

private:
    friend class AudioSystem;

    enum class State { Stopped, Delayed, Playing };
    struct OneShot {
        AudioClipPtr clip;
        double remaining = 0.0;  // seconds at pitch 1
        float volumeScale = 1.0f;
    };
    void StartNow();

    State state_ = State::Stopped;
    bool paused_ = false;
    double time_ = 0.0;
    double delay_ = 0.0;
    AudioClipPtr playing_;  // the clip Play started; assigning another clip stops it
    std::vector<OneShot> oneShots_;
    AudioSystem* system_ = nullptr;
    size_t systemIndex_ = SIZE_MAX;
};

}  // namespace engine
