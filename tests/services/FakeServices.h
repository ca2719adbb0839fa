/*
 * Replaces the ad network, the analytics and the attribution service with objects that write down
 * what the game asked for. A request to show an advertisement just adds its placement to a list,
 * and the test then plays the outcome through the stored listener. The two event services append
 * to a vector the test passes in, marking each entry with its service and frame, so one vector can
 * hold both streams in sending order. They keep that vector by reference, so it must outlive them.
 */
#pragma once
// Recording stand-ins of the outside services whose answers the test delivers by hand, in the order it
// wants, through the listener the game registered.
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/AdMediation.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/time/Time.h"

class FakeAdNetwork final : public platform::AdMediation {
public:
    // Public so that tests can call its callbacks. It holds nothing until SetListener is called,
    // and a second registration replaces the first.
    platform::AdMediationListener listener;
    // The test sets both flags by hand: neither a load nor a show changes them.
    bool interstitialReady = true;
    bool rewardedAvailable = true;
    // Interstitials and rewarded videos share this list, so its last entry is the latest request
    // of either kind.
    std::vector<std::string> shows; // placements, in order
    int interstitialLoads = 0;

    std::string VendorName() const override { return "FakeMediation"; }
    void InitQuality(const std::string&) override {}
    void SetListener(platform::AdMediationListener l) override { listener = std::move(l); }
    void SetNetworkStateTracking(bool) override {}
    void Init(const std::string&, const std::vector<platform::AdUnit>&) override {}
    void SetPauseGameDuringAds(bool) override {}
    void OnApplicationPause(bool) override {}
    bool IsInterstitialReady() const override { return interstitialReady; }
    void LoadInterstitial() override { ++interstitialLoads; }
    void ShowInterstitial(const std::string& placement) override { shows.push_back(placement); }
    bool IsRewardedAvailable() const override { return rewardedAvailable; }
    void ShowRewarded(const std::string& placement) override { shows.push_back(placement); }
    void LoadBanner(const platform::BannerRequest&) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    int ScreenWidth() const override { return 1280; }
    int AdaptiveBannerHeight(int) const override { return 90; }
};

// Every event with the frame it was sent on.
struct SentEvent {
    std::string service, name;
    std::map<std::string, std::string> values; // parameters as text
    int64_t frame = 0;
};

class FakeAnalytics final : public platform::AnalyticsService {
public:
    explicit FakeAnalytics(std::vector<SentEvent>& sink) : m_sink(sink) {}
    // Answers before it returns, so a caller's continuation runs inside its own call.
    void CheckDependencies(std::function<void(bool)> done) override { done(true); }
    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParam>& params) override {
        SentEvent e{"analytics", name, {}, platform::Time::frameCount()};
        // The values are keyed by name, so if a name comes twice the later value stays.
        for (const auto& p : params)
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // The branch is chosen at compile time because std::to_string takes no string.
                    // Numbers are stored as it writes them: a double 2.5 becomes "2.500000", and
                    // tests must compare with that text.
                    if constexpr (std::is_same_v<V, std::string>)
                        e.values[p.name] = v;
                    else
                        e.values[p.name] = std::to_string(v);
                },
                p.value);
        m_sink.push_back(std::move(e));
    }

private:
    std::vector<SentEvent>& m_sink;
};

class FakeAttribution final : public platform::AttributionService {
public:
    explicit FakeAttribution(std::vector<SentEvent>& sink) : m_sink(sink) {}
    void SetHost(const std::string&, const std::string&) override {}
    void SetDebug(bool) override {}
    void Init(const std::string&, const std::string&, platform::ConversionListener) override {}
    void Start() override {}
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
        m_sink.push_back({"attribution", name, values, platform::Time::frameCount()});
    }
    void LogAdRevenue(const platform::AdRevenue& r) override {
        std::map<std::string, std::string> values = r.extras;
        // Written after the extras are copied, so these two keys win over extras of the same name.
        // The amount keeps six decimals: 0.0125 becomes "0.012500".
        values["amount"] = std::to_string(r.amount);
        values["monetization_network"] = r.monetizationNetwork;
        m_sink.push_back({"attribution", "ad_revenue", values, platform::Time::frameCount()});
    }

private:
    std::vector<SentEvent>& m_sink;
};
