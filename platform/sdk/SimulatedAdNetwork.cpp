/*
 * Plays the part of an ad network on timers: requests wait out the configured latency, counters
 * decide whether they are filled or shown, and cards stand in for full-screen advertisements. Each
 * slot moves from Empty through Loading to Loaded; a full-screen show empties its slot again,
 * while a loaded banner keeps it. Loads are ignored until the delayed answer to Init has arrived.
 * Listener events go through Sdk::After. App-open advertisements follow the same pattern with
 * their own counters and one object per filled request.
 */
#include "platform/sdk/SimulatedAdNetwork.h"

#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdBanner.h"
#include "platform/sdk/AdCard.h"
#include "platform/sdk/Sdk.h"

namespace platform {
namespace {
constexpr const char* TAG = "ads";
constexpr const char* NO_FILL = "No fill";
// What the house network reports for one impression, in US dollars.
constexpr double INTERSTITIAL_REVENUE = 0.004;
constexpr double REWARDED_REVENUE = 0.012;

// Calls a listener entry when it is set.
template <class F, class... A> void Call(const F& f, A&&... args) {
    if (f)
        f(std::forward<A>(args)...);
}
} // namespace

// Each question adds the share to a running credit, and a yes costs one whole credit. With a share
// of 0.4 the credit runs 0.4, 0.8, 1.2 (yes, 0.2 left), 0.6, 1.0 (yes), so two of five answers are
// yes.
bool ShareCounter::Next() {
    m_credit += m_share;
    // The tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1, and without
    // it the yes would slip to the eleventh question.
    if (m_credit >= 1 - 1e-9) {
        m_credit -= 1;
        return true;
    }
    return false;
}

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings)
    : m_settings(settings), m_fill(settings.fill), m_showFailure(settings.showFailure) {}

// Answers come through the frame loop and are dropped once the network is gone.
template <class F> void SimulatedAdNetwork::Later(double seconds, F fn) {
    // This yields a live pointer only when a shared_ptr owns the network; otherwise lock() fails
    // and the answer is silently lost. Holding it weakly also keeps a pending answer from
    // prolonging the network's life.
    std::weak_ptr<SimulatedAdNetwork> weak = weak_from_this();
    Sdk::After(seconds, [weak, fn = std::move(fn)]() mutable {
        if (auto self = weak.lock())
            fn(*self);
    });
}

void SimulatedAdNetwork::InitQuality(const std::string& appKey) {
    Log::Info(TAG, "ad quality started with app key {0}", Sdk::Shorten(appKey));
}

void SimulatedAdNetwork::SetNetworkStateTracking(bool on) {
    Log::Debug(TAG, "network state tracking {0}", on ? "on" : "off");
}

void SimulatedAdNetwork::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
    Log::Info(TAG, "simulated network: init with app key {0}, fill {1}, latency {2} s", Sdk::Shorten(appKey),
              m_settings.fill, m_settings.latency);
    for (AdUnit u : units) {
        m_hasRewardedUnit |= u == AdUnit::RewardedVideo;
        m_hasInterstitialUnit |= u == AdUnit::Interstitial;
        m_hasBannerUnit |= u == AdUnit::Banner;
    }
    if (m_initialized || m_initializing)
        return;
    m_initializing = true;
    Later(m_settings.latency, [](SimulatedAdNetwork& n) {
        n.m_initializing = false;
        n.m_initialized = true;
        Call(n.m_listener.initialized);
        if (n.m_hasRewardedUnit)
            n.LoadRewarded();
    });
}

void SimulatedAdNetwork::OnApplicationPause(bool paused) {
    Log::Debug(TAG, "application {0}", paused ? "paused" : "resumed");
}

void SimulatedAdNetwork::Load(Slot SimulatedAdNetwork::*slot, void (*loaded)(SimulatedAdNetwork&),
                              void (*failed)(SimulatedAdNetwork&)) {
    // A request made before initialization, or for a slot that is loading or loaded, is dropped
    // without a callback.
    if (!m_initialized || this->*slot != Slot::Empty)
        return;
    this->*slot = Slot::Loading;
    Later(m_settings.latency, [slot, loaded, failed](SimulatedAdNetwork& n) {
        // One fill counter serves all three slots: at a fill of 0.5, an interstitial request that
        // gets no fill makes the next answer succeed even if that one is for the rewarded slot.
        const bool filled = n.m_fill.Next();
        // The slot is settled before the callback, so a failure handler finds it Empty and can
        // request again at once.
        n.*slot = filled ? Slot::Loaded : Slot::Empty;
        (filled ? loaded : failed)(n);
    });
}

