/*
 * Delivers simulated SDK answers at frames set by the unscaled clock and runs their callbacks on
 * worker threads. Post queues an entry sorted by due time; OnUpdate runs the main-thread part of
 * each entry that is due and gathers the worker parts into one batch. RunFrom passes that batch
 * from worker to worker, one callback at a time, and OnLateUpdate blocks until the last is
 * through. The entry list is guarded by a mutex, since posts may come from other threads.
 */
#include "sdk/sim/SimDelivery.h"

#include <algorithm>
#include <exception>
#include <future>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace sdk::sim {

SimWorker::SimWorker(std::string name) : name_(std::move(name)) {
    // Started in the body, once the mutex, the queue and the stop flag that Loop uses have been
    // constructed.
    thread_ = std::thread([this] { Loop(); });
}

// Jobs still queued are run, not dropped: Loop returns only when the queue is empty, and join
// waits for that.
SimWorker::~SimWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SimWorker::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

// Must not be called from this worker's own thread, which would then wait for itself. The
// references captured below stay valid because this call does not return before the job has run.
void SimWorker::RunAndWait(std::function<void()> job) {
    std::promise<void> ran;
    std::future<void> done = ran.get_future();
    Enqueue([this, &job, &ran] {
        RunGuarded(job);
        ran.set_value();
    });
    done.wait();
}

void SimWorker::RunGuarded(const std::function<void()>& job) const {
    try {
        job();
    } catch (const std::exception& e) {
        // A real SDK swallows what its callback throws; say so instead of ending the run.
        engine::Debug::LogError("[SDK] ", name_, " callback threw: ", e.what());
    } catch (...) {
        engine::Debug::LogError("[SDK] ", name_, " callback threw");
    }
}

void SimWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping with nothing left to do
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked while the job runs, so the job itself can Enqueue on this worker.
        lock.unlock();
        job();
        lock.lock();
    }
}

SimDelivery::~SimDelivery() {
    WaitForBatch();
}

void SimDelivery::Post(const std::shared_ptr<SimWorker>& worker, double delaySeconds,
                       std::function<void()> onMain, std::function<void()> onWorker) {
    engine::World* world = engine::World::current();
    if (world == nullptr) {
        if (onMain) onMain();
        if (onWorker) worker->RunAndWait(std::move(onWorker));
        return;
    }
    SimDelivery* delivery = world->GetSystem<SimDelivery>();
    if (delivery == nullptr) delivery = world->AddSystem<SimDelivery>();
    delivery->Add(Entry{engine::Time::unscaledTimeAsDouble + std::max(0.0, delaySeconds), 0, worker,
                        std::move(onMain), std::move(onWorker)});
}

void SimDelivery::Add(Entry entry) {
    std::lock_guard lock(mutex_);
    entry.sequence = nextSequence_++;
    // The first place after all entries that are due no later. With entries due at 1.0, 2.0 and
    // 3.0, a new one due at 2.0 goes in at index 2, behind the earlier 2.0.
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

void SimDelivery::RunFrom(const std::shared_ptr<Batch>& batch, size_t index) {
    if (index == batch->jobs.size()) {
        {
            // Set under the lock, so WaitForBatch cannot miss the notification between testing the
            // flag and going to sleep.
            std::lock_guard lock(batch->mutex);
            batch->done = true;
        }
        batch->finished.notify_all();
        return;
    }
    const std::shared_ptr<SimWorker>& worker = batch->jobs[index].first;
    worker->Enqueue([batch, index] {
        auto& [w, job] = batch->jobs[index];
        w->RunGuarded(job);
        // The next callback only once this one is through, so the hand-overs keep their order.
        RunFrom(batch, index + 1);
    });
}

void SimDelivery::WaitForBatch() {
    if (batch_ == nullptr) return;
    std::unique_lock lock(batch_->mutex);
    batch_->finished.wait(lock, [this] { return batch_->done; });
    lock.unlock();
    batch_.reset();
}

void SimDelivery::OnUpdate() {
    WaitForBatch();  // a frame that skipped its late update
    // A tolerance keeps a 0.5 s answer on the 30th frame of 1/60 s, whatever the float sums say.
    const double now = engine::Time::unscaledTimeAsDouble + 1e-9;
    std::shared_ptr<Batch> batch;
    for (;;) {
        Entry entry;
        {
            // Entries are taken one at a time, so an answer that onMain posts with no delay is
            // already due and still runs in this frame.
            std::lock_guard lock(mutex_);
            if (entries_.empty() || entries_.front().due > now) break;
            entry = std::move(entries_.front());
            entries_.erase(entries_.begin());
        }
        // No lock is held here: the main part may post further answers.
        if (entry.onMain) entry.onMain();
        if (!entry.onWorker) continue;
        if (batch == nullptr) batch = std::make_shared<Batch>();
        batch->jobs.emplace_back(std::move(entry.worker), std::move(entry.onWorker));
    }
    if (batch == nullptr) return;
    // The job list is complete before the first hand-over and does not grow afterwards.
    batch_ = batch;
    RunFrom(batch, 0);
}

void SimDelivery::OnLateUpdate() {
    WaitForBatch();
}

}  // namespace sdk::sim
