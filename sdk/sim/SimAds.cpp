/*
 * Plays two ad networks from scripted profiles, with fills, failures, payments, rewards and
 * closings. A load or show draws its outcome from a SimAdFormat at once, then posts deliveries:
 * after a delay the first part changes state and writes the log on the main thread, and the second
 * raises the game's callback on the network's worker. The first network hands out ad objects with
 * their own callbacks, while the mediation network keeps state per unit id and raises shared
 * events. A full screen ad needs a load before a show, and one show uses it up.
 */
#include "sdk/sim/SimAds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Platform.h"

namespace sdk::sim {

namespace {

// A null log is resolved at the moment of writing, so the events follow whichever log is current
// then, not the one current at construction.
engine::EventLog& LogOf(engine::EventLog* log) {
    return log != nullptr ? *log : engine::EventLog::current();
}

// NextShow returns references to these three, so callers can hold an outcome without copying it
// and compare it by value.
const std::string kWatched = "watched";
const std::string kClosedEarly = "closedEarly";
const std::string kFailsToShow = "failsToShow";

const char* FullScreenName(FullScreenFormat format) {
    switch (format) {
        case FullScreenFormat::AppOpen:
            return "appOpen";
        case FullScreenFormat::Interstitial:
            return "interstitial";
        case FullScreenFormat::Rewarded:
            return "rewarded";
    }
    // Reached just by a value outside the enum; the switch covers the named formats.
    return "interstitial";
}

// Rounds to the nearest millionth instead of cutting off, so 0.0123 gives 12300 even if the
// product lands a hair below it.
int64_t Micros(double value) {
    return std::llround(value * 1000000.0);
}

bool Offline() {
    return engine::Platform::network().internetReachability() ==
           engine::NetworkReachability::NotReachable;
}

// A load without internet fails at the network's own code and draws no outcome of the format.
int LoadOutcome(SimAdFormat& format, int offlineCode) {
    // NextLoad is not called while offline, so the script keeps its place: with a fill list of 0,
    // 3, a load made offline fails with the offline code and the next one online still gets the 0.
    return Offline() ? offlineCode : format.NextLoad();
}

// Throws straight out of the SDK call on the caller's thread when the profile lists that call by
// name. Callers run it before they change state, so a throwing show or hide leaves the ad as it
// was. The text reads like "simulated rewarded show failure".
void ThrowIfAsked(const engine::AdFormatProfile& p, std::string_view call, const char* format) {
    if (std::find(p.throws.begin(), p.throws.end(), call) != p.throws.end())
        throw std::runtime_error("simulated " + std::string(format) + " " + std::string(call) +
                                 " failure");
}

}  // namespace

// ---------------------------------------------------------------- outcomes

SimAdFormat::SimAdFormat(engine::AdFormatProfile profile, uint32_t salt)
    : profile_(std::move(profile)), salt_(salt) {}

// Gives 0 for a fill and an error code otherwise. A fillChance of zero or more selects random
// draws; a negative one selects the scripted list.
int SimAdFormat::NextLoad() {
    const size_t n = loads_++;
    if (profile_.fillChance >= 0.0) {
        if (!seeded_) {
            // The run's seed, drawn when the first load is asked for: the world exists by then.
            const engine::World* world = engine::World::current();
            // The salt is added so that formats sharing the world's seed draw different sequences,
            // while the same seed and salt repeat the same fills. Without a world the seed counts
            // as 1.
            random_.seed((world != nullptr ? world->config().seed : 1u) * 2654435761u + salt_);
            seeded_ = true;
        }
        // The draw lies from 0 up to but not including 1, so a chance of 1 fills each time and a
        // chance of 0 does not fill at all. With 0.25, a draw of 0.2 fills and 0.25 fails.
        const double draw = std::generate_canonical<double, 32>(random_);
        return draw < profile_.fillChance ? 0 : profile_.errorCode;
    }
    if (profile_.fill.empty()) return 0;
    // The last entry repeats once the list runs out: a list of 0, 3 fills the first load and
    // answers 3 to the second, third and later ones. An empty list has already returned a fill
    // above, which also keeps size() - 1 from wrapping.
    return profile_.fill[std::min(n, profile_.fill.size() - 1)];
}

// Walks the show list the way NextLoad walks its fill list, repeating the last entry. An empty
// list, or a name that is neither closedEarly nor failsToShow, counts as watched.
const std::string& SimAdFormat::NextShow() {
    const size_t n = shows_++;
    if (profile_.show.empty()) return kWatched;
    const std::string& s = profile_.show[std::min(n, profile_.show.size() - 1)];
    return s == kClosedEarly ? kClosedEarly : s == kFailsToShow ? kFailsToShow : kWatched;
}

// ---------------------------------------------------------------- first network

class SimAdNetwork::Banner final : public BannerView {
public:
    // The view registers itself with the network so that the shown banners can be listed, and
    // keeps a plain reference to it, so the network must outlive its views.
    Banner(SimAdNetwork& owner, std::string unit, bool square)
        : owner_(owner), core_(std::make_shared<Core>()), unit_(std::move(unit)), square_(square) {
        // Posted deliveries hold the Core, not the view, and reach the view through this pointer
        // after checking it for null.
        core_->view = this;
        owner_.banners_.push_back(this);
    }
    ~Banner() override {
        // Deliveries still queued find a null view and do nothing, so the game may drop a banner
        // in the middle of a load.
        core_->view = nullptr;
        std::erase(owner_.banners_, this);
    }
    void SetTop(bool top) { top_ = top; }
    void Describe(std::vector<ShownBanner>& out) const {
        // A view that is on screen but has no fill is listed too, with its loaded flag false;
        // hidden and destroyed views are left out.
        if (core_->view != nullptr && showing_) out.push_back({square_, top_, core_->loaded});
    }

