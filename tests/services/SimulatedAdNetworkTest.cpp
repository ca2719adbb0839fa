// The desktop ad network as the player meets it: the fill rate and latency settings, the card with its
// countdown, a rewarded video whose reward comes only at the end of the countdown, and the game's clock
// standing still while an advertisement is up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GameConstant.h"
#include "core/MainController.h"
#include "core/RemoteConfig.h"
#include "core/SystemController.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/AdCard.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/FakeServices.h"

using namespace platform;

// Each pattern is a run of requests on one counter. A share of 0.25 fills the fourth and the
// eighth request, so the filled one closes each group of four and the result is the same on each
// run.
TEST(ShareCounterTest, SpreadsTheShareEvenlyOverTheRequests) {
    struct Case {
        double share;
        const char* pattern; // one request a character: '1' filled
    };
    for (Case c : {Case{1, "111111"}, Case{0, "000000"}, Case{0.5, "010101"}, Case{0.25, "00010001"}}) {
        ShareCounter counter(c.share);
        std::string got;
        // The pattern's closing null ends the loop, so its length sets how many requests are made.
        for (size_t i = 0; c.pattern[i]; ++i)
            got += counter.Next() ? '1' : '0';
        EXPECT_EQ(got, c.pattern) << c.share;
    }
}

// Unlike a test with a hand-driven network, this one lets the Sdk's simulated network answer by
// itself as frames pass, so the tests wait in seconds and look at the outcome.
class SimulatedAdNetworkTest : public CoreFixture {
protected:
    // The services as the game starts them, with the network's settings.
    void Start(double fill, bool autoClose) {
        SdkSettings s;
        s.ads.fill = fill;
        // Short times keep the tests quick, but the waits below are chosen around them: half a
        // second of latency and a two-second countdown.
        s.ads.latency = 0.5;
        s.ads.rewardedSeconds = 2;
        s.ads.autoClose = autoClose;
        Sdk::Configure(s);
        Sdk::SetAnalytics(std::make_shared<FakeAnalytics>(sent));
        Sdk::SetAttribution(std::make_shared<FakeAttribution>(sent));
        ads = scene().CreateObject("services")->AddComponent<AdsManager>();
        notices = MainController::noticeEvent.Add([this](const std::string& m) { shown.push_back(m); });
        SystemController::InitAds();
    }
    // Turns seconds into frames at 60 a second. The conversion to int cuts off, so 0.5 is added
    // first: 1.9 s gives 114 frames even if the product falls a hair short.
    void Seconds(double s) { Step(int(s * 60 + 0.5)); }

    AdsManager* ads = nullptr;
    std::vector<SentEvent> sent;
    std::vector<std::string> shown;
    Subscription notices;
};

TEST_F(SimulatedAdNetworkTest, InAWindowTheRewardComesAtTheEndOfTheCountdownAndRunsWhenThePlayerCloses) {
    Start(1, /*autoClose*/ false);
    Seconds(0.4);
    EXPECT_FALSE(ads->ready()) << "the network takes its latency to start";
    // 1.6 s in total, which leaves room for the start and for the first video to load.
    Seconds(1.2);
    ASSERT_TRUE(ads->ready());

    int rewards = 0;
    ads->ShowVideoReward("WATCH_AD_MENU_LIVE", [&] { ++rewards; });
    // The card is looked up a frame after the request.
    Step();
    AdCard* card = AdCard::Current();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Rewarded());
    const double gameTime = Time::time();
    Seconds(1);
    EXPECT_DOUBLE_EQ(Time::time(), gameTime) << "the game stands still under the advertisement";
    Text* countdown = card->gameObject().Find("panel/countdown")->GetComponent<Text>();
    EXPECT_EQ(countdown->text, "Reward in 1");
    // 2.5 s since the card came up, past the two-second countdown. The reward is earned now, but
    // the continuation still waits for the close.
    Seconds(1.5);
    EXPECT_EQ(countdown->text, "Reward earned!");
    EXPECT_EQ(rewards, 0) << "the card is still up";

    // Goes through the button, so the path a player's click takes is covered as well.
    card->gameObject().Find("panel/button-close")->GetComponent<Button>()->Press();
    Step(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(AdCard::Current(), nullptr);
    EXPECT_GT(Time::time(), gameTime) << "the game runs again";
}

