#pragma once
// The desktop ad network: loads take the set latency and are filled at the set rate, a shown advertisement
// is an AdCard with a countdown, and every show reports an impression. Decisions are deterministic: with a
// fill rate of 0.5 every second request is filled, so runs and tests repeat exactly.
#include <memory>

#include "platform/sdk/AdMediation.h"
#include "platform/sdk/AppOpenAds.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/time/Time.h"

namespace platform {

// Spreads a share 0..1 of yes answers evenly over the questions asked.
class ShareCounter {
public:
    explicit ShareCounter(double share) : m_share(share) {}
    bool Next();

private:
    double m_share, m_credit = 0;
};

class SimulatedAdNetwork final : public AdMediation, public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    explicit SimulatedAdNetwork(AdNetworkSettings settings);

    std::string VendorName() const override { return "LocalMediation"; }
    void InitQuality(const std::string& appKey) override;
    void SetListener(AdMediationListener listener) override { m_listener = std::move(listener); }
    void SetNetworkStateTracking(bool on) override;
    void Init(const std::string& appKey, const std::vector<AdUnit>& units) override;
    void SetPauseGameDuringAds(bool on) override { m_pauseGame = on; }
    void OnApplicationPause(bool paused) override;

    bool IsInterstitialReady() const override { return m_interstitial == Slot::Loaded; }
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    bool IsRewardedAvailable() const override { return m_rewarded == Slot::Loaded; }
    void ShowRewarded(const std::string& placement) override;

    void LoadBanner(const BannerRequest& request) override;
    void DisplayBanner() override;
    void HideBanner() override;
    int ScreenWidth() const override;
    int AdaptiveBannerHeight(int width) const override;

    bool Initialized() const { return m_initialized; }
    bool Showing() const { return m_showing; }
    bool BannerShown() const;
    int Shows() const { return m_shows; }

    // Seconds of real time before a failed rewarded load is tried again.
    static constexpr double REWARDED_RETRY = 10;
    static constexpr int STANDARD_BANNER_HEIGHT = 50; // pixels

private:
    enum class Slot { Empty, Loading, Loaded };
    // Asks for the advertisement of one slot; the answer comes after the latency, filled at the fill rate.
    void Load(Slot SimulatedAdNetwork::*slot, void (*loaded)(SimulatedAdNetwork&),
              void (*failed)(SimulatedAdNetwork&));
    void LoadRewarded();
    void Show(bool rewarded, const std::string& placement);
    // A full-screen show: opened, the card, its reward, closed, and the impression.
    void Present(bool rewarded, const std::string& placement);
    template <class F> void Later(double seconds, F fn);

    AdNetworkSettings m_settings;
    AdMediationListener m_listener;
    ShareCounter m_fill, m_showFailure;
    bool m_initialized = false, m_initializing = false, m_pauseGame = false, m_showing = false;
    bool m_hasRewardedUnit = false, m_hasInterstitialUnit = false, m_hasBannerUnit = false;
    Slot m_interstitial = Slot::Empty, m_rewarded = Slot::Empty, m_banner = Slot::Empty;
    int m_bannerHeight = 0; // pixels
    int m_shows = 0;
    TimeScale::PauseToken m_pause;
};

class SimulatedAppOpenAds final : public AppOpenAds,
                                  public std::enable_shared_from_this<SimulatedAppOpenAds> {
public:
    explicit SimulatedAppOpenAds(AdNetworkSettings settings);
    void Initialize(std::function<void(bool)> done) override;
    void Load(const std::string& unitId, Loaded done) override;

private:
    AdNetworkSettings m_settings;
    ShareCounter m_fill;
    std::shared_ptr<ShareCounter> m_showFailure;
};

} // namespace platform