    void LoadAd() override {
        SimAdFormat& format = square_ ? owner_.squareBanner_ : owner_.banner_;
        // The outcome is drawn when the load is asked for, not when it is answered, so scripted
        // outcomes go to loads in the order of the requests whatever their delays.
        const int code = LoadOutcome(format, owner_.profile_.offlineErrorCode);
        // Marks this load as the newest. If a second LoadAd comes before the first is answered,
        // the first holds 1 while the Core holds 2, and the first answer is dropped.
        const uint64_t generation = ++core_->generation;
        owner_.Write("load_requested", {{"format", Name()}, {"unit", unit_}});
        SimAdNetwork& o = owner_;
        const double refresh = format.profile().refreshSeconds;
        std::shared_ptr<Core> core = core_;
        // The view's callbacks as they stand when the answer is handed over: the worker must
        // not reach into a view the game may destroy meanwhile.
        auto answer = std::make_shared<Callbacks>();
        SimDelivery::Post(
            o.worker_, format.profile().loadSeconds,
            [&o, core, answer, code, generation, refresh, name = Name(), unit = unit_] {
                // Leaving here keeps the copied callbacks empty, so the worker part that follows
                // has nothing to call and the stale load also leaves no line in the log.
                if (core->view == nullptr || core->generation != generation) return;
                answer->loaded = core->view->OnBannerAdLoaded;
                answer->failed = core->view->OnBannerAdLoadFailed;
                core->loaded = code == 0;
                // A new answer opens a new payment: the next Show on a filled view may pay once
                // more.
                core->paidForLoad = false;
                if (code == 0)
                    o.Write("loaded", {{"format", name}, {"unit", unit}});
                else
                    o.Write("load_failed", {{"format", name}, {"unit", unit}, {"code", code}});
                // A failed load arms no refresh, and neither does a refreshSeconds of zero.
                if (code == 0 && refresh > 0.0) {
                    // The network refreshes a live view by itself.
                    SimDelivery::Post(
                        o.worker_, refresh,
                        [core, generation] {
                            // A LoadAd made by the game during the wait raises the generation and
                            // cancels this refresh. That load arms its own when it fills, so one
                            // view doesn't end up with two refresh cycles side by side.
                            if (core->view != nullptr && core->generation == generation)
                                core->view->LoadAd();
                        },
                        nullptr);
                }
            },
            [answer, code, offline = o.profile_.offlineErrorCode] {
                // The code was captured at the request, so it is set even for a dropped answer;
                // the empty callbacks are what keep that one silent.
                if (code == 0) {
                    if (answer->loaded) answer->loaded();
                } else if (answer->failed) {
                    // The message is chosen by comparing codes, so a scripted failure that uses
                    // the offline code also reads as a network error.
                    answer->failed(
                        AdError{code == offline ? "Network error" : "Simulated banner load failure",
                                code, "simulated response"});
                }
            });
    }
    void Show() override {
        // Must come before showing_ is set: a show that throws must not leave the view counted as
        // on screen.
        ThrowIfAsked(Format().profile(), "show", Name());
        showing_ = true;
        owner_.Write("banner_shown", {{"format", Name()}, {"unit", unit_}});
        // Payment needs a fill and is made once for it: show, hide and show again on the same fill
        // gives one paid event.
        if (!core_->loaded || core_->paidForLoad) return;
        // Set now and not in the delivery, so a second Show made before the queue runs can't post
        // a second payment.
        core_->paidForLoad = true;
        const engine::AdFormatProfile& p =
            (square_ ? owner_.squareBanner_ : owner_.banner_).profile();
        SimAdNetwork& o = owner_;
        std::shared_ptr<Core> core = core_;
        const AdValue value{Micros(p.paidValue), p.currency};
        auto answer = std::make_shared<Callbacks>();
        SimDelivery::Post(
            o.worker_, 0.0,
            [&o, core, answer, value, name = Name(), unit = unit_] {
                // A view destroyed between Show and this delivery gets neither the log entry nor
                // the callback.
                if (core->view == nullptr) return;
                answer->paid = core->view->OnAdPaid;
                o.Write("paid", {{"format", name},
                                 {"unit", unit},
                                 {"valueMicros", value.Value},
                                 {"currency", value.CurrencyCode}});
            },
            [answer, value] {
                if (answer->paid) answer->paid(value);
            });
    }
    void Hide() override {
        ThrowIfAsked(Format().profile(), "hide", Name());
        // Hiding changes visibility alone. A load under way still answers and the refresh keeps
        // running, so the view can be shown again with what it has.
        showing_ = false;
        owner_.Write("banner_hidden", {{"format", Name()}, {"unit", unit_}});
    }
    void SetPosition(AdPosition position) override {
        top_ = position == AdPosition::Top;
        owner_.Write("banner_moved", {{"format", Name()}, {"position", AdPositionName(position)}});
    }
    void SetPosition(int x, int y) override {
        // On a screen 1920 high, y = 959 counts as top and y = 960 as bottom.
        top_ = y < engine::Screen::height / 2;  // a point from the top left, as the SDK takes it
        owner_.Write("banner_moved", {{"format", Name()}, {"x", x}, {"y", y}});
    }
    void Destroy() override {
        // A second Destroy does nothing and writes nothing. The object stays in the network's list
        // until its destructor runs, but Describe skips it because the view pointer is null.
        if (core_->view == nullptr) return;
        core_->view = nullptr;
        owner_.Write("banner_destroyed", {{"format", Name()}, {"unit", unit_}});
    }

private:
    // Copies of the view's handlers, filled on the main thread and called on the worker, so the
    // worker doesn't touch the view itself.
    struct Callbacks {
        std::function<void()> loaded;
        std::function<void(const AdError&)> failed;
        std::function<void(const AdValue&)> paid;
    };
    // The part of a banner that may outlive it: each posted delivery shares ownership, so its
    // checks stay valid after the view is gone.
    struct Core {
        Banner* view = nullptr;  // null once destroyed: nothing more is raised
        uint64_t generation = 0;
        bool loaded = false;
        bool paidForLoad = false;
    };
    // These names go into the log and into the messages of simulated exceptions.
    const char* Name() const { return square_ ? "squareBanner" : "banner"; }
    SimAdFormat& Format() { return square_ ? owner_.squareBanner_ : owner_.banner_; }

