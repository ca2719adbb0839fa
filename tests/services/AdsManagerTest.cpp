// The advertising gateway against a network whose answers the test delivers: interstitial pacing over the
// remote interval table, rewarded continuations that need both the reward and the close, the no-ads notice,
// and the return-to-game rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ConfigLoader.h"
#include "core/CoreFixture.h"
#include "core/FakeRemoteConfigService.h"
#include "core/GameConstant.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "core/SystemController.h"
#include "level/GameController.h"
#include "platform/sdk/Sdk.h"
#include "platform/time/Time.h"
#include "services/AdsManager.h"
#include "services/AppOpenAdManager.h"
#include "services/FakeServices.h"
#include "services/TrackingManager.h"

using namespace platform;

// Runs the real AdsManager on a hand-driven network. Nothing opens or closes by itself: a test
// asks the manager for an advertisement, then calls the network's listener to play the answer.
// Several tests call TearDown and SetUp again inside a loop, so SetUp must be able to run more
// than once on the same object.
class AdsManagerTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        config = &LoadShippedConfig();
        network = std::make_shared<FakeAdNetwork>();
        Sdk::SetAds(network);
        // Both fakes keep a reference to the same vector, so one list holds the events of the two
        // services in the order they were sent.
        Sdk::SetAnalytics(std::make_shared<FakeAnalytics>(sent));
        Sdk::SetAttribution(std::make_shared<FakeAttribution>(sent));
        ads = scene().CreateObject("services")->AddComponent<AdsManager>();
        notices =
            MainController::noticeEvent.Add([this](const std::string& m) { shownNotices.push_back(m); });
        // The fake's Init gives no answer, so the test reports the start itself. That has to come
        // after the manager has registered its listener.
        SystemController::InitAds();
        network->listener.initialized();
        // Interstitials from the first level on, unless a test says otherwise.
        RemoteConfig::levelShowInterstitial = -1;
    }

    void SetFrontier(int running) {
        // Walks the shipped worlds in order; past the last they wrap while the running number goes on.
        const auto& worlds = config->config.worlds;
        // The world number is not wrapped, only the index into the list is. With two worlds of 10
        // and 15 levels, running level 27 loses 10, then 15, and ends as world 2, level 2, which
        // has the layout of the first world.
        int world = 0, level = running;
        while (level >= int(worlds[size_t(world) % worlds.size()].levels.size()))
            level -= int(worlds[size_t(world++) % worlds.size()].levels.size());
        config->SetWorldLevel(world);
        config->SetMapLevel(level);
        // Checks the walk against the config's own count. A failed ASSERT leaves just this helper,
        // and the calling test goes on.
        ASSERT_EQ(config->fakeMapLevel(), running);
    }
    static void SetTable(const char* json) {
        // The parse result is dereferenced unchecked, so a test must pass a table that parses.
        // Null gives the table without rows, where the default interval applies.
        RemoteConfig::interstitialTimes =
            json ? *InterstitialTimeConfig::Parse(json, "test") : InterstitialTimeConfig{};
    }
    // Unscaled time jumps to `t` seconds in one frame.
    void AdvanceTo(double t) { Step(1, float(t - Time::unscaledTime())); }
    // Asks for an interstitial now: whether the network was asked to show one, and whether the
    // continuation already ran.
    std::pair<bool, bool> Ask(const std::string& location = "WIN_LEVEL") {
        // The fake adds one entry for each show request, so a longer list means that the network
        // was asked, not that an advertisement opened. {true, false} is a show still waiting for
        // its close; {false, true} is a refusal whose flow has already gone on.
        const size_t before = network->shows.size();
        // Shared: the continuation may run after this call, when the ad closes.
        auto ran = std::make_shared<bool>(false);
        ads->ShowInterstitial(location, [ran] { *ran = true; });
        return {network->shows.size() > before, *ran};
    }
    // One interstitial closed at unscaled time `t`.
    void CloseOneAt(double t) {
        // The close at `t` is what the next interval is measured from. This request is paced like
        // any other, so `t` must be late enough for the table and level already set.
        AdvanceTo(t);
        ASSERT_TRUE(Ask().first) << "the interstitial before the measured one is shown";
        network->listener.interstitialClosed();
    }
    int Count(const std::string& name) const {
        int n = 0;
        // Adds 1 for each exact match of the name. It reads the tracking manager's own queue and
        // not `sent`, so it counts what the game reported, whether or not a service has received
        // it.
        for (const auto& e : TrackingManager::m_api()->AnalyticsQueue())
            n += e.name == name;
        return n;
    }

    ConfigLoader* config = nullptr;
    // Shared with the Sdk, so the test can change its answers and call its listener while the
    // manager uses it.
    std::shared_ptr<FakeAdNetwork> network;
    AdsManager* ads = nullptr;
    std::vector<SentEvent> sent;
    std::vector<std::string> shownNotices;
    Subscription notices;
};