TEST_F(SimulatedAdNetworkTest, ClosingTheCardBeforeTheCountdownEndsForfeitsTheReward) {
    Start(1, false);
    Seconds(1);
    int rewards = 0;
    ads->ShowVideoReward("WATCH_AD_MENU_LIVE", [&] { ++rewards; });
    Step();
    ASSERT_NE(AdCard::Current(), nullptr);
    // Half of the two-second countdown, so the reward is not yet earned when the card closes.
    Seconds(1);
    AdCard::Current()->Close();
    // Longer than the rest of the countdown and the grace frames together, so a reward that still
    // came late would be seen.
    Seconds(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(ads->HasStoredAction());
}

TEST_F(SimulatedAdNetworkTest, HeadlessARewardedVideoCompletesByItselfAfterItsDuration) {
    Start(1, /*autoClose*/ true);
    Seconds(1);
    int rewards = 0;
    ads->ShowVideoReward("WATCH_AD_MENU_LIVE", [&] { ++rewards; });
    // Just under the two seconds of the video; the next wait brings the total to 2.2 s, past its
    // end.
    Seconds(1.9);
    EXPECT_EQ(rewards, 0);
    Seconds(0.3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(AdCard::Current(), nullptr);
    // The next video loads by itself after the show.
    Seconds(1);
    ads->ShowVideoReward("WATCH_AD_MENU_LIVE", [&] { ++rewards; });
    Seconds(2.5);
    EXPECT_EQ(rewards, 2);
    // No notice appeared, so both requests found a loaded video.
    EXPECT_TRUE(shown.empty());
}

TEST_F(SimulatedAdNetworkTest, WithFillZeroThereIsNoVideoAndEveryInterstitialFlowGoesOn) {
    Start(0, true);
    Seconds(10);
    // Ready means that the network has started, not that it has anything to show.
    ASSERT_TRUE(ads->ready());
    int rewards = 0, continued = 0;
    ads->ShowVideoReward("WATCH_AD_SKIP_LEVEL", [&] { ++rewards; });
    ads->ShowInterstitial("PLAY", [&] { ++continued; });
    Seconds(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(continued, 1);
    // One notice for two requests: the missing video tells the player, while the missing
    // interstitial just lets the flow go on.
    EXPECT_EQ(shown, std::vector<std::string>{GameConstant::MESSAGE_NO_ADS});
    EXPECT_EQ(AdCard::Current(), nullptr);
}

TEST_F(SimulatedAdNetworkTest, TheBannerFollowsTheRemoteSwitchEachTimeTheValuesArrive) {
    // Set before Start so that the switch is already on when the banner is first considered.
    RemoteConfig::showAdBanner = true;
    Start(1, true);
    Seconds(4.5); // the network's start, 3 s of game time, then the banner's load
    auto* network = dynamic_cast<SimulatedAdNetwork*>(&Sdk::Ads());
    // The cast gives null if the Sdk holds another kind of network, and the calls below need this
    // one.
    ASSERT_NE(network, nullptr);
    ASSERT_TRUE(ads->bannerReady());
    EXPECT_TRUE(network->BannerShown());
    EXPECT_NE(scene().Find("ad-banner"), nullptr);

    RemoteConfig::showAdBanner = false;
    // Plays the arrival of new remote values, which makes the manager read the switch again. Here
    // it hides the banner, and the second call brings it back without a frame in between.
    SystemController::LoadConfigSuccess();
    Step();
    EXPECT_FALSE(network->BannerShown());
    RemoteConfig::showAdBanner = true;
    SystemController::LoadConfigSuccess();
    EXPECT_TRUE(network->BannerShown());
}