    SimAdNetwork& owner_;
    std::shared_ptr<Core> core_;
    std::string unit_;
    bool square_;
    bool showing_ = false;
    bool top_ = false;
};

// One advertisement that can be shown once. Raise calls shared_from_this, so an instance must be
// owned by a shared_ptr, as Load creates it; queued events then keep it alive even if the game
// lets go of its pointer.
class SimAdNetwork::FullScreen final : public FullScreenAd,
                                       public std::enable_shared_from_this<FullScreen> {
public:
    FullScreen(SimAdNetwork& owner, FullScreenFormat format, std::string unit)
        : owner_(owner), format_(format), unit_(std::move(unit)) {}

    bool CanShowAd() const override { return !destroyed_ && !shown_; }
    // Settles the whole course of the ad up front and posts it as separate events: opened and paid
    // at once, then the reward if there is one, then the close. The player can cut this short, so
    // the later events check closed_ when they come due.
    void Show(std::function<void(const Reward&)> onReward) override {
        SimAdNetwork& o = owner_;
        const char* name = FullScreenName(format_);
        // Runs before shown_ is set, so an ad whose show threw can still be shown.
        ThrowIfAsked(o.FormatOf(format_).profile(), "show", name);
        if (!CanShowAd()) {
            o.Write("show_failed", {{"format", name}, {"unit", unit_}, {"reason", "not ready"}});
            // The refusal reaches the game later on the worker, not from inside Show. The log
            // entry is already written, so there is no main thread part.
            Raise(0.0, nullptr, [](FullScreen& ad) {
                if (ad.OnAdFullScreenContentFailed)
                    ad.OnAdFullScreenContentFailed(AdError{"The ad is not ready", 1, ""});
            });
            return;
        }
        // Set before the outcome is known: an ad that fails to show is used up as well, and the
        // game needs a new load.
        shown_ = true;
        SimAdFormat& format = o.FormatOf(format_);
        // Drawn after the readiness check, so a refused show does not use up an entry of the
        // script.
        const std::string& outcome = format.NextShow();
        const engine::AdFormatProfile& p = format.profile();
        o.Write("show", {{"format", name}, {"unit", unit_}, {"outcome", outcome}});
        if (outcome == kFailsToShow) {
            Raise(
                0.0,
                [](FullScreen& ad) {
                    ad.owner_.Write("show_failed", {{"format", FullScreenName(ad.format_)},
                                                    {"unit", ad.unit_},
                                                    {"reason", "simulated"}});
                    return true;
                },
                [](FullScreen& ad) {
                    if (ad.OnAdFullScreenContentFailed)
                        ad.OnAdFullScreenContentFailed(AdError{"Simulated failure to show", 2, ""});
                });
            return;
        }
        // Payment does not depend on the outcome from here on: an ad closed early pays the same as
        // one watched to the end.
        const AdValue value{Micros(p.paidValue), p.currency};
        const bool watched = outcome == kWatched;
        // Kept for CloseByPlayer, which needs the full length to tell an early close from a
        // finished one.
        watchSeconds_ = p.watchSeconds;
        // The app is covered on the main thread before the worker raises the opened callback, so
        // the handler runs with the pause already requested.
        Raise(
            0.0,
            [](FullScreen& ad) {
                ad.CoverApp();
                return true;
            },
            [](FullScreen& ad) {
                if (ad.OnAdFullScreenContentOpened) ad.OnAdFullScreenContentOpened();
            });
        Raise(
            0.0,
            [value](FullScreen& ad) {
                ad.owner_.Write("paid", {{"format", FullScreenName(ad.format_)},
                                         {"unit", ad.unit_},
                                         {"valueMicros", value.Value},
                                         {"currency", value.CurrencyCode}});
                return true;
            },
            [value](FullScreen& ad) {
                if (ad.OnAdPaid) ad.OnAdPaid(value);
            });
        // An ad scripted to close early posts no reward at all, so onReward is simply dropped.
        if (watched && format_ == FullScreenFormat::Rewarded) {
            Raise(
                p.watchSeconds,
                [](FullScreen& ad) {
                    // Returning false stops the worker part too, so the game gets no reward call
                    // and the log shows none. The reward is posted ahead of the close with the
                    // same delay because a close that came first would cancel it here.
                    if (ad.closed_) return false;  // the player closed it before the end
                    ad.owner_.Write("reward", {{"format", "rewarded"},
                                               {"unit", ad.unit_},
                                               {"amount", 1},
                                               {"type", "reward"}});
                    return true;
                },
                [cb = std::move(onReward)](FullScreen&) {
                    if (cb) cb(Reward{1.0, "reward"});
                });
        }
        // A watched ad closes at its full length and a closedEarly one at half: with watchSeconds
        // of 30 that is 30 or 15 seconds, and the second is logged as early. If the player closed
        // it before then, Close gives false and the closed callback is not raised a second time.
        Raise(
            watched ? p.watchSeconds : p.watchSeconds / 2.0,
            [watched](FullScreen& ad) { return ad.Close(!watched); },
            [](FullScreen& ad) {
                if (ad.OnAdFullScreenContentClosed) ad.OnAdFullScreenContentClosed();
            });
    }
    void Destroy() override {
        // Raise checks this flag when an event comes due, so events still queued fall silent.
        destroyed_ = true;
        // An advertisement taken away while it shows takes its cover with it.
        if (covering_) {
            // Destroying a showing ad uncovers the app without a closed event or callback. Marking
            // it closed keeps a later Close from acting on it.
            covering_ = false;
            closed_ = true;
            engine::Platform::lifecycle().Uncover();
        }
    }

private:
    // Main thread part: whether the worker part is raised too.
    using MainPart = std::function<bool(FullScreen&)>;
    using Part = std::function<void(FullScreen&)>;
    // Raises an event of this advertisement later, unless it was destroyed by then.
    void Raise(double seconds, MainPart onMain, Part onWorker) {
        // A strong pointer on purpose: the event must find the object alive when its delay ends,
        // even if the game has released it.
        std::shared_ptr<FullScreen> self = shared_from_this();
        // Decided on the main thread, read by the worker after it: the queue orders the two.
        auto go = std::make_shared<bool>(false);
        // The flags of the ad belong to the main thread, so the worker is told through go alone
        // whether to raise. A null main part counts as yes, provided the ad isn't destroyed.
        SimDelivery::Post(
            owner_.worker_, seconds,
            [self, go, onMain = std::move(onMain)] {
                *go = !self->destroyed_ && (!onMain || onMain(*self));
            },
            [self, go, onWorker = std::move(onWorker)] {
                // A false go covers both reasons for silence: the ad was destroyed, or its main
                // part declined.
                if (*go && onWorker) onWorker(*self);
            });
    }
    // The advertisement takes the screen: the app pauses under it.
    void CoverApp() {
        // Records that this ad put up a cover, which Close and Destroy must take down again
        // exactly once.
        covering_ = true;
        // Unscaled time keeps the watch length independent of the game's time scale.
        openedAt_ = engine::Time::unscaledTimeAsDouble;
        // The cover's handler holds a weak pointer so that a cover left up does not keep the ad
        // alive.
        std::weak_ptr<FullScreen> weak = weak_from_this();
        engine::Platform::lifecycle().Cover(std::string(FullScreenName(format_)) + " advertisement",
                                            [weak] {
                                                if (std::shared_ptr<FullScreen> ad = weak.lock())
                                                    ad->CloseByPlayer();
                                            });
    }
    // False when it was closed already.
    bool Close(bool early) {
        // Two routes end an ad, the timed close and the player's. The first to arrive does the
        // work; the other gets false and raises nothing.
        if (closed_) return false;
        closed_ = true;
        owner_.Write("closed",
                     {{"format", FullScreenName(format_)}, {"unit", unit_}, {"early", early}});
        // Uncover must match a Cover made by this ad, so the flag is cleared before the call.
        if (covering_) {
            covering_ = false;
            engine::Platform::lifecycle().Uncover();
        }
        return true;
    }
    // The close control: before the end of the video it forfeits the reward.
    void CloseByPlayer() {
        if (destroyed_) return;
        // The small margin absorbs rounding in the clock. For an ad of 5 seconds opened at 10,
        // closing at 14.9 is early and closing at 15 is not, even if the difference comes out
        // slightly under 5.
        const bool early = engine::Time::unscaledTimeAsDouble - openedAt_ + 1e-9 < watchSeconds_;
        // False means the timed close got there first, and its own delivery raises the callback.
        if (!Close(early)) return;
        Raise(0.0, nullptr, [](FullScreen& ad) {
            if (ad.OnAdFullScreenContentClosed) ad.OnAdFullScreenContentClosed();
        });
    }

    SimAdNetwork& owner_;
    FullScreenFormat format_;
    std::string unit_;
    // Main thread only.
    bool shown_ = false;
    // Set by the game's Destroy. It blocks further shows and silences queued events, while closed_
    // marks the end of the showing.
    bool destroyed_ = false;
    // True from CoverApp until the cover is taken down, so Uncover isn't called for an ad that
    // never covered the app.
    bool covering_ = false;
    // Set by the first of the timed close, the player's close or a Destroy during the showing; the
    // reward checks it.
    bool closed_ = false;
    // Unscaled time at which the cover went up, the start for measuring how long the ad was
    // watched.
    double openedAt_ = 0;
    double watchSeconds_ = 0;
};

// The formats read the member profile_ because the parameter has been moved from, so profile_ must
// be declared ahead of them. Their salts differ to give them separate random sequences.
SimAdNetwork::SimAdNetwork(engine::AdNetworkProfile profile, engine::EventLog* log)
    : profile_(std::move(profile)),
      log_(log),
      worker_(std::make_shared<SimWorker>("adNetwork")),
      appOpen_(profile_.appOpen, 11),
      banner_(profile_.banner, 12),
      squareBanner_(profile_.squareBanner, 13),
      interstitial_(profile_.interstitial, 14),
      rewarded_(profile_.rewarded, 15) {}

void SimAdNetwork::Write(std::string_view event, nlohmann::json fields) {
    LogOf(log_).Write("adNetwork", event, fields);
}

// Interstitial leaves the switch and shares the final return, which also answers for a value
// outside the enum.
SimAdFormat& SimAdNetwork::FormatOf(FullScreenFormat format) {
    switch (format) {
        case FullScreenFormat::AppOpen:
            return appOpen_;
        case FullScreenFormat::Rewarded:
            return rewarded_;
        case FullScreenFormat::Interstitial:
            break;
    }
    return interstitial_;
}

void SimAdNetwork::SetRaiseAdEventsOnMainThread(bool onMain) {
    // The simulation raises them on its worker whatever is asked, as a careless SDK might.
    Write("raise_events_on_main_thread", {{"on", onMain}});
}

// The profile's init text picks the answer: "throws" fails inside this call, "never" logs the
// request and leaves the callback uncalled, and other text succeeds after initSeconds.
void SimAdNetwork::Initialize(std::function<void()> onInitialized) {
    Write("initialize_requested", {{"answer", profile_.init}});
    if (profile_.init == "throws") throw std::runtime_error("simulated ad network failed to start");
    if (profile_.init == "never") return;
    SimDelivery::Post(
        worker_, profile_.initSeconds,
        [this] {
            // Set on the main thread before the worker calls back, so the network already counts
            // as started when the game hears of it.
            started_ = true;
            Write("initialized");
        },
        [cb = std::move(onInitialized)] {
            if (cb) cb();
        });
}

void SimAdNetwork::AppendShownBanners(std::vector<ShownBanner>& out) const {
    for (const Banner* b : banners_)
        b->Describe(out);
}

// Creates the view without loading it: the game sets its handlers and then calls LoadAd. The
// caller owns the view, and the network keeps a plain pointer that the view's destructor removes.
std::unique_ptr<BannerView> SimAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                           AdPosition position) {
    const bool square = size == AdSize::MediumRectangle;
    Write("banner_created", {{"format", square ? "squareBanner" : "banner"},
                             {"unit", adUnitId},
                             {"size", size == AdSize::AnchoredAdaptive ? "adaptive"
                                      : square                         ? "300x250"
                                                                       : "320x50"},
                             {"position", AdPositionName(position)}});
    auto view = std::make_unique<Banner>(*this, adUnitId, square);
    // Sets the starting place directly, because SetPosition would also write a banner_moved event.
    view->SetTop(position == AdPosition::Top);
    return view;
}