TEST_F(AdsManagerTest, InterstitialPacingFollowsTheIntervalTableOfTheFrontiersLevel) {
    // Levels 5 to 10 lie in both rows with different times, so the second at which level 7 is
    // allowed tells which row was picked.
    const char* TABLE = R"({"data": [{"level_start": 1, "level_end": 10, "time": 30},
                                     {"level_start": 5, "level_end": 20, "time": 90}]})";
    const char* BACKWARDS = R"({"data": [{"level_start": 10, "level_end": 5, "time": 20}]})";
    struct Case {
        const char* what;
        const char* table; // null: the empty table
        int frontier;
        double lastClose; // < 0: no interstitial yet this run
        double at;
        bool shown;
    };
    // The rows come in pairs on either side of a limit, because the wait must be strictly longer
    // than the interval. The first two fit a last-show time that starts at -1: 59.0 + 1 is exactly
    // 60 and refused, 59.1 + 1 is more and allowed.
    const Case cases[] = {
        {"first of the run, empty table: needs more than 59 s", nullptr, 3, -1, 59.0, false},
        {"first of the run, just past 59 s", nullptr, 3, -1, 59.1, true},
        {"60 s after the last: not strictly more", nullptr, 3, 100, 160.0, false},
        {"60.1 s after the last", nullptr, 3, 100, 160.1, true},
        {"level 7: the first row in list order (30 s)", TABLE, 7, 100, 130.0, false},
        {"level 7: 30.1 s", TABLE, 7, 100, 130.1, true},
        {"level 10: the first row's last level", TABLE, 10, 100, 130.1, true},
        {"level 11: past the first row, the second one (90 s)", TABLE, 11, 100, 130.1, false},
        {"level 11: 90.1 s", TABLE, 11, 100, 190.1, true},
        {"level 25: no row holds it (60 s)", TABLE, 25, 100, 160.0, false},
        {"level 25: 60.1 s", TABLE, 25, 100, 160.1, true},
        {"level 0: before every row (60 s)", TABLE, 0, 100, 130.1, false},
        {"a row ending before it starts never matches", BACKWARDS, 7, 100, 120.1, false},
        {"... so the default 60 s holds", BACKWARDS, 7, 100, 160.1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already called SetUp once, so tearing down first keeps the calls paired. Each
        // row needs a clock that starts over: going from 160.1 s to the next row's 100 s would
        // otherwise be a step backwards.
        TearDown();
        SetUp();
        // The table and the level come before CloseOneAt, since its own request is paced by them.
        // At 100 s it passes even the 90 s row.
        SetTable(c.table);
        SetFrontier(c.frontier);
        if (c.lastClose >= 0)
            CloseOneAt(c.lastClose);
        AdvanceTo(c.at);
        auto [shown, ranAtOnce] = Ask();
        EXPECT_EQ(shown, c.shown);
        // A refused interstitial runs the continuation before returning; a shown one waits for the close.
        EXPECT_EQ(ranAtOnce, !c.shown);
    }
}

TEST_F(AdsManagerTest, TheRemoteValuesSwitchInterstitialsOnPastTheirLevelAndSetTheInterval) {
    auto remote = std::make_shared<FakeRemoteConfigService>();
    remote->server = {
        {"SHOW_INTER_AT_LEVEL", 4},
        {"TIME_DELAY_SHOW_INTER", R"({"data": [{"level_start": 0, "level_end": 50, "time": 20}]})"}};
    RemoteConfig::SetService(remote);
    RemoteConfig::OnInit();
    Step();
    // SetUp left -1 here, so a 4 can only have come from the remote values.
    ASSERT_EQ(RemoteConfig::levelShowInterstitial, 4);

    // 30 s is past the remote 20 s but short of the default 60 s. So the refusal at level 4 is due
    // to the threshold and not the pacing, and the show at level 5 proves that the remote interval
    // is in use.
    AdvanceTo(30);
    SetFrontier(4); // equal to the threshold: none
    EXPECT_FALSE(Ask().first);
    SetFrontier(5); // one level further: allowed, under the remote 20 s interval
    EXPECT_TRUE(Ask().first);
    network->listener.interstitialClosed();
    // The close came at 30 s, so 50.0 is exactly the interval and refused, and 50.1 is past it.
    AdvanceTo(50.0);
    EXPECT_FALSE(Ask().first);
    AdvanceTo(50.1);
    EXPECT_TRUE(Ask().first);
}

