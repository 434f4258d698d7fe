#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace sdk::sim {

// The thread a simulated SDK calls back from, as a real SDK calls back from its own.
class SimWorker {
public:
    explicit SimWorker(std::string name);
    ~SimWorker();
    SimWorker(const SimWorker&) = delete;
    SimWorker& operator=(const SimWorker&) = delete;

    // Runs `job` on this worker's thread and returns once it has run.
    void RunAndWait(const std::function<void()>& job);
    std::thread::id threadId() const { return thread_.get_id(); }
    const std::string& name() const { return name_; }

private:
    void Loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void()>* job_ = nullptr;
    bool stop_ = false;
    std::thread thread_;
};

// Hands simulated answers over at a frame fixed by the run's unscaled clock, so a seeded run
// repeats: in the systems' update of the first frame whose clock has reached the answer's due
// time, `onMain` runs on the main thread (the SDK's own state changes), then `onWorker` runs on
// the SDK's worker thread while the main thread waits for it. Whatever the worker hands to the
// main-thread dispatcher is therefore drained at the end of that same frame.
class SimDelivery : public engine::WorldSystem {
public:
    // Callable from any thread. Without a world both parts run at once.
    static void Post(const std::shared_ptr<SimWorker>& worker, double delaySeconds,
                     std::function<void()> onMain, std::function<void()> onWorker);
    void OnUpdate() override;
    size_t pending() const;

private:
    struct Entry {
        double due;
        uint64_t sequence;
        std::shared_ptr<SimWorker> worker;
        std::function<void()> onMain;
        std::function<void()> onWorker;
    };
    void Add(Entry entry);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;  // by due time, then by posting order
    uint64_t nextSequence_ = 0;
};

}  // namespace sdk::sim
