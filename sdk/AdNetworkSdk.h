#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

// The first advertising network's SDK: app-open, banner, medium rectangle, interstitial and
// rewarded video. Its events may be raised on any thread; the caller hands them to the main
// thread. A handler field is set by the caller before the event it answers can come.
struct AdError {
    std::string Message;
    int Code = 0;
    std::string ResponseInfo;
};

// A paid impression: the value in micro-units of `CurrencyCode`.
struct AdValue {
    int64_t Value = 0;
    std::string CurrencyCode;
};

struct Reward {
    double Amount = 0.0;
    std::string Type;
};

enum class AdPosition { Top = 0, Bottom = 1 };
const char* AdPositionName(AdPosition position);

enum class AdSize { AnchoredAdaptive, Banner320x50, MediumRectangle };

enum class FullScreenFormat { AppOpen, Interstitial, Rewarded };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(AdPosition position) = 0;
    virtual void SetPosition(int x, int y) = 0;
    // No event comes after Destroy.
    virtual void Destroy() = 0;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
};

// A loaded app-open advertisement, interstitial or rewarded video.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual bool CanShowAd() const = 0;
    // `onReward` (rewarded videos only) comes when the player earned the reward.
    virtual void Show(std::function<void(const Reward&)> onReward = nullptr) = 0;
    // No event comes after Destroy.
    virtual void Destroy() = 0;

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void(const AdValue&)> OnAdPaid;
};

using FullScreenLoaded =
    std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

class AdNetworkSdk {
public:
    virtual ~AdNetworkSdk() = default;
    virtual void SetRaiseAdEventsOnMainThread(bool onMain) = 0;
    // May throw when the SDK cannot start; `onInitialized` then never comes.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    // Exactly one of the advertisement and the error is set, unless the network sent nothing.
    virtual void Load(FullScreenFormat format, const std::string& adUnitId,
                      FullScreenLoaded onLoaded) = 0;
};

}  // namespace sdk