TEST_F(AdsManagerTest, AnInterstitialContinuationRunsOnceWhenItClosesOrFailsAndNotWithoutOne) {
    SetFrontier(3);
    AdvanceTo(100);
    network->interstitialReady = false;
    EXPECT_EQ(Ask(), std::make_pair(false, true)) << "nothing loaded: at once";
    network->interstitialReady = true;

    int runs = 0;
    ads->ShowInterstitial("play", [&] { ++runs; });
    // The location is put in upper case and given a prefix before it reaches the network.
    EXPECT_EQ(network->shows.back(), "INTERSTITIAL_PLAY");
    EXPECT_EQ(runs, 0);
    // A failed show must still run the continuation, or the game's flow would stop at this point.
    network->listener.interstitialShowFailed("broken");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ads->resumeFromAds());
    EXPECT_LT(ads->lastTimeShowInterstitial(), 0) << "a failed show does not restart the interval clock";

    // The time is still 100 s. This second request passes because the failure left the interval
    // clock alone.
    ads->ShowInterstitial("play", [&] { ++runs; });
    network->listener.interstitialOpened();
    network->listener.interstitialClosed();
    network->listener.interstitialClosed(); // a repeated answer runs nothing twice
    EXPECT_EQ(runs, 2);
    EXPECT_DOUBLE_EQ(ads->lastTimeShowInterstitial(), 100);
    // This event counts requests, so the failed show is in it. The next one counts openings, and
    // just the second show was reported as opened.
    EXPECT_EQ(Count("INTERSTITIAL_PLAY"), 2);
    EXPECT_EQ(Count("interstial_show"), 1);
    // The close was delivered twice, so this asks for at least one and leaves open whether the
    // repeat is reported too.
    EXPECT_GE(Count("interstial_show_completed"), 1);
}

TEST_F(AdsManagerTest, TheCheckpointShopInterstitialReportsBothEventsDuringALevel) {
    SetFrontier(3);
    MainModel::InitGameInfo(2, 1, PlayMode::Normal);
    AdvanceTo(100);
    ASSERT_TRUE(Ask("CHECK_POINT_SHOP").first);
    EXPECT_EQ(Count("INTERSTITIAL_CHECK_POINT_SHOP"), 2); // the plain one and the one with the level
    // The event with the level is queued after the plain one, so it is the last entry. std::get
    // throws if the parameter holds another type, which makes the check below cover the type as
    // well as the value.
    const auto& queue = TrackingManager::m_api()->AnalyticsQueue();
    ASSERT_TRUE(queue.back().params.has_value());
    EXPECT_EQ(std::get<int64_t>(queue.back().params->at(0).value), config->GetFakeLevelIndex(2, 1));
}

TEST_F(AdsManagerTest, ARewardedContinuationNeedsBothTheRewardAndTheCloseInEitherOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> answers; // "reward", "close", "wait" (the grace frames pass)
        bool runs;
    };
    const Case cases[] = {
        {"reward, then close", {"reward", "close"}, true},
        {"answers repeated after the end run nothing twice", {"reward", "close", "reward", "close"}, true},
        {"close, then the reward a frame later", {"close", "reward"}, true},
        {"close only", {"close", "wait"}, false},
        {"a reward arriving long after an unrewarded close", {"close", "wait", "reward"}, false},
        {"reward only, never closed", {"reward", "wait"}, false},
    };
    // Each round plays its answers one frame apart and then expects the completion event exactly
    // as often as the continuation ran. The opening is counted once, however many answers follow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        int runs = 0;
        ads->ShowVideoReward("watch_ad_revive", [&] { ++runs; });
        ASSERT_EQ(network->shows.back(), "WATCH_AD_REVIVE");
        network->listener.rewardedOpened();
        for (const std::string& a : c.answers) {
            if (a == "reward")
                network->listener.rewardedRewarded();
            else if (a == "close")
                network->listener.rewardedClosed();
            else
                Step(AdsManager::RESUME_GRACE_FRAMES + 1, 0.f);
            Step(1, 0.f);
        }
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        EXPECT_EQ(Count("rewarded_show_complete"), c.runs ? 1 : 0);
        EXPECT_EQ(Count("rewarded_show"), 1);
    }
}