// Each call answers on its own: a second load of the same unit doesn't cancel the first, and both
// callbacks arrive with their own result.
void SimAdNetwork::Load(FullScreenFormat format, const std::string& adUnitId,
                        FullScreenLoaded onLoaded) {
    SimAdFormat& f = FormatOf(format);
    // Fixed at the request, so going offline during loadSeconds doesn't turn this fill into a
    // failure.
    const int code = LoadOutcome(f, profile_.offlineErrorCode);
    const char* name = FullScreenName(format);
    Write("load_requested", {{"format", name}, {"unit", adUnitId}});
    std::shared_ptr<FullScreen> ad =
        code == 0 ? std::make_shared<FullScreen>(*this, format, adUnitId) : nullptr;
    SimDelivery::Post(
        worker_, f.profile().loadSeconds,
        [this, code, name, adUnitId] {
            // A fill carries the ad made at the request and no error; a failure carries a null ad
            // and an error.
            if (code == 0)
                Write("loaded", {{"format", name}, {"unit", adUnitId}});
            else
                Write("load_failed", {{"format", name}, {"unit", adUnitId}, {"code", code}});
        },
        [ad, code, offline = profile_.offlineErrorCode, cb = std::move(onLoaded)] {
            if (!cb) return;
            if (code == 0)
                cb(ad, std::nullopt);
            else
                cb(nullptr, AdError{code == offline ? "Network error" : "Simulated no fill", code,
                                    "simulated response"});
        });
}

