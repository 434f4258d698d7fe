/*
 * Delivers delayed callbacks in a repeatable order and runs them on a separate thread. Post stamps
 * an answer with its due time and stores it in the current world's SimDelivery, whose OnUpdate
 * takes out the due ones and runs their two parts. SimWorker is a thread with a single job slot:
 * RunAndWait fills the slot and blocks until Loop has run the job and emptied it. Because the main
 * thread is blocked meanwhile, main-thread state does not change under a running callback.
 */
#include "sdk/sim/SimDelivery.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace sdk::sim {

// The thread starts in the body, when the mutex, conditions and flags that Loop uses already
// exist.
SimWorker::SimWorker(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { Loop(); });
}

SimWorker::~SimWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that Loop cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// The slot holds a pointer to the caller's function, which stays valid because the caller waits
// here. There is one slot, so calls must not overlap, and a job must not call this on its own
// worker, which would wait for itself.
void SimWorker::RunAndWait(const std::function<void()>& job) {
    std::unique_lock lock(mutex_);
    job_ = &job;
    wake_.notify_all();
    finished_.wait(lock, [this] { return job_ == nullptr; });
}

void SimWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || job_ != nullptr; });
        // The job is tested rather than stop_, so a job already in the slot is finished before the
        // thread ends.
        if (job_ == nullptr) return;  // stopping with nothing to do
        const std::function<void()>* job = job_;
        lock.unlock();
        try {
            (*job)();
        } catch (const std::exception& e) {
            // A real SDK swallows what its callback throws; say so instead of ending the run.
            engine::Debug::LogError("[SDK] ", name_, " callback threw: ", e.what());
        } catch (...) {
            engine::Debug::LogError("[SDK] ", name_, " callback threw");
        }
        lock.lock();
        // Emptying the slot is the signal RunAndWait waits for. It is reached after a throwing job
        // too, otherwise the caller would block forever.
        job_ = nullptr;
        finished_.notify_all();
    }
}

void SimDelivery::Post(const std::shared_ptr<SimWorker>& worker, double delaySeconds,
                       std::function<void()> onMain, std::function<void()> onWorker) {
    engine::World* world = engine::World::current();
    // With no world there is no clock to wait for, so the delay is ignored. The second part still
    // runs on the worker's thread, not the caller's.
    if (world == nullptr) {
        if (onMain) onMain();
        if (onWorker) worker->RunAndWait(onWorker);
        return;
    }
    SimDelivery* delivery = world->GetSystem<SimDelivery>();
    if (delivery == nullptr) delivery = world->AddSystem<SimDelivery>();
    // A negative delay counts as zero. The sequence 0 is a placeholder that Add replaces under its
    // lock.
    delivery->Add(Entry{engine::Time::unscaledTimeAsDouble + std::max(0.0, delaySeconds), 0, worker,
                        std::move(onMain), std::move(onWorker)});
}

void SimDelivery::Add(Entry entry) {
    std::lock_guard lock(mutex_);
    entry.sequence = nextSequence_++;
    // Keeps the list sorted so OnUpdate need only look at the front. With entries due at 1.0 and
    // 2.0, a new one due at 1.0 goes between them, after the older equal one.
    auto at = std::upper_bound(
        entries_.begin(), entries_.end(), entry, [](const Entry& a, const Entry& b) {
            return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
        });
    entries_.insert(at, std::move(entry));
}

size_t SimDelivery::pending() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void SimDelivery::OnUpdate() {
    // A tolerance keeps a 0.5 s answer on the 30th frame of 1/60 s, whatever the float sums say.
    const double now = engine::Time::unscaledTimeAsDouble + 1e-9;
    for (;;) {
        Entry entry;
        {
            std::lock_guard lock(mutex_);
            if (entries_.empty() || entries_.front().due > now) return;
            // Moved out and erased before running, so a callback that posts can change the list
            // freely. The loop then looks at the front again, and a zero-delay answer posted from
            // a callback can still run in this update.
            entry = std::move(entries_.front());
            entries_.erase(entries_.begin());
        }
        // No lock is held here: both parts may post further answers.
        if (entry.onMain) entry.onMain();
        if (entry.onWorker) entry.worker->RunAndWait(entry.onWorker);
    }
}

}  // namespace sdk::sim
