#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

// A prepared review request; used once.
class ReviewInfo {
public:
    virtual ~ReviewInfo() = default;
};

// The store's in-app review flow. Answers come on the SDK's own thread.
class InAppReviewSdk {
public:
    virtual ~InAppReviewSdk() = default;
    // Gives a prepared request, or the error text when none can be had.
    using RequestCallback =
        std::function<void(std::shared_ptr<ReviewInfo> info, std::optional<std::string> error)>;
    using LaunchCallback = std::function<void(std::optional<std::string> error)>;

    virtual void RequestReviewFlow(RequestCallback onPrepared) = 0;
    // False when the store gives no operation to wait for; the callback then never runs.
    virtual bool LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info,
                                  LaunchCallback onCompleted) = 0;
};

}  // namespace sdk