// ---------------------------------------------------------------- mediation network

SimMediationAds::SimMediationAds(engine::AdNetworkProfile profile, engine::EventLog* log)
    : profile_(std::move(profile)),
      log_(log),
      worker_(std::make_shared<SimWorker>("mediationAds")),
      banner_(profile_.banner, 21),
      mrec_(profile_.squareBanner, 22),
      interstitial_(profile_.interstitial, 23),
      rewarded_(profile_.rewarded, 24) {}

void SimMediationAds::Write(std::string_view event, nlohmann::json fields) {
    LogOf(log_).Write("mediationAds", event, fields);
}

namespace {
// The index is the numeric value of Kind and is not checked, so this table and the one in
// KindFormat must follow the order of that enum and grow with it.
const char* KindName(int kind) {
    static const char* names[] = {"interstitial", "rewarded", "banner", "squareBanner"};
    return names[kind];
}
// Positions other than the three top ones, centred ones included, count as not top.
bool IsTop(MediationBannerPosition position) {
    return position == MediationBannerPosition::TopLeft ||
           position == MediationBannerPosition::TopCenter ||
           position == MediationBannerPosition::TopRight;
}
// Names the codes 204 and -1009; other failures share one general name.
const char* ErrorName(int code) {
    return code == 204 ? "NoFill" : code == -1009 ? "NoNetwork" : "SimulatedError";
}
// The format names reported to the game in the ad info, kept apart from the names KindName writes
// to the log.
const char* KindFormat(int kind) {
    static const char* names[] = {"INTER", "REWARDED", "BANNER", "MREC"};
    return names[kind];
}
}  // namespace

SimAdFormat& SimMediationAds::FormatOf(Kind kind) {
    switch (kind) {
        case Kind::Rewarded:
            return rewarded_;
        case Kind::Banner:
            return banner_;
        case Kind::MRec:
            return mrec_;
        case Kind::Interstitial:
            break;
    }
    return interstitial_;
}

// Returns a reference to the live event table. Worker parts call it when they run, so a handler
// assigned after the request is still found.
MediationFormatEvents& SimMediationAds::EventsOf(Kind kind) {
    switch (kind) {
        case Kind::Rewarded:
            return events_.Rewarded;
        case Kind::Banner:
            return events_.Banner;
        case Kind::MRec:
            return events_.MRec;
        case Kind::Interstitial:
            break;
    }
    return events_.Interstitial;
}

// Revenue is the profile's paidValue as it stands, so 0.0123 stays 0.0123; the first network
// reports the same value in micros as 12300.
MediationAdInfo SimMediationAds::Info(Kind kind, const std::string& unit) {
    return MediationAdInfo{FormatOf(kind).profile().paidValue, "SimulatedExchange", unit,
                           KindFormat(static_cast<int>(kind))};
}

