#pragma once

#include <memory>

#include "engine/platform/SdkProfiles.h"
#include "sdk/InAppReviewSdk.h"

namespace engine {
class EventLog;
}

namespace sdk::sim {

class SimWorker;

// The in-app review as the profile's "review" section says: the request is ready after a while,
// never ready, or fails; a launch succeeds, fails, or gives no operation.
class SimReview final : public InAppReviewSdk {
public:
    explicit SimReview(engine::ReviewProfile profile, engine::EventLog* log = nullptr);
    void RequestReviewFlow(RequestCallback onPrepared) override;
    bool LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info,
                          LaunchCallback onCompleted) override;

private:
    engine::ReviewProfile profile_;
    engine::EventLog* log_;
    std::shared_ptr<SimWorker> worker_;
};

}  // namespace sdk::sim
