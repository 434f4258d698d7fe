#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace sdk::sim {

// The thread a simulated SDK calls back from, as a real SDK calls back from its own. Jobs run
// one after another in the order given.
class SimWorker {
public:
    explicit SimWorker(std::string name);
    ~SimWorker();
    SimWorker(const SimWorker&) = delete;
    SimWorker& operator=(const SimWorker&) = delete;

    // Any thread: runs `job` on this worker's thread after the jobs already given.
    void Enqueue(std::function<void()> job);
    // Runs `job` on this worker's thread and returns once it has run.
    void RunAndWait(std::function<void()> job);
    // Runs `job` here, reporting what it throws as a real SDK would swallow it.
    void RunGuarded(const std::function<void()>& job) const;
    std::thread::id threadId() const { return thread_.get_id(); }
    const std::string& name() const { return name_; }

private:
    void Loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

// Hands simulated answers over at a frame fixed by the run's unscaled clock, so a seeded run
// repeats. In the systems' update of the first frame whose clock has reached the answer's due
// time, `onMain` runs on the main thread (the SDK's own state changes); `onWorker` then runs on
// the SDK's worker thread while the main thread goes on with its frame, as a real SDK's callback
// races the game. The callbacks of one frame run one after another in due order, each on its
// own SDK's thread, and the main thread waits for the last of them in the systems' late update:
// whatever they handed to the main-thread dispatcher is there, in that order, when it is
// drained at the end of the same frame.
class SimDelivery : public engine::WorldSystem {
public:
    ~SimDelivery() override;
    // Callable from any thread. Without a world both parts run at once.
    static void Post(const std::shared_ptr<SimWorker>& worker, double delaySeconds,
                     std::function<void()> onMain, std::function<void()> onWorker);
    void OnUpdate() override;
    void OnLateUpdate() override;
    size_t pending() const;

private:
    struct Entry {
        double due;
        uint64_t sequence;
        std::shared_ptr<SimWorker> worker;
        std::function<void()> onMain;
        std::function<void()> onWorker;
    };
    // The callbacks handed over in one frame, and whether the last has run.
    struct Batch {
        std::vector<std::pair<std::shared_ptr<SimWorker>, std::function<void()>>> jobs;
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    void Add(Entry entry);
    static void RunFrom(const std::shared_ptr<Batch>& batch, size_t index);
    void WaitForBatch();

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;  // by due time, then by posting order
    uint64_t nextSequence_ = 0;
    std::shared_ptr<Batch> batch_;  // main thread only
};

}  // namespace sdk::sim