// Writes the length in place of the key, so the log shows that a key was set without holding it.
void SimMediationAds::SetSdkKey(const std::string& key) {
    Write("sdk_key", {{"length", key.size()}});
}

void SimMediationAds::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
    Write("test_devices", {{"ids", ids}});
}

// Takes the same three init answers as the first network, but reports success through the shared
// OnSdkInitialized event instead of a callback passed in.
void SimMediationAds::InitializeSdk() {
    Write("initialize_requested", {{"answer", profile_.init}});
    if (profile_.init == "throws")
        throw std::runtime_error("simulated mediation network failed to start");
    if (profile_.init == "never") return;
    SimDelivery::Post(
        worker_, profile_.initSeconds,
        [this] {
            started_ = true;
            Write("initialized");
        },
        [this] {
            if (events_.OnSdkInitialized) events_.OnSdkInitialized();
        });
}

// Loads into the record of the unit id, which is created on first use. Until the answer comes,
// ready keeps its old value, so an ad loaded earlier can still be shown while a new load runs.
void SimMediationAds::LoadFullScreen(Kind kind, const std::string& unit) {
    Unit& u = units_[unit];
    u.kind = kind;
    const int code = LoadOutcome(FormatOf(kind), profile_.offlineErrorCode);
    const int k = static_cast<int>(kind);
    Write("load_requested", {{"format", KindName(k)}, {"unit", unit}});
    SimDelivery::Post(
        worker_, FormatOf(kind).profile().loadSeconds,
        [this, unit, code, k] {
            // Overwrites the earlier state in both directions: a failed reload makes a unit that
            // was ready not ready.
            units_[unit].ready = code == 0;
            if (code == 0)
                Write("loaded", {{"format", KindName(k)}, {"unit", unit}});
            else
                Write("load_failed", {{"format", KindName(k)}, {"unit", unit}, {"code", code}});
        },
        [this, unit, code, kind, info = Info(kind, unit)] {
            MediationFormatEvents& e = EventsOf(kind);
            if (code == 0) {
                if (e.OnAdLoaded) e.OnAdLoaded(unit, info);
            } else if (e.OnAdLoadFailed) {
                e.OnAdLoadFailed(unit, MediationErrorInfo{code, ErrorName(code)});
            }
        });
}

// Follows the course of a FullScreen show, with the state split between the unit's ready flag and
// a Showing made for this one show.
void SimMediationAds::ShowFullScreen(Kind kind, const std::string& unit) {
    const int k = static_cast<int>(kind);
    ThrowIfAsked(FormatOf(kind).profile(), "show", KindName(k));
    auto it = units_.find(unit);
    const MediationAdInfo info = Info(kind, unit);
    // Looks the unit up without creating it: a show of an unknown id is refused like an unfilled
    // one and leaves no record behind.
    if (it == units_.end() || !it->second.ready) {
        Write("show_failed", {{"format", KindName(k)}, {"unit", unit}, {"reason", "not ready"}});
        // The failure is already in the log, so there is no main thread part; the event still
        // arrives later on the worker and not inside the call.
        SimDelivery::Post(worker_, 0.0, nullptr, [this, kind, unit, info] {
            MediationFormatEvents& e = EventsOf(kind);
            if (e.OnAdDisplayFailed) e.OnAdDisplayFailed(unit, {-5601, "AdNotReady"}, info);
        });
        return;
    }
    // One fill allows one show. It is spent before the outcome is drawn, so a show that fails also
    // needs a new load.
    it->second.ready = false;
    SimAdFormat& format = FormatOf(kind);
    const std::string& outcome = format.NextShow();
    const engine::AdFormatProfile& p = format.profile();
    Write("show", {{"format", KindName(k)}, {"unit", unit}, {"outcome", outcome}});
    if (outcome == kFailsToShow) {
        // A display failure ends the show here: the app is not covered, and no paid, reward or
        // hidden event follows.
        SimDelivery::Post(
            worker_, 0.0,
            [this, k, unit] {
                Write("show_failed",
                      {{"format", KindName(k)}, {"unit", unit}, {"reason", "simulated"}});
            },
            [this, kind, unit, info] {
                MediationFormatEvents& e = EventsOf(kind);
                if (e.OnAdDisplayFailed) e.OnAdDisplayFailed(unit, {-23, "DisplayFailed"}, info);
            });
        return;
    }
    // A fresh record for each show, shared by its deliveries. When the player closes early and the
    // unit is shown again, the old timed close finds its own record closed and can't end the new
    // show.
    auto show = std::make_shared<Showing>();
    show->kind = kind;
    show->unit = unit;
    show->watchSeconds = p.watchSeconds;
    // The cover goes up before the payment is logged and before the worker raises the revenue
    // event.
    SimDelivery::Post(
        worker_, 0.0,
        [this, k, unit, info, show] {
            CoverApp(show);
            Write("paid", {{"format", KindName(k)},
                           {"unit", unit},
                           {"value", info.Revenue},
                           {"currency", "USD"}});
        },
        [this, kind, unit, info] {
            MediationFormatEvents& e = EventsOf(kind);
            if (e.OnAdRevenuePaid) e.OnAdRevenuePaid(unit, info);
        });
    const bool watched = outcome == kWatched;
    if (watched && kind == Kind::Rewarded) {
        // Decided on the main thread, read by the worker after it: the queue orders the two.
        auto go = std::make_shared<bool>(false);
        // Posted ahead of the close, which has the same delay, because a close that ran first
        // would cancel the reward.
        SimDelivery::Post(
            worker_, p.watchSeconds,
            [this, unit, show, go] {
                // Leaves go false, so neither the log nor the game gets a reward.
                if (show->closed) return;  // the player closed it before the end
                *go = true;
                Write("reward", {{"format", "rewarded"}, {"unit", unit}, {"amount", 1}});
            },
            [this, unit, info, go] {
                if (*go && events_.Rewarded.OnAdReceivedReward)
                    events_.Rewarded.OnAdReceivedReward(unit, MediationReward{1, "reward"}, info);
            });
    }
    auto go = std::make_shared<bool>(false);
    // The scripted end: at watchSeconds when watched, at half of it otherwise, so 30 gives 30 or
    // 15. OnAdHidden is raised from here just when this close came before the player's.
    SimDelivery::Post(
        worker_, watched ? p.watchSeconds : p.watchSeconds / 2.0,
        [this, show, watched, go] { *go = CloseShowing(*show, !watched); },
        [this, kind, unit, info, go] {
            MediationFormatEvents& e = EventsOf(kind);
            if (*go && e.OnAdHidden) e.OnAdHidden(unit, info);
        });
}

