#pragma once
// The ad-mediation service: rewarded videos, interstitials and a banner from one network, with the
// impression record of every advertisement shown. Every callback arrives on the main thread at the start
// of a frame, never inside the call that caused it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The revenue record of one advertisement impression.
struct AdImpression {
    std::string adNetwork, adUnit, instanceName, adFormat, country, placement, precision;
    std::optional<double> revenue; // US dollars; none when the network does not know
};

enum class AdUnit { RewardedVideo, Interstitial, Banner };

// Standard: the network's standard size at the bottom. Adaptive: a container of `width` x `height` pixels.
struct BannerRequest {
    bool adaptive = false;
    int width = 0, height = 0;
};

struct AdMediationListener {
    std::function<void()> initialized;
    std::function<void(const AdImpression&)> impression;
    std::function<void()> rewardedOpened, rewardedRewarded, rewardedClosed;
    std::function<void(const std::string&error)> rewardedLoadFailed, rewardedShowFailed;
    std::function<void()> interstitialOpened, interstitialClosed;
    std::function<void(const std::string&error)> interstitialLoadFailed, interstitialShowFailed;
    std::function<void()> bannerLoaded;
    std::function<void(const std::string& error)> bannerLoadFailed;
};

class AdMediation {
public:
    virtual ~AdMediation() = default;
    // The name impression records carry as the mediation platform.
    virtual std::string VendorName() const = 0;
    virtual void InitQuality(const std::string& appKey) = 0;
    virtual void SetListener(AdMediationListener listener) = 0;
    virtual void SetNetworkStateTracking(bool on) = 0;
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& units) = 0;
    // While on, the game's clock stops while a full-screen advertisement is on screen.
    virtual void SetPauseGameDuringAds(bool on) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    // Rewarded videos load by themselves after initialisation and after each show.
    virtual bool IsRewardedAvailable() const = 0;
    virtual void ShowRewarded(const std::string& placement) = 0;

    virtual void LoadBanner(const BannerRequest& request) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    // Pixels.
    virtual int ScreenWidth() const = 0;
    virtual int AdaptiveBannerHeight(int width) const = 0;
};

} // namespace platform
