#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/SdkProfiles.h"
#include "sdk/AdNetworkSdk.h"
#include "sdk/MediationAdsSdk.h"
#include "sdk/sim/SimDelivery.h"

namespace engine {
class EventLog;
}

namespace sdk::sim {

// The outcomes of one format's loads and shows, as its profile lists them or at random with the
// run's seed. Main thread only, so the draws come in the game's own order.
class SimAdFormat {
public:
    SimAdFormat(engine::AdFormatProfile profile, uint32_t salt);
    // 0: the load fills; otherwise the error code it fails with.
    int NextLoad();
    // "watched", "closedEarly" or "failsToShow".
    const std::string& NextShow();
    const engine::AdFormatProfile& profile() const { return profile_; }

private:
    engine::AdFormatProfile profile_;
    uint32_t salt_;
    size_t loads_ = 0;
    size_t shows_ = 0;
    bool seeded_ = false;
    std::mt19937 random_;
};

// A banner on the screen, for a front end that draws the area it takes.
struct ShownBanner {
    bool square = false;  // the medium rectangle; otherwise the strip
    bool top = false;     // along the top edge; otherwise the bottom
    bool loaded = false;  // has content; otherwise the network shows an empty frame
};

// The first ad network as the profile's "ads.network" section says.
class SimAdNetwork final : public AdNetworkSdk {
public:
    SimAdNetwork(engine::AdNetworkProfile profile, engine::EventLog* log);

    void SetRaiseAdEventsOnMainThread(bool onMain) override;
    void Initialize(std::function<void()> onInitialized) override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    void Load(FullScreenFormat format, const std::string& adUnitId,
              FullScreenLoaded onLoaded) override;

    bool started() const { return started_; }
    // Main thread only.
    void AppendShownBanners(std::vector<ShownBanner>& out) const;

private:
    class Banner;
    class FullScreen;
    void Write(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    SimAdFormat& FormatOf(FullScreenFormat format);

    engine::AdNetworkProfile profile_;
    engine::EventLog* log_;
    std::shared_ptr<SimWorker> worker_;
    SimAdFormat appOpen_, banner_, squareBanner_, interstitial_, rewarded_;
    std::vector<Banner*> banners_;  // the live views
    bool started_ = false;
};

// The mediation network as the profile's "ads.mediation" section says.
class SimMediationAds final : public MediationAdsSdk {
public:
    SimMediationAds(engine::AdNetworkProfile profile, engine::EventLog* log);

    MediationEvents& Events() override { return events_; }
    void SetSdkKey(const std::string& key) override;
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
    void InitializeSdk() override;

    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) const override;
    void ShowInterstitial(const std::string& unit) override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) const override;
    void ShowRewardedAd(const std::string& unit) override;

    void CreateBanner(const std::string& unit, MediationBannerPosition position) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value) override;
    void SetBannerWidth(const std::string& unit, float width) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void UpdateBannerPosition(const std::string& unit, MediationBannerPosition position) override;
    void UpdateBannerPosition(const std::string& unit, float x, float y) override;
    void CreateMRec(const std::string& unit, MediationBannerPosition position) override;
    void ShowMRec(const std::string& unit) override;
    void HideMRec(const std::string& unit) override;
    void UpdateMRecPosition(const std::string& unit, MediationBannerPosition position) override;
    void UpdateMRecPosition(const std::string& unit, float x, float y) override;

    bool started() const { return started_; }
    // Main thread only.
    void AppendShownBanners(std::vector<ShownBanner>& out) const;

private:
    enum class Kind { Interstitial, Rewarded, Banner, MRec };
    struct Unit {
        Kind kind = Kind::Interstitial;
        bool ready = false;    // a full-screen ad loaded, or a banner with fresh content
        bool created = false;  // banners: the view exists
        bool showing = false;
        bool top = false;  // banners: the edge it sits on
        bool paidForLoad = false;
        uint64_t generation = 0;  // banners: bumps with every load, so stale refreshes stop
    };
    // A full-screen advertisement on the screen; main thread only.
    struct Showing {
        Kind kind = Kind::Interstitial;
        std::string unit;
        bool covering = false;
        bool closed = false;
        double openedAt = 0;  // unscaled seconds
        double watchSeconds = 0;
    };
    void Write(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    void CoverApp(const std::shared_ptr<Showing>& show);
    // False when it was closed already.
    bool CloseShowing(Showing& show, bool early);
    SimAdFormat& FormatOf(Kind kind);
    MediationFormatEvents& EventsOf(Kind kind);
    MediationAdInfo Info(Kind kind, const std::string& unit);
    void LoadFullScreen(Kind kind, const std::string& unit);
    void ShowFullScreen(Kind kind, const std::string& unit);
    void CreateView(Kind kind, const std::string& unit, MediationBannerPosition position);
    void LoadView(Kind kind, const std::string& unit);
    void ShowView(Kind kind, const std::string& unit);
    void HideView(Kind kind, const std::string& unit);

    engine::AdNetworkProfile profile_;
    engine::EventLog* log_;
    std::shared_ptr<SimWorker> worker_;
    SimAdFormat banner_, mrec_, interstitial_, rewarded_;
    MediationEvents events_;
    std::map<std::string, Unit, std::less<>> units_;
    bool started_ = false;
};

}  // namespace sdk::sim
