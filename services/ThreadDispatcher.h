#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/WorldSystem.h"

namespace NorvaneMediation {

// The main-thread action queue. SDK callbacks arrive on their own threads and do nothing but
// enqueue here; the queue is drained at the end of every frame, after all per-frame updates.
class ThreadDispatcher : public engine::MonoBehaviour {
public:
    static constexpr const char* kObjectName = "Thread Dispatcher";

    // Creates the hidden, persistent "Thread Dispatcher" object once.
    static void Initialize();
    // Any thread.
    static void Enqueue(std::function<void()> action);
    // End of frame, main thread: runs every queued action, including those queued meanwhile.
    static void Drain();

    static inline std::atomic<bool> adEventsQueueEmpty{true};
    static inline bool isInitialized = false;
    static size_t QueuedCount();

protected:
    void OnDisable() override { isInitialized = false; }

private:
    static std::mutex& Lock();
    static std::deque<std::function<void()>>& adEventsQueue();
};

// Runs the drain in the frame loop's end-of-frame stage.
class ThreadDispatcherDrain : public engine::WorldSystem {
public:
    void OnEndOfFrame() override;
};

}  // namespace NorvaneMediation
