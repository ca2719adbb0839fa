// The analytics queues: nothing leaves before the services are ready, then each queue sends one event per
// frame in the order raised; the vocabulary's names and parameters as both services receive them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ConfigLoader.h"
#include "core/CoreFixture.h"
#include "core/SystemController.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/Sdk.h"
#include "platform/time/Time.h"
#include "services/FakeServices.h"
#include "services/TrackingManager.h"

using namespace platform;

// Both fakes record into the one list, each entry marked with its service and frame. The list
// belongs to the fixture, so the fakes must not send once the fixture is gone.
class TrackingManagerTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Sdk::SetAds(std::make_shared<FakeAdNetwork>());
        Sdk::SetAnalytics(std::make_shared<FakeAnalytics>(sent));
        Sdk::SetAttribution(std::make_shared<FakeAttribution>(sent));
    }
    // Returns copies in the order recorded, so the result stays valid when later frames add to the
    // list or a test clears it.
    std::vector<SentEvent> Of(const std::string& service) const {
        std::vector<SentEvent> out;
        for (const auto& e : sent)
            if (e.service == service)
                out.push_back(e);
        return out;
    }
    std::vector<SentEvent> sent;
};

TEST_F(TrackingManagerTest, EventsWaitForReadinessThenEachQueueSendsOneAFrameInOrder) {
    TrackingManager::LoadingStart(); // the first event of the run makes the facade
    ASSERT_NE(TrackingManager::Instance(), nullptr);
    EXPECT_EQ(TrackingManager::Instance()->gameObject().name(), "tracking");
    TrackingManager::LoadingEnd();
    // Ten frames would be ample to send the two loading events if readiness were ignored.
    Step(10);
    EXPECT_TRUE(sent.empty()) << "nothing leaves before the analytics services are ready";

    SystemVariable::analyticsReady = true;
    const std::vector<std::string> later = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    for (const auto& key : later)
        TrackingManager::Impression(key);
    // The next Step runs the frame after the current count, and the first waiting event must leave
    // in that very frame.
    const int64_t first = Time::frameCount() + 1;
    // Two loading events and ten impressions need exactly twelve frames at one a frame.
    Step(12);

    for (const char* service : {"analytics", "attribution"}) {
        SCOPED_TRACE(service);
        std::vector<SentEvent> got = Of(service);
        // Stops here on a wrong count, because the indexing below relies on it.
        ASSERT_EQ(got.size(), 12u);
        EXPECT_EQ(got[0].name, "LOADING_START");
        EXPECT_EQ(got[1].name, "LOADING_FINISH");
        for (size_t i = 0; i < got.size(); ++i) {
            if (i >= 2) {
                EXPECT_EQ(got[i].name, later[i - 2]);
            }
            // The two services have separate queues that advance in the same frames, so both must
            // match this schedule: "A" is at index 2 and leaves in frame first + 2.
            EXPECT_EQ(got[i].frame, first + int64_t(i)) << "one event a frame, " << got[i].name;
        }
    }
}