void SimulatedAdNetwork::LoadInterstitial() {
    if (!m_hasInterstitialUnit)
        return;
    Load(
        &SimulatedAdNetwork::m_interstitial, [](SimulatedAdNetwork&) {},
        [](SimulatedAdNetwork& n) { Call(n.m_listener.interstitialLoadFailed, std::string(NO_FILL)); });
}

void SimulatedAdNetwork::LoadRewarded() {
    Load(
        &SimulatedAdNetwork::m_rewarded, [](SimulatedAdNetwork&) {},
        [](SimulatedAdNetwork& n) {
            Call(n.m_listener.rewardedLoadFailed, std::string(NO_FILL));
            // The network asks again by itself.
            n.Later(REWARDED_RETRY, [](SimulatedAdNetwork& again) { again.LoadRewarded(); });
        });
}

void SimulatedAdNetwork::ShowInterstitial(const std::string& placement) {
    Show(false, placement);
}
void SimulatedAdNetwork::ShowRewarded(const std::string& placement) {
    Show(true, placement);
}

void SimulatedAdNetwork::Show(bool rewarded, const std::string& placement) {
    Slot& slot = rewarded ? m_rewarded : m_interstitial;
    // Builds the delayed failure answer. For rewarded videos it also asks for a new load, which
    // Load ignores if the slot is still Loading or Loaded.
    auto fail = [rewarded](std::string why) {
        return [rewarded, why](SimulatedAdNetwork& n) {
            Call(rewarded ? n.m_listener.rewardedShowFailed : n.m_listener.interstitialShowFailed, why);
            if (rewarded)
                n.LoadRewarded();
        };
    };
    // A show refused here leaves the slot as it is, so a loaded advertisement stays ready while
    // another is on screen.
    if (slot != Slot::Loaded || m_showing) {
        Later(0, fail(rewarded ? "No rewarded video is available" : "No interstitial is loaded"));
        return;
    }
    // The advertisement is spent before the failure draw: after a failed show an interstitial has
    // to be requested again by the caller, while a rewarded video reloads through `fail`.
    slot = Slot::Empty;
    if (m_showFailure.Next()) {
        Later(0, fail("The advertisement could not be shown"));
        return;
    }
    Present(rewarded, placement);
}

void SimulatedAdNetwork::Present(bool rewarded, const std::string& placement) {
    m_showing = true;
    ++m_shows;
    if (m_pauseGame)
        m_pause = TimeScale::Pause(PauseReason::Advertisement);
    Log::Info(TAG, "simulated network: showing {0} \"{1}\"",
              rewarded ? "a rewarded video" : "an interstitial", placement);
    Later(0, [rewarded, placement](SimulatedAdNetwork& n) {
        Call(rewarded ? n.m_listener.rewardedOpened : n.m_listener.interstitialOpened);
        AdImpression imp;
        imp.adNetwork = "house";
        imp.adUnit = rewarded ? "Rewarded Video" : "Interstitial";
        imp.instanceName = "house-" + std::string(rewarded ? "rewarded" : "interstitial");
        imp.adFormat = rewarded ? "rewarded" : "interstitial";
        imp.country = "ZZ";
        imp.placement = placement;
        imp.precision = "estimated";
        imp.revenue = rewarded ? REWARDED_REVENUE : INTERSTITIAL_REVENUE;
        Call(n.m_listener.impression, imp);
    });
    std::weak_ptr<SimulatedAdNetwork> weak = weak_from_this();
    AdCard::Options card;
    card.title = rewarded ? "Rewarded video" : "Advertisement";
    card.seconds = rewarded ? m_settings.rewardedSeconds : m_settings.interstitialSeconds;
    card.rewarded = rewarded;
    card.autoClose = m_settings.autoClose;
    if (rewarded)
        card.onCountdownEnd = [weak] {
            if (auto n = weak.lock())
                n->Later(0, [](SimulatedAdNetwork& net) { Call(net.m_listener.rewardedRewarded); });
        };
    card.onClose = [weak, rewarded] {
        auto n = weak.lock();
        if (!n)
            return;
        // The showing state and the pause end at once, but the closed event goes through Later, so
        // another show is already possible by the time its handler runs.
        n->m_showing = false;
        n->m_pause.Release();
        n->Later(0, [rewarded](SimulatedAdNetwork& net) {
            Call(rewarded ? net.m_listener.rewardedClosed : net.m_listener.interstitialClosed);
            if (rewarded)
                net.LoadRewarded();
        });
    };
    AdCard::Show(std::move(card));
}

