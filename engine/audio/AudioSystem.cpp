/*
 * Mixes the playing sources into an output, moves them on by real time, and logs sound starts in a
 * ring with counts per clip. OnFrameStart mixes from the sources' state as it stands and only then
 * advances it; the other order would skip sound. Mixing runs from Mix through MixSource, which
 * works out gains and positions, to MixVoice, which resamples and adds. A registered source stores
 * its own slot in sources_, so code that moves entries must update that index as well.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Frames mixed per pass: the mix buffer's size, fixed so that a long frame costs passes, not
// allocations.
constexpr int kMixChunk = 1024;

struct Voice {
    const AudioPcm* pcm;
    double start;  // source frame at the first output frame mixed
    double step;   // source frames per output frame
    double end;    // source frame where the sound ends (or wraps)
    bool loop;
    int lead;  // output frames of silence before it starts
    float left, right;
};

// Interpolates linearly between neighbouring source frames and adds to out, which must hold 2 *
// count floats. With step 0.5 the positions run 0, 0.5, 1, so the second output frame lies halfway
// between source frames 0 and 1.
void MixVoice(const Voice& v, float* out, int count) {
    const AudioPcm& pcm = *v.pcm;
    const short* data = pcm.samples.data();
    const long long frames = static_cast<long long>(pcm.frames());
    if (frames < 2 || v.end <= 0.0 || v.step <= 0.0) return;
    constexpr float kScale = 1.0f / 32768.0f;
    const float l = v.left * kScale;
    const float r = v.right * kScale;
    double pos = v.start;
    if (v.loop) pos = std::fmod(pos, v.end);
    for (int i = std::max(v.lead, 0); i < count; ++i, pos += v.step) {
        if (pos >= v.end) {
            if (!v.loop) return;
            // A remainder rather than one subtraction, because a large step can pass a short loop
            // more than once.
            pos = std::fmod(pos, v.end);
        }
        const long long i0 = static_cast<long long>(pos);
        // The last frame blends into frame 0 when looping and holds its own value otherwise: of
        // 1000 frames, 999 pairs with 0 or with 999.
        const long long i1 = i0 + 1 < frames ? i0 + 1 : (v.loop ? 0 : i0);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        if (pcm.channels == 1) {
            const float a = data[i0];
            const float s = a + (static_cast<float>(data[i1]) - a) * frac;
            out[2 * i] += s * l;
            out[2 * i + 1] += s * r;
        } else {
            const float a0 = data[2 * i0], a1 = data[2 * i0 + 1];
            out[2 * i] += (a0 + (static_cast<float>(data[2 * i1]) - a0) * frac) * l;
            out[2 * i + 1] += (a1 + (static_cast<float>(data[2 * i1 + 1]) - a1) * frac) * r;
        }
    }
}
}  // namespace

AudioSystem::AudioSystem() : lastClock_(Time::unscaledTimeAsDouble) {
    log_.resize(kPlayLogCapacity);
    counts_.reserve(64);
    mixBuffer_.resize(static_cast<size_t>(kMixChunk) * 2);
}

// Goes through Find so that choosing an output does not create the system. The -1 makes the next
// OnFrameStart begin a new timeline.
void AudioSystem::SetOutput(AudioOutput* output) {
    output_ = output;
    if (AudioSystem* s = Find()) s->outputStartClock_ = -1.0;
}

void AudioSystem::MixSource(const AudioSource& s, float* out, int count, int sampleRate,
                            long long offset) const {
    if (s.paused_ || s.mute) return;
    if (AudioListener::pause && !s.ignoreListenerPause) return;
    float gain = s.effectiveGain();
    if (!(gain > 0.0f)) return;
    float left = gain, right = gain;
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        if (AudioListener* ears = AudioListener::current()) {
            const Vector3 to = s.transform()->position() - ears->transform()->position();
            const float d = to.magnitude();
            const float near = std::max(s.minDistance, 0.01f);
            // Inverse distance: with a minimum of 1 and a maximum of 50, d = 4 gives 0.25, and
            // beyond 50 it stays at 0.02 instead of fading to zero.
            const float att = d <= near ? 1.0f : near / std::min(d, std::max(s.maxDistance, near));
            const float pan = d > 1e-4f ? Vector3::Dot(to / d, ears->transform()->right()) : 0.0f;
            const float g = gain * ((1.0f - blend) + blend * att);
            // Panning only turns down the far ear: blend 1 and pan 0.5 halve the left and leave
            // the right at g.
            left = g * std::min(1.0f, 1.0f - blend * pan);
            right = g * std::min(1.0f, 1.0f + blend * pan);
        }
    }
    // A negative pitch sounds forwards at the same speed; zero silences the source, one-shots
    // included.
    const double rate = std::fabs(static_cast<double>(s.pitch));
    if (rate <= 0.0) return;
    auto voice = [&](const AudioClip& clip, double seconds, bool loop, long long lead,
                     float scale) {
        const AudioPcm* pcm = clip.pcm();
        if (pcm == nullptr) return;
        const double end = std::min(static_cast<double>(pcm->frames()),
                                    static_cast<double>(clip.length) * pcm->sampleRate);
        // A 22050 Hz clip at pitch 1 steps 0.5 into a 44100 Hz output.
        const double step = rate * pcm->sampleRate / sampleRate;
        const double start = seconds * pcm->sampleRate + static_cast<double>(offset) * step;
        MixVoice(Voice{pcm, start, step, end, loop, static_cast<int>(lead - offset), left * scale,
                       right * scale},
                 out, count);
    };
    if (s.state_ == AudioSource::State::Playing && s.playing_ && s.clip == s.playing_) {
        voice(*s.playing_, s.time_, s.loop, 0, 1.0f);
    } else if (s.state_ == AudioSource::State::Delayed && s.clip) {
        voice(*s.clip, 0.0, s.loop, std::llround(s.delay_ * sampleRate), 1.0f);
    }
    // One-shots store the time left, so a 2 s clip with 0.5 s remaining is read from 1.5 s.
    for (const AudioSource::OneShot& shot : s.oneShots_)
        voice(*shot.clip, static_cast<double>(shot.clip->length) - shot.remaining, false, 0,
              shot.volumeScale);
}

void AudioSystem::Mix(float* out, int count, int sampleRate, long long offset) const {
    if (count <= 0 || sampleRate <= 0 || Application::isPaused) return;
    for (const AudioSource* s : sources_)
        if (s != nullptr) MixSource(*s, out, count, sampleRate, offset);
}

// The listener's switches are per run, like the rest of the world's state.
AudioSystem::~AudioSystem() {
    AudioListener::Reset_();
}

AudioSystem* AudioSystem::Get() {
    World* w = World::current();
    return w != nullptr ? w->GetOrAddSystem<AudioSystem>() : nullptr;
}

AudioSystem* AudioSystem::Find() {
    World* w = World::current();
    return w != nullptr ? w->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Add_(AudioSource* s) {
    if (s->systemIndex_ != SIZE_MAX) return;
    s->system_ = this;
    s->systemIndex_ = sources_.size();
    sources_.push_back(s);
}

// Outside the frame loop the last source fills the gap: removing A from [A, B, C] leaves [C, B].
// Inside it the slot is only nulled, since moving entries could make the loop skip a source.
// Removing an unregistered source does nothing.
void AudioSystem::Remove_(AudioSource* s) {
    const size_t i = s->systemIndex_;
    s->systemIndex_ = SIZE_MAX;
    if (i >= sources_.size() || sources_[i] != s) return;
    if (iterating_) {
        sources_[i] = nullptr;
        dirty_ = true;
        return;
    }
    if (i + 1 != sources_.size()) {
        sources_[i] = sources_.back();
        if (sources_[i] != nullptr) sources_[i]->systemIndex_ = i;
    }
    sources_.pop_back();
}

void AudioSystem::OnFrameStart() {
    const double now = Time::unscaledTimeAsDouble;
    double dt = now - lastClock_;
    if (output_ != nullptr) {
        // The sound of the real time since the last frame, as the sources stand now: what
        // starts this frame is heard from the next one, as the simulation counts it.
        const int rate = output_->sampleRate();
        if (outputStartClock_ < 0.0) {
            outputStartClock_ = lastClock_;
            framesMixed_ = 0;
        }
        // Counted from the start of the timeline, not from dt, so rounding never builds up: at
        // 48000 Hz and 144 frames a second, the passes ask for 333, 334, 333.
        long long due = std::llround((now - outputStartClock_) * rate) - framesMixed_;
        for (long long offset = 0; due > 0;) {
            const int n = static_cast<int>(std::min<long long>(due, kMixChunk));
            // Cleared because Mix adds. While the app is paused Mix adds nothing, so silence is
            // written and the timeline keeps going.
            std::fill(mixBuffer_.begin(), mixBuffer_.end(), 0.0f);
            Mix(mixBuffer_.data(), n, rate, offset);
            output_->Write(mixBuffer_.data(), n);
            due -= n;
            offset += n;
            framesMixed_ += n;
        }
    }
    // Set before the paused return, so time spent paused is dropped instead of being caught up
    // later.
    lastClock_ = now;
    if (dt <= 0.0 || Application::isPaused) return;
    iterating_ = true;
    // The size is fixed first: a source added by an Advance_ call waits for the next frame.
    const size_t n = sources_.size();
    for (size_t i = 0; i < n; ++i) {
        AudioSource* s = sources_[i];
        if (s == nullptr) continue;
        if (AudioListener::pause && !s->ignoreListenerPause) continue;
        s->Advance_(dt);
    }
    iterating_ = false;
    if (dirty_) {
        // Closes the nulled slots in order: [A, null, C] becomes [A, C], and C's index drops from
        // 2 to 1.
        size_t w = 0;
        for (size_t r = 0; r < sources_.size(); ++r) {
            if (sources_[r] == nullptr) continue;
            sources_[r]->systemIndex_ = w;
            sources_[w++] = sources_[r];
        }
        sources_.resize(w);
        dirty_ = false;
    }
}

void AudioSystem::RecordPlay_(const AudioSource& source, const AudioClipPtr& clip, bool oneShot,
                              float gain) {
    if (!clip) return;
    // In a full ring this slot is the oldest record, which is overwritten before logStart_ moves
    // past it.
    AudioPlayRecord& r = log_[(logStart_ + logSize_) % kPlayLogCapacity];
    r.clip = clip;
    r.frame = Time::frameCount;
    r.unscaledTime = Time::unscaledTimeAsDouble;
    r.oneShot = oneShot;
    r.gain = gain;
    r.sourceId = source.GetInstanceID();
    if (logSize_ < kPlayLogCapacity) {
        ++logSize_;
    } else {
        logStart_ = (logStart_ + 1) % kPlayLogCapacity;
    }
    // Matched by clip object, not by name, so PlayCount has to sum over clips that share a name.
    auto entry = std::find_if(counts_.begin(), counts_.end(),
                              [&clip](const auto& e) { return e.first.get() == clip.get(); });
    if (entry == counts_.end()) entry = counts_.insert(counts_.end(), {clip, 0});
    ++entry->second;
    ++totalPlays_;
}

int AudioSystem::PlayCount(std::string_view clipName) const {
    int n = 0;
    for (const auto& [clip, plays] : counts_)
        if (clip->name == clipName) n += plays;
    return n;
}

const AudioPlayRecord& AudioSystem::playLogEntry(size_t index) const {
    assert(index < logSize_ && "play log index out of range");
    return log_[(logStart_ + index) % kPlayLogCapacity];
}

void AudioSystem::ResetPlayLog() {
    for (auto& r : log_)
        r = AudioPlayRecord{};
    logStart_ = logSize_ = 0;
    counts_.clear();
    totalPlays_ = 0;
}

}  // namespace engine