// Puts the app under the ad and hands the platform the handler for the close control. The Showing
// is held weakly there, so the handler does nothing once the show's deliveries have let go of it.
void SimMediationAds::CoverApp(const std::shared_ptr<Showing>& show) {
    show->covering = true;
    show->openedAt = engine::Time::unscaledTimeAsDouble;
    std::weak_ptr<Showing> weak = show;
    engine::Platform::lifecycle().Cover(
        std::string(KindName(static_cast<int>(show->kind))) + " advertisement", [this, weak] {
            std::shared_ptr<Showing> s = weak.lock();
            if (s == nullptr) return;
            // The close control: before the end of the video it forfeits the reward.
            const bool early =
                engine::Time::unscaledTimeAsDouble - s->openedAt + 1e-9 < s->watchSeconds;
            // The timed close was first and has posted OnAdHidden itself.
            if (!CloseShowing(*s, early)) return;
            const MediationAdInfo info = Info(s->kind, s->unit);
            // The closing was logged on the main thread just above, so this delivery has a worker
            // part alone.
            SimDelivery::Post(worker_, 0.0, nullptr, [this, kind = s->kind, unit = s->unit, info] {
                MediationFormatEvents& e = EventsOf(kind);
                if (e.OnAdHidden) e.OnAdHidden(unit, info);
            });
        });
}

// The single place where a show ends, whether by time or by the player. The first caller gets true
// and must raise OnAdHidden; a later one gets false and must not.
bool SimMediationAds::CloseShowing(Showing& show, bool early) {
    if (show.closed) return false;
    show.closed = true;
    Write(
        "closed",
        {{"format", KindName(static_cast<int>(show.kind))}, {"unit", show.unit}, {"early", early}});
    // Cleared together with Uncover so that one Cover is answered by one Uncover.
    if (show.covering) {
        show.covering = false;
        engine::Platform::lifecycle().Uncover();
    }
    return true;
}

void SimMediationAds::LoadInterstitial(const std::string& unit) {
    LoadFullScreen(Kind::Interstitial, unit);
}
// An id without a record is not ready, and asking about it does not create one.
bool SimMediationAds::IsInterstitialReady(const std::string& unit) const {
    auto it = units_.find(unit);
    return it != units_.end() && it->second.ready;
}
void SimMediationAds::ShowInterstitial(const std::string& unit) {
    ShowFullScreen(Kind::Interstitial, unit);
}
void SimMediationAds::LoadRewardedAd(const std::string& unit) {
    LoadFullScreen(Kind::Rewarded, unit);
}
// Readiness is stored per unit id whatever the kind, so the interstitial lookup serves here too.
bool SimMediationAds::IsRewardedAdReady(const std::string& unit) const {
    return IsInterstitialReady(unit);
}
void SimMediationAds::ShowRewardedAd(const std::string& unit) {
    ShowFullScreen(Kind::Rewarded, unit);
}

// Creating a view also starts its first load, unlike the first network, where the game calls
// LoadAd. Doing it again for the same unit hides the view and starts a load that outdates the one
// under way.
void SimMediationAds::CreateView(Kind kind, const std::string& unit,
                                 MediationBannerPosition position) {
    Unit& u = units_[unit];
    u.kind = kind;
    u.created = true;
    u.showing = false;
    u.top = IsTop(position);
    Write("banner_created", {{"format", KindName(static_cast<int>(kind))},
                             {"unit", unit},
                             {"position", MediationBannerPositionName(position)}});
    LoadView(kind, unit);
}

void SimMediationAds::LoadView(Kind kind, const std::string& unit) {
    Unit& u = units_[unit];
    // Makes earlier loads and refreshes of this unit stale. A load holding 1 is dropped once the
    // unit stands at 2.
    const uint64_t generation = ++u.generation;
    const int code = LoadOutcome(FormatOf(kind), profile_.offlineErrorCode);
    const int k = static_cast<int>(kind);
    const double refresh = FormatOf(kind).profile().refreshSeconds;
    // Decided on the main thread, read by the worker after it: the queue orders the two.
    auto go = std::make_shared<bool>(false);
    SimDelivery::Post(
        worker_, FormatOf(kind).profile().loadSeconds,
        [this, unit, code, k, kind, generation, refresh, go] {
            Unit& v = units_[unit];
            // Returning with go still false drops the answer as a whole: no state change, no log
            // entry and no event.
            if (!v.created || v.generation != generation) return;
            *go = true;
            v.ready = code == 0;
            // A new answer may be paid for once, at the first ShowView that finds it filled.
            v.paidForLoad = false;
            if (code == 0)
                Write("loaded", {{"format", KindName(k)}, {"unit", unit}});
            else
                Write("load_failed", {{"format", KindName(k)}, {"unit", unit}, {"code", code}});
            // A fill arms the next refresh and a failure does not, so the cycle runs on until a
            // load fails or a newer load takes its place.
            if (refresh > 0.0 && code == 0)
                SimDelivery::Post(
                    worker_, refresh,
                    [this, unit, kind, generation] {
                        Unit& w = units_[unit];
                        // Checked again after the wait because a newer load may have been asked
                        // for meanwhile, and that one arms its own refresh.
                        if (w.created && w.generation == generation) {
                            LoadView(kind, unit);
                            if (w.showing) ShowView(kind, unit);
                        }
                    },
                    nullptr);
        },
        [this, unit, code, kind, go, info = Info(kind, unit)] {
            // The worker must not read the unit's record, which the main thread changes, so it
            // relies on the answer passed in go.
            if (!*go) return;
            MediationFormatEvents& e = EventsOf(kind);
            if (code == 0) {
                if (e.OnAdLoaded) e.OnAdLoaded(unit, info);
            } else if (e.OnAdLoadFailed) {
                e.OnAdLoadFailed(unit, MediationErrorInfo{code, ErrorName(code)});
            }
        });
}

