#include "core/RemoteConfig.h"

#include <gtest/gtest.h>

#include "core/SystemController.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/FakeRemoteConfigService.h"

using namespace platform;

namespace {
const char* kTable = R"({"data": [{"level_start": 0, "level_end": 20, "time": 90},
                                  {"level_start": 10, "level_end": 500, "time": 45}]})";
}

class RemoteConfigTest : public CoreFixture {
protected:
    std::shared_ptr<FakeRemoteConfigService> service = std::make_shared<FakeRemoteConfigService>();
    int announced = 0;

    // A launch: the component's creation, then the start of the analytics services.
    void Launch() {
        RemoteConfig::SetService(service);
        scene().CreateObject("remote")->AddComponent<RemoteConfig>();
        auto sub = SystemController::configLoadedEvt.Add([this] { ++announced; });
        SystemController::InitAnalytics();
    }
    // Everything static back to the compiled-in values, keeping the store: the next launch.
    void Relaunch() {
        Engine::ResetForTests();
        announced = 0;
        Launch();
    }
};

TEST_F(RemoteConfigTest, FetchedValuesOverrideCachedOnesWhichOverrideCompiledIn) {
    // Compiled in, with every list already built from its text.
    EXPECT_EQ(RemoteConfig::levelShowInterstitial, 1);
    EXPECT_TRUE(RemoteConfig::forcePlayBegin);
    EXPECT_EQ(RemoteConfig::priceSkillAd, (std::vector<std::string>{}));
    RemoteConfig::LoadLocalData();
    EXPECT_EQ(RemoteConfig::priceSkillAd, (std::vector<std::string>{"3", "3", "5", "5", "10", "10"}));
    EXPECT_EQ(RemoteConfig::levelsShowBoosterStore, (std::vector<std::string>{"6", "9"}));

    // Cached from an earlier launch: read at creation, before any fetch.
    store().SetInt("SHOW_INTER_AT_LEVEL", 4);
    store().SetInt("FORCE_PLAY_BEGIN", 0);
    store().SetInt("SHOW_APP_OPEN", 2); // a flag is on only for 1
    store().SetString("LEVELS_SHOW_RATE_US", "3,8");
    store().SetString("TIME_DELAY_SHOW_INTER", kTable);
    service->available = false; // this launch never reaches the server
    Launch();
    EXPECT_EQ(RemoteConfig::levelShowInterstitial, 4);
    EXPECT_FALSE(RemoteConfig::forcePlayBegin);
    EXPECT_FALSE(RemoteConfig::showAppOpen);
    EXPECT_EQ(RemoteConfig::levelsShowRateUs, (std::vector<std::string>{"3", "8"}));
    EXPECT_EQ(RemoteConfig::interstitialTimes.GetTime(15), 90) << "the first row holding the level wins";
    EXPECT_EQ(RemoteConfig::interstitialTimes.GetTime(600), 60);
    EXPECT_FALSE(SystemVariable::analyticsReady);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(service->fetches, 0);

    // Fetched: applied, cached for the next launch, announced.
    service->available = true;
    service->server = {
        {"SHOW_INTER_AT_LEVEL", 7},           {"FORCE_PLAY_BEGIN", true},
        {"NUM_DEFAULT_HP", int64_t(1) << 40}, {"WORLD_LOOP_BEGIN", "3"},
        {"PRICE_SKILL_STAR", "  5,10,15 "},   {"LEVEL_TEST_LIST", "LEVEL_TEST_1-3, LEVEL_TEST_1-4"},
        {"LEVEL_TEST_1-3", "1-3-b"},          {"LEVEL_TEST_1-4", "  "}};
    Relaunch();
    EXPECT_TRUE(SystemVariable::analyticsReady);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(RemoteConfig::levelShowInterstitial, 7);
    EXPECT_TRUE(RemoteConfig::forcePlayBegin);
    EXPECT_EQ(RemoteConfig::defaultHP, INT32_MAX) << "a 64-bit value is taken into the 32-bit range";
    EXPECT_EQ(RemoteConfig::worldLoopBegin, 3);
    EXPECT_EQ(RemoteConfig::priceSkillStar, (std::vector<std::string>{"5", "10", "15"}));
    EXPECT_EQ(RemoteConfig::testLevels, (std::map<std::string, std::string>{{"1-3", "1-3-b"}}));
    EXPECT_FALSE(RemoteConfig::useBannerAdaptive) << "missing on the server: the service default";
    EXPECT_EQ(RemoteConfig::levelsShowRateUs, (std::vector<std::string>{"3", "8"}))
        << "unknown to the server";
    EXPECT_EQ(store().GetInt("SHOW_INTER_AT_LEVEL"), 7);
    EXPECT_EQ(store().GetInt("NUM_DEFAULT_HP"), INT32_MAX);
    EXPECT_FALSE(store().HasKey("PRICE_SKILL_STAR")) << "prices are never cached";

    // The next launch starts from the cached fetch, before its own fetch completes.
    service->available = false;
    Relaunch();
    EXPECT_EQ(RemoteConfig::levelShowInterstitial, 7);
    EXPECT_EQ(RemoteConfig::worldLoopBegin, 3);
    EXPECT_EQ(RemoteConfig::priceSkillStar, (std::vector<std::string>{"3", "6", "9", "12", "15", "18"}));
}