void SimulatedAdNetwork::LoadBanner(const BannerRequest& request) {
    if (!m_hasBannerUnit || m_banner != Slot::Empty)
        return;
    Log::Debug(TAG, "banner requested ({0})", request.adaptive ? "adaptive" : "standard");
    // An adaptive request of height 90 gives 90; an adaptive one of height 0, or a standard one of
    // any height, gives 50.
    m_bannerHeight = request.adaptive && request.height > 0 ? request.height : STANDARD_BANNER_HEIGHT;
    Load(
        &SimulatedAdNetwork::m_banner,
        [](SimulatedAdNetwork& n) {
            n.DisplayBanner(); // a loaded banner shows until hidden
            Call(n.m_listener.bannerLoaded);
        },
        [](SimulatedAdNetwork& n) { Call(n.m_listener.bannerLoadFailed, std::string(NO_FILL)); });
}

void SimulatedAdNetwork::DisplayBanner() {
    if (m_banner == Slot::Loaded)
        AdBanner::Show(m_bannerHeight);
}
// The slot stays Loaded, so DisplayBanner can bring the banner back without a new load, and
// further LoadBanner calls are ignored.
void SimulatedAdNetwork::HideBanner() {
    AdBanner::Hide();
}

bool SimulatedAdNetwork::BannerShown() const {
    return AdBanner::Shown();
}

int SimulatedAdNetwork::ScreenWidth() const {
    return Device::ScreenWidth();
}

int SimulatedAdNetwork::AdaptiveBannerHeight(int width) const {
    // The common adaptive sizes: 50 pixels on narrow screens, up to 90 on wide ones.
    return width < 728 ? 50 : 90;
}

// ---- App-open advertisements

namespace {
// One filled app-open advertisement, good for a single successful show. Its callbacks hold the
// handlers and not the object, so it may be released while its card is open.
class SimulatedAppOpenAd final : public AppOpenAd {
public:
    SimulatedAppOpenAd(AdNetworkSettings settings, std::shared_ptr<ShareCounter> showFailure)
        : m_settings(settings), m_showFailure(std::move(showFailure)) {}

    void Show(AppOpenAdHandlers handlers) override {
        // The order matters: a repeat show fails without advancing the counter. A show failed by
        // the counter leaves m_shown false, so the same object may be tried again.
        if (m_shown || m_showFailure->Next()) {
            Sdk::After(0, [h = std::move(handlers)] {
                Call(h.failedToOpen, std::string("The ad could not be shown"));
            });
            return;
        }
        m_shown = true;
        auto shared = std::make_shared<AppOpenAdHandlers>(std::move(handlers));
        Sdk::After(0, [shared] { Call(shared->opened); });
        AdCard::Options card;
        card.title = "Welcome back";
        card.seconds = m_settings.appOpenSeconds;
        card.autoClose = m_settings.autoClose;
        card.onClose = [shared] { Sdk::After(0, [shared] { Call(shared->closed); }); };
        AdCard::Show(std::move(card));
    }

private:
    AdNetworkSettings m_settings;
    // Shared with the provider and its other advertisements, so the failure share is spread over
    // all of them, not counted afresh for each.
    std::shared_ptr<ShareCounter> m_showFailure;
    bool m_shown = false;
};
} // namespace

SimulatedAppOpenAds::SimulatedAppOpenAds(AdNetworkSettings settings)
    : m_settings(settings), m_fill(settings.fill),
      m_showFailure(std::make_shared<ShareCounter>(settings.showFailure)) {}

void SimulatedAppOpenAds::Initialize(std::function<void(bool)> done) {
    // Reports success even if the provider is gone by then, whereas Load drops its answer in that
    // case. `done` must be set, because it is called unguarded.
    Sdk::After(m_settings.latency, [done = std::move(done)] { done(true); });
}

void SimulatedAppOpenAds::Load(const std::string& unitId, Loaded done) {
    Log::Debug(TAG, "app-open advertisement requested for unit {0}", Sdk::Shorten(unitId));
    std::weak_ptr<SimulatedAppOpenAds> weak = weak_from_this();
    Sdk::After(m_settings.latency, [weak, done = std::move(done)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->m_fill.Next())
            done(std::make_shared<SimulatedAppOpenAd>(self->m_settings, self->m_showFailure), "");
        else
            done(nullptr, NO_FILL);
    });
}

} // namespace platform
