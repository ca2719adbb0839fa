// The app-open advertisement on the simulated network: consent first, the first loaded advertisement shown
// at once and only once, three load attempts, the 4-hour validity, and loads that start again on demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/CoreFixture.h"
#include "core/RemoteConfig.h"
#include "core/SystemController.h"
#include "platform/device/WallClock.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdCard.h"
#include "platform/sdk/Sdk.h"
#include "services/AppOpenAdManager.h"

using namespace platform;

class AppOpenAdManagerTest : public CoreFixture {
protected:
    void Start(double fill, bool configOpenApp = true) {
        SdkSettings s;
        s.ads.fill = fill;
        s.ads.latency = 0;
        s.ads.appOpenSeconds = 0.5;
        s.ads.autoClose = true;
        s.consentRequired = true;
        Sdk::Configure(s);
        RemoteConfig::showAppOpen = true;
        WallClock::SetFake(1.8e9, 0);
        manager = scene().CreateObject("app-open")->AddComponent<AppOpenAdManager>();
        manager->configOpenApp = configOpenApp;
        SystemController::InitAppOpen();
    }
    size_t Lines(const LogCapture& log, const std::string& fragment) const {
        return size_t(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const LogLine& l) {
            return l.text.find(fragment) != std::string::npos;
        }));
    }
    AppOpenAdManager* manager = nullptr;
};

TEST_F(AppOpenAdManagerTest, TheFirstLoadedAdvertisementShowsAtOnceAndOnlyOnce) {
    LogCapture log;
    Start(1);
    Step(120);
    EXPECT_EQ(Lines(log, "consent: the consent form is shown"), 1u);
    EXPECT_EQ(Lines(log, "Consent Information --> Can Request Ads"), 1u);
    EXPECT_EQ(Lines(log, "AOA - App open ad full screen content opened."), 1u);
    EXPECT_EQ(Lines(log, "AOA - App open ad full screen content closed."), 1u);
    EXPECT_TRUE(manager->IsAdAvailable()) << "the next one is loaded and waits for a return to the game";
    EXPECT_FALSE(manager->isShowingAd);
}

TEST_F(AppOpenAdManagerTest, ThreeFailedLoadsStopUntilTheNextShowAsksAgain) {
    LogCapture log;
    Start(0);
    Step(20);
    EXPECT_TRUE(log.Contains("Failed to load the ad. (reason: No fill), tier 1"));
    EXPECT_TRUE(log.Contains("Failed to load the ad. (reason: No fill), tier 2"));
    EXPECT_TRUE(log.Contains("Failed to load the ad. (reason: No fill), tier 3"));
    EXPECT_EQ(Lines(log, "Start request Open App Ads Tier"), 3u);
    EXPECT_EQ(manager->tierIndex, 1);

    // A return to the game with nothing to show starts the loads again instead of giving up for the session.
    manager->ShowAdIfAvailable();
    Step(20);
    EXPECT_EQ(Lines(log, "Start request Open App Ads Tier"), 6u);
}

TEST_F(AppOpenAdManagerTest, ALoadedAdvertisementIsGoodForLessThanFourHours) {
    Start(1, /*configOpenApp*/ false);
    Step(10);
    ASSERT_TRUE(manager->IsAdAvailable());
    WallClock::Advance(3 * 3600 + 59 * 60);
    EXPECT_TRUE(manager->IsAdAvailable());
    WallClock::Advance(60);
    EXPECT_FALSE(manager->IsAdAvailable());

    LogCapture log;
    manager->ShowAdIfAvailable();
    Step(10);
    EXPECT_FALSE(log.Contains("full screen content opened")) << "an expired advertisement is never shown";
    EXPECT_TRUE(log.Contains("Start request Open App Ads Tier 1")) << "a fresh one is loaded in its place";
    EXPECT_TRUE(manager->IsAdAvailable());
    manager->ShowAdIfAvailable();
    manager->ShowAdIfAvailable(); // a second return while it is up
    Step(2);
    EXPECT_TRUE(manager->isShowingAd);
    EXPECT_EQ(Lines(log, "full screen content opened"), 1u);
}

TEST_F(AppOpenAdManagerTest, WithTheRemoteSwitchOffConsentIsAskedOnceButNothingLoads) {
    LogCapture log;
    Start(1);
    RemoteConfig::showAppOpen = false;
    manager->OnInit(); // a return to the game while the consent flow is under way
    Step(10);
    EXPECT_EQ(Lines(log, "consent: information update requested"), 1u);
    EXPECT_FALSE(log.Contains("Start request Open App Ads"));
    EXPECT_FALSE(manager->m_initStatus);
    // Not initialised: the next return runs the consent flow again.
    manager->ShowAdIfAvailable();
    Step(2);
    EXPECT_EQ(Lines(log, "consent: information update requested"), 2u);
}