// Marks the unit visible and pays once for a fill. It holds no scripted throw, because a refresh
// also calls it from the main thread queue.
void SimMediationAds::ShowView(Kind kind, const std::string& unit) {
    const int k = static_cast<int>(kind);
    Unit& u = units_[unit];
    u.showing = true;
    Write("banner_shown", {{"format", KindName(k)}, {"unit", unit}});
    if (!u.ready || u.paidForLoad) return;
    // Marked at the call, so showing twice before the queue runs still posts one payment.
    u.paidForLoad = true;
    const MediationAdInfo info = Info(kind, unit);
    SimDelivery::Post(
        worker_, 0.0,
        [this, k, unit, info] {
            Write("paid", {{"format", KindName(k)},
                           {"unit", unit},
                           {"value", info.Revenue},
                           {"currency", "USD"}});
        },
        [this, kind, unit, info] {
            MediationFormatEvents& e = EventsOf(kind);
            if (e.OnAdRevenuePaid) e.OnAdRevenuePaid(unit, info);
        });
}

// Clears the visible flag after the scripted throw has had its chance. The fill, the load under
// way and the refresh are left alone.
void SimMediationAds::HideView(Kind kind, const std::string& unit) {
    ThrowIfAsked(FormatOf(kind).profile(), "hide", KindName(static_cast<int>(kind)));
    units_[unit].showing = false;
    Write("banner_hidden", {{"format", KindName(static_cast<int>(kind))}, {"unit", unit}});
}

void SimMediationAds::CreateBanner(const std::string& unit, MediationBannerPosition position) {
    CreateView(Kind::Banner, unit, position);
}
// Extra parameters and widths are written to the log and change nothing in the simulated banner.
void SimMediationAds::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                              const std::string& value) {
    Write("banner_parameter", {{"unit", unit}, {"key", key}, {"value", value}});
}
void SimMediationAds::SetBannerWidth(const std::string& unit, float width) {
    Write("banner_width", {{"unit", unit}, {"width", width}});
}
void SimMediationAds::ShowBanner(const std::string& unit) {
    // The scripted throw sits in the public call, ahead of ShowView, so a throwing show leaves the
    // unit as it was.
    ThrowIfAsked(banner_.profile(), "show", "banner");
    ShowView(Kind::Banner, unit);
}
void SimMediationAds::HideBanner(const std::string& unit) {
    HideView(Kind::Banner, unit);
}
void SimMediationAds::AppendShownBanners(std::vector<ShownBanner>& out) const {
    // Full screen units live in the same table, so the kind is checked as well. A unit shown
    // without having been created is left out, and one without a fill is listed as not ready.
    for (const auto& [unit, u] : units_)
        if ((u.kind == Kind::Banner || u.kind == Kind::MRec) && u.created && u.showing)
            out.push_back({u.kind == Kind::MRec, u.top, u.ready});
}

void SimMediationAds::UpdateBannerPosition(const std::string& unit,
                                           MediationBannerPosition position) {
    // Moves the banner without a new load and without touching its visibility.
    units_[unit].top = IsTop(position);
    Write("banner_moved", {{"unit", unit}, {"position", MediationBannerPositionName(position)}});
}
void SimMediationAds::UpdateBannerPosition(const std::string& unit, float x, float y) {
    // Compared as floats with y counted from the top: at a height of 1080, y = 539.5 is top and y
    // = 540 is not.
    units_[unit].top = y < static_cast<float>(engine::Screen::height) / 2.0f;
    Write("banner_moved", {{"unit", unit}, {"x", x}, {"y", y}});
}
void SimMediationAds::CreateMRec(const std::string& unit, MediationBannerPosition position) {
    CreateView(Kind::MRec, unit, position);
}
void SimMediationAds::ShowMRec(const std::string& unit) {
    ThrowIfAsked(mrec_.profile(), "show", "squareBanner");
    ShowView(Kind::MRec, unit);
}
void SimMediationAds::HideMRec(const std::string& unit) {
    HideView(Kind::MRec, unit);
}
// Square banners share the unit table and the banner_moved event with plain banners, so the unit
// id is what tells them apart in the log.
void SimMediationAds::UpdateMRecPosition(const std::string& unit,
                                         MediationBannerPosition position) {
    units_[unit].top = IsTop(position);
    Write("banner_moved", {{"unit", unit}, {"position", MediationBannerPositionName(position)}});
}
void SimMediationAds::UpdateMRecPosition(const std::string& unit, float x, float y) {
    units_[unit].top = y < static_cast<float>(engine::Screen::height) / 2.0f;
    Write("banner_moved", {{"unit", unit}, {"x", x}, {"y", y}});
}

}  // namespace sdk::sim