TEST_F(TrackingManagerTest, TheVocabularyKeepsItsNamesAndParametersForBothServices) {
    // Ten levels a world in the shipped configuration: level 2 of world 1 is running level 12.
    LoadShippedConfig();
    struct Case {
        std::function<void()> raise;
        std::string name;
        std::map<std::string, std::string> params;
    };
    // The level events turn level and world into the running number, while CompleteBossLevel and
    // WatchAdsDoCutScene report their argument as given. ShowInterstitial puts its placement in
    // upper case ("play" gives INTERSTITIAL_PLAY), but a booster's name keeps its case, as
    // gold_potion_1 shows.
    const std::vector<Case> cases = {
        {[] { TrackingManager::ShowInterstitial("play"); }, "INTERSTITIAL_PLAY", {}},
        {[] { TrackingManager::WatchAdsBuyBooster("MAGNET"); }, "WATCH_AD_BUY_BOOSTER_MAGNET", {}},
        {[] { TrackingManager::WatchAdsBuyBooster("gold_potion_1"); },
         "WATCH_AD_BUY_BOOSTER_gold_potion_1",
         {}},
        {[] { TrackingManager::StartLevel(2, 1); }, "LEVEL_START", {{"game_level", "12"}}},
        {[] { TrackingManager::WatchAdsGameDuvAduv(2, 1); },
         "WATCH_AD_INGAME_X4_SIZE",
         {{"game_level", "12"}}},
        {[] { TrackingManager::CutsceneBoardSave(2, 1); },
         "IMPRESSION_INGAME_CUTSCENE_BOARD_SAVE",
         {{"game_level", "12"}}},
        {[] { TrackingManager::CompleteBossLevel(3); }, "COMPLETE_BOSS_LEVEL", {{"game_level", "3"}}},
        {[] { TrackingManager::WatchAdsDoCutScene("1-4"); },
         "WATCH_AD_CUTSCENE_BOARD_BUTTON_ADS",
         {{"game_level", "1-4"}}},
        {[] { TrackingManager::TryWeaponAdsInGame("w3"); }, "WATCH_AD_INGAME_TRY_WEAPON", {{"weapon", "w3"}}},
        {[] { TrackingManager::BuyCombo("7", "w2"); }, "BUY_KEEP_COMBO", {{"skin", "7"}, {"weapon", "w2"}}},
        {[] { TrackingManager::IngameAction("12_0"); }, "INGAME_ACTION", {{"ingame_action", "12_0"}}},
        {[] { TrackingManager::ImpressionIdleChestIngame(2); },
         "IMPRESSION_IDLE_CHEST_INGAME",
         {{"idle_chest", "2"}}},
        {[] { TrackingManager::InterstitialComplete(); }, "interstial_show_completed", {}},
        {[] { TrackingManager::VideoRewardComplete(); }, "rewarded_show_complete", {}},
    };
    SystemVariable::analyticsReady = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        c.raise();
        // One frame is enough for both queues to send; the second would bring out a duplicate.
        Step(2);
        ASSERT_EQ(sent.size(), 2u);
        for (const SentEvent& e : sent) {
            EXPECT_EQ(e.name, c.name) << e.service;
            // Recorded values are text for both services, so the level compares as "12" here; the
            // number type is checked on the queue below.
            EXPECT_EQ(e.values, c.params) << e.service;
        }
    }
    // The analytics copy keeps whole numbers as numbers; events without parameters go bare.
    TrackingManager::StartLevel(2, 1);
    TrackingManager::BackHome();
    // No frame has run since the two events were raised, so both are still queued although the
    // services are ready.
    const auto& queue = TrackingManager::Instance()->AnalyticsQueue();
    ASSERT_EQ(queue.size(), 2u);
    // std::get throws if the value is held as another type, so this also proves that it was stored
    // as a whole number.
    EXPECT_EQ(std::get<int64_t>(queue[0].params->at(0).value), 12);
    EXPECT_FALSE(queue[1].params.has_value());
}

TEST_F(TrackingManagerTest, AnImpressionWithoutRevenueReportsZeroAndItsAttributionHalfGoesAtOnce) {
    // No revenue is filled in, which is the case under test: it must come out as zero and not
    // suppress the records.
    AdImpression imp;
    imp.adNetwork = "house";
    imp.adUnit = "Interstitial";
    imp.instanceName = "house-interstitial";
    imp.adFormat = "interstitial";
    imp.country = "ZZ";
    imp.placement = "INTERSTITIAL_PLAY";
    imp.precision = "estimated";
    TrackingManager::AdsImpression(imp);
    // The counts of two below cover both calls, so an event raised for the empty impression would
    // break them.
    TrackingManager::AdsImpression(std::nullopt); // nothing without one

    // Never ready: the direct attribution records are there all the same.
    std::vector<SentEvent> now = Of("attribution");
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].name, "ad_impression");
    EXPECT_EQ(now[0].values.at("value"), "0");
    EXPECT_EQ(now[0].values.at("ad_platform"), "FakeMediation");
    // The attribution record's ad_format carries the instance name, not the adFormat field set
    // above.
    EXPECT_EQ(now[0].values.at("ad_format"), "house-interstitial");
    EXPECT_EQ(now[1].name, "ad_revenue");
    // The platform name goes out in lower case here, unlike in ad_impression, and ad_type carries
    // the network's name.
    EXPECT_EQ(now[1].values.at("monetization_network"), "fakemediation");
    EXPECT_EQ(now[1].values.at("ad_unit"), "interstitial");
    EXPECT_EQ(now[1].values.at("ad_type"), "house");
    // Parsed before comparing, so the number of decimals in the text does not matter.
    EXPECT_DOUBLE_EQ(std::stod(now[1].values.at("amount")), 0);

    const auto& queue = TrackingManager::Instance()->AnalyticsQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].name, "ad_impression");
    std::vector<std::string> names;
    for (const auto& p : *queue[0].params)
        names.push_back(p.name);
    // The order matters as well as the names, since parameters are read by position; index 5 below
    // is "value".
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "currency", "value", "precision"}));
    EXPECT_DOUBLE_EQ(std::get<double>(queue[0].params->at(5).value), 0);
    EXPECT_EQ(queue[1].name, "ad_impression_orvik");
    // The attribution records have already gone out directly, so a queued copy would be sent a
    // second time once the services are ready.
    EXPECT_TRUE(TrackingManager::Instance()->AttributionQueue().empty()) << "no queued attribution copy";
}
