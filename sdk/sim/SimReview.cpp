/*
 * Simulates the two steps of an in-app review, the request and the launch, with outcomes and
 * delays taken from the profile. Both steps write to the event log and post their answer through
 * SimDelivery, which logs the outcome on the main thread before the game's callback runs on the
 * review worker.
 */
#include "sdk/sim/SimReview.h"

#include <utility>

#include "engine/platform/EventLog.h"
#include "sdk/sim/SimDelivery.h"

namespace sdk::sim {

namespace {
engine::EventLog& LogOf(engine::EventLog* log) {
    return log != nullptr ? *log : engine::EventLog::current();
}
class SimReviewInfo final : public ReviewInfo {};
}  // namespace

SimReview::SimReview(engine::ReviewProfile profile, engine::EventLog* log)
    : profile_(std::move(profile)), log_(log), worker_(std::make_shared<SimWorker>("review")) {}

void SimReview::RequestReviewFlow(RequestCallback onPrepared) {
    LogOf(log_).Write("review", "flow_requested");
    // A request that is never ready answers never: the game has to cope without it.
    if (profile_.request == "notReady") return;
    // Values other than "ready" and "notReady" count as a failed request.
    const bool ready = profile_.request == "ready";
    SimDelivery::Post(
        worker_, profile_.requestSeconds,
        [this, ready] { LogOf(log_).Write("review", ready ? "flow_ready" : "flow_failed"); },
        [ready, cb = std::move(onPrepared)] {
            if (ready)
                cb(std::make_shared<SimReviewInfo>(), std::nullopt);
            else
                cb(nullptr, std::string("Simulated review request error"));
        });
}

bool SimReview::LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info,
                                 LaunchCallback onCompleted) {
    // False means no operation began, so onCompleted is not called.
    if (info == nullptr || profile_.launch == "noOperation") {
        LogOf(log_).Write("review", "launch_without_operation");
        return false;
    }
    LogOf(log_).Write("review", "launched");
    const bool ok = profile_.launch == "succeeds";
    SimDelivery::Post(
        worker_, profile_.launchSeconds,
        [this, ok] { LogOf(log_).Write("review", ok ? "completed" : "completed_with_error"); },
        [ok, cb = std::move(onCompleted)] {
            cb(ok ? std::nullopt : std::optional<std::string>("Simulated review launch error"));
        });
    // True says only that the launch began; its outcome, error or not, goes to onCompleted.
    // Without a world, Post has already run that callback by now.
    return true;
}

}  // namespace sdk::sim
