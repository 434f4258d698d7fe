/*
 * Drives the registered sources from the unscaled clock and logs what they start. Sources add and
 * remove themselves, each holding its own index into sources_ so that removal needs no search.
 * Starts go both to a fixed ring of recent records and to running counts, which keep growing after
 * the ring has begun to overwrite.
 */
#include "engine/audio/AudioSystem.h"

#include <cassert>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Starting from the current clock keeps time before the system existed out of the first frame.
AudioSystem::AudioSystem() : lastClock_(Time::unscaledTimeAsDouble) {
    log_.resize(kPlayLogCapacity);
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
    // SIZE_MAX marks an unregistered source; a second add is ignored.
    if (s->systemIndex_ != SIZE_MAX) return;
    s->system_ = this;
    s->systemIndex_ = sources_.size();
    sources_.push_back(s);
}

void AudioSystem::Remove_(AudioSource* s) {
    const size_t i = s->systemIndex_;
    s->systemIndex_ = SIZE_MAX;
    if (i >= sources_.size() || sources_[i] != s) return;
    if (iterating_) {
        // Leaves a hole during the frame loop, since swapping would make it skip a source.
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
    // Updated before the early return, so time spent paused is dropped and not delivered in one
    // jump.
    lastClock_ = now;
    if (dt <= 0.0 || Application::isPaused) return;
    iterating_ = true;
    // Sources added during the loop wait for the next frame.
    const size_t n = sources_.size();
    for (size_t i = 0; i < n; ++i) {
        AudioSource* s = sources_[i];
        if (s == nullptr) continue;
        if (AudioListener::pause && !s->ignoreListenerPause) continue;
        s->Advance_(dt);
    }
    iterating_ = false;
    if (dirty_) {
        // Closes the holes in order: [A, null, C] becomes [A, C] and C gets index 1.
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
    // When full, this is the oldest slot: start 0 and size 256 give slot 0, and the start moves to
    // 1.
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
    auto& entry = counts_[clip.get()];
    if (!entry.first) entry.first = clip;
    ++entry.second;
    ++totalPlays_;
}

// Different clips that share a name are added together.
int AudioSystem::PlayCount(std::string_view clipName) const {
    int n = 0;
    for (const auto& [ptr, entry] : counts_)
        if (entry.first->name == clipName) n += entry.second;
    return n;
}

const AudioPlayRecord& AudioSystem::playLogEntry(size_t index) const {
    assert(index < logSize_ && "play log index out of range");
    return log_[(logStart_ + index) % kPlayLogCapacity];
}

void AudioSystem::ResetPlayLog() {
    // Records are blanked, not erased, because the ring needs log_ at full size.
    for (auto& r : log_)
        r = AudioPlayRecord{};
    logStart_ = logSize_ = 0;
    counts_.clear();
    totalPlays_ = 0;
}

}  // namespace engine