TEST_F(RemoteConfigTest, BadOrMissingServerValuesNeverReplaceGoodOnes) {
    store().SetString("TIME_DELAY_SHOW_INTER", kTable);
    store().SetString("LEVELS_SHOW_RATE_US", "3,8");
    store().SetInt("LEVEL_BACK_MAIN", 9);

    // A fetch that fails: the defaults (the cached values) apply again, the texts without defaults stay.
    service->fetchSucceeds = false;
    Launch();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(RemoteConfig::levelBackToMain, 9);
    EXPECT_EQ(store().GetString("TIME_DELAY_SHOW_INTER"), kTable);
    EXPECT_EQ(store().GetString("LEVELS_SHOW_RATE_US"), "3,8");
    EXPECT_EQ(RemoteConfig::interstitialTimes.GetTime(5), 90);

    // A malformed table or number from the server: reported, the values in force and the cache stay.
    LogCapture log;
    service->fetchSucceeds = true;
    service->server = {{"TIME_DELAY_SHOW_INTER", "{\"data\": [{\"level_start\": \"zero\"}]}"},
                       {"LEVEL_BACK_MAIN", "soon"},
                       {"SHOW_NO_INTERNET", 7}};
    Relaunch();
    EXPECT_TRUE(log.Contains("TIME_DELAY_SHOW_INTER"));
    EXPECT_EQ(store().GetString("TIME_DELAY_SHOW_INTER"), kTable);
    EXPECT_EQ(RemoteConfig::interstitialTimes.GetTime(5), 90);
    EXPECT_EQ(RemoteConfig::levelBackToMain, 9);
    EXPECT_TRUE(RemoteConfig::showNoInternet);

    // A cached table that is not valid JSON leaves the empty table in force at creation.
    store().SetString("TIME_DELAY_SHOW_INTER", "{oops");
    service->available = false;
    Relaunch();
    EXPECT_TRUE(RemoteConfig::interstitialTimes.data.empty());
    EXPECT_EQ(RemoteConfig::interstitialTimes.GetTime(5), 60);
}

TEST_F(RemoteConfigTest, DesktopServiceReadsTheShippedRemoteFile) {
    RemoteConfig::SetService(nullptr);
    scene().CreateObject("remote")->AddComponent<RemoteConfig>();
    int announcedHere = 0;
    auto sub = SystemController::configLoadedEvt.Add([&] { ++announcedHere; });
    SystemController::InitAnalytics();
    SystemController::InitAnalytics(); // started once per launch
    Step(60);                          // the desktop service answers after its fetch latency
    EXPECT_EQ(announcedHere, 1);
    EXPECT_EQ(RemoteConfig::levelShowInterstitial, 2);
    EXPECT_EQ(RemoteConfig::interstitialTimes.GetTime(30), 45);
    EXPECT_EQ(store().GetInt("SHOW_INTER_AT_LEVEL"), 2);
}
