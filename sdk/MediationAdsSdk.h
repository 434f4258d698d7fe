#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sdk {

// The mediation network's advertisement calls: banners, medium rectangles, interstitials and
// rewarded videos with impression-level revenue. Events may be raised on any thread; the caller
// hands them to the main thread. Handlers are set before the calls whose answers they take.
struct MediationAdInfo {
    double Revenue = 0.0;  // in US dollars
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string AdFormat;
};

struct MediationErrorInfo {
    int Code = 0;
    std::string CodeName;  // the error code's name, as logs show it
};

struct MediationReward {
    int Amount = 0;
    std::string Label;
};

enum class MediationBannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
const char* MediationBannerPositionName(MediationBannerPosition position);

// One format's events.
struct MediationFormatEvents {
    std::function<void(const std::string& unit, const MediationAdInfo&)> OnAdLoaded;
    std::function<void(const std::string& unit, const MediationErrorInfo&)> OnAdLoadFailed;
    std::function<void(const std::string& unit, const MediationErrorInfo&, const MediationAdInfo&)>
        OnAdDisplayFailed;
    std::function<void(const std::string& unit, const MediationAdInfo&)> OnAdHidden;
    std::function<void(const std::string& unit, const MediationAdInfo&)> OnAdRevenuePaid;
    std::function<void(const std::string& unit, const MediationReward&, const MediationAdInfo&)>
        OnAdReceivedReward;
};

struct MediationEvents {
    std::function<void()> OnSdkInitialized;
    MediationFormatEvents Interstitial, Rewarded, Banner, MRec;
};

class MediationAdsSdk {
public:
    virtual ~MediationAdsSdk() = default;
    virtual MediationEvents& Events() = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
    // May throw when the SDK cannot start; the initialised event then never comes.
    virtual void InitializeSdk() = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;

    // Banners and medium rectangles load on creation and refresh themselves.
    virtual void CreateBanner(const std::string& unit, MediationBannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerWidth(const std::string& unit, float width) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void UpdateBannerPosition(const std::string& unit,
                                      MediationBannerPosition position) = 0;
    virtual void UpdateBannerPosition(const std::string& unit, float x, float y) = 0;
    virtual void CreateMRec(const std::string& unit, MediationBannerPosition position) = 0;
    virtual void ShowMRec(const std::string& unit) = 0;
    virtual void HideMRec(const std::string& unit) = 0;
    virtual void UpdateMRecPosition(const std::string& unit, MediationBannerPosition position) = 0;
    virtual void UpdateMRecPosition(const std::string& unit, float x, float y) = 0;
};

}  // namespace sdk