TEST_F(AdsManagerTest, AnUnrewardedVideoNeverLetsItsContinuationRunWithALaterShow) {
    int first = 0, second = 0;
    ads->ShowVideoReward("WATCH_AD_MENU_LIVE", [&] { ++first; });
    network->listener.rewardedClosed();
    // One frame is less than the grace period, so the second show starts while a late reward for
    // the first could still count. It must replace the stored continuation, or its own reward
    // would run the old one.
    Step(1, 0.f);
    ads->ShowVideoReward("WATCH_AD_X2REWARD", [&] { ++second; });
    network->listener.rewardedRewarded();
    network->listener.rewardedClosed();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsManagerTest, WithoutAVideoThePlayerSeesTheNoticeAndTheFlowGoesOn) {
    int runs = 0;
    network->rewardedAvailable = false;
    ads->ShowVideoReward("WATCH_AD_SKIP_LEVEL", [&] { ++runs; });
    EXPECT_TRUE(network->shows.empty());

    network->rewardedAvailable = true;
    ads->ShowVideoReward("WATCH_AD_SKIP_LEVEL", [&] { ++runs; });
    // The failure shows the notice and drops the stored continuation, so the reward and close that
    // follow find nothing to run and add no further notice.
    network->listener.rewardedShowFailed("broken");
    network->listener.rewardedRewarded(); // a stray answer after the failure
    network->listener.rewardedClosed();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(ads->HasStoredAction());
    EXPECT_EQ(shownNotices,
              (std::vector<std::string>{GameConstant::MESSAGE_NO_ADS, GameConstant::MESSAGE_NO_ADS}));
}

TEST_F(AdsManagerTest, ComingBackRightAfterAnOwnAdvertisementShowsNothing) {
    auto* appOpen = scene().CreateObject("app-open")->AddComponent<AppOpenAdManager>();
    appOpen->ConfigResumeApp = false; // the "RESUME" interstitial stands for the return
    SetFrontier(3);
    AdvanceTo(100);
    ASSERT_TRUE(Ask().first);
    network->listener.interstitialClosed();
    const size_t shows = network->shows.size();
    // 100 s after the close the interval is long over, yet the jump is a single frame. So only the
    // rule that counts frames since the close can refuse the "RESUME" interstitial.
    AdvanceTo(200);
    ads->OnApplicationPause(true);
    ads->OnApplicationPause(false); // within five frames of the close
    EXPECT_EQ(network->shows.size(), shows);
    Step(AdsManager::RESUME_GRACE_FRAMES + 1, 0.f);
    ads->OnApplicationPause(false);
    // Must hold before back() is read, which would otherwise still be the earlier advertisement.
    ASSERT_EQ(network->shows.size(), shows + 1);
    EXPECT_EQ(network->shows.back(), "INTERSTITIAL_RESUME");
}

TEST_F(AdsManagerTest, ARewardedVideoLeavesTheControlsOffOnlyDuringACutscene) {
    for (bool cutscene : {false, true}) {
        SCOPED_TRACE(cutscene ? "in a cutscene" : "in play");
        std::vector<bool> input;
        auto sub = GameController::activeInputEvent.Add([&](bool on) { input.push_back(on); });
        MainModel::inCutscene = cutscene;
        ads->ShowVideoReward("WATCH_AD_INGAME_LIVE", [] {});
        // The fake network answers nothing, so these values were all sent before ShowVideoReward
        // returned: off and on again in play, off alone in a cutscene, where the controls are not
        // given back.
        EXPECT_EQ(input, cutscene ? std::vector<bool>{false} : (std::vector<bool>{false, true}));
    }
    // The flag is static and outlives this test, so it is put back for the tests that follow.
    MainModel::inCutscene = false;
}

TEST_F(AdsManagerTest, ASecondManagerStaysIdleAndLeavesTheNetworkToTheFirst) {
    auto* second = scene().CreateObject("more-services")->AddComponent<AdsManager>();
    EXPECT_EQ(AdsManager::api(), ads);
    SystemController::InitAds(); // only the first one answers the start again
    // The network has one listener, and a later registration would replace it. The first manager
    // was ready since SetUp, so the telling check is that the second one stays unready after this
    // answer.
    network->listener.initialized();
    EXPECT_TRUE(ads->ready());
    EXPECT_FALSE(second->ready());
}
