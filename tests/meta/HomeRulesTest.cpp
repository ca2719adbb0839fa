// The home view's rules that a player reads off the screen: reward steps, the combo countdown, the upgrade
// badge, the no-internet freeze and the fader.
#include <gtest/gtest.h>

#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "meta/FadeAllChildren.h"
#include "meta/InternetUI.h"
#include "meta/MainScene.h"
#include "meta/RewardFlight.h"
#include "platform/app/EngineRegistration.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

using namespace platform;

// The expected counts fit half the coins rounded down plus the extra level: 7 coins at level 2
// give 3 + 2 = 5 pieces, while 500 coins are held to 10. Zero or negative coins give no pieces
// whatever the extra level.
TEST(RewardFlightTest, BurstsAreCappedAndEndExactlyOnTheTotal) {
    struct Case {
        int coin, extraCoin, pieces;
    } cases[] = {{500, 0, 10}, {2, 0, 1}, {3, 0, 1}, {4, 0, 2}, {7, 2, 5}, {0, 0, 0}, {-5, 3, 0}};
    for (const Case& c : cases) {
        const int pieces = RewardFlight::BonusCoinPieces(c.coin, c.extraCoin);
        EXPECT_EQ(pieces, c.pieces) << c.coin << " coins at extra level " << c.extraCoin;
        // With no pieces there is nothing to land, and the ratio below would divide by zero.
        if (pieces == 0)
            continue;
        const double ratio = double(c.coin) / pieces;
        // Starting from the balance before the reward means the first landing may not show less
        // than the player already had.
        int previous = 1000;
        // The loop runs one landing past the last piece to show that the total holds as a ceiling:
        // for 500 coins in ten pieces, step 11 would reach 1550 unclamped but must stay at 1500.
        for (int k = 1; k <= pieces + 1; ++k) {
            const int shown = RewardFlight::StepValue(1000, ratio, k, c.coin);
            EXPECT_GE(shown, previous);
            EXPECT_LE(shown, 1000 + c.coin);
            previous = shown;
        }
        EXPECT_EQ(previous, 1000 + c.coin) << "the last landing shows the true total";
    }
    // 500 coins in ten pieces climb in steps of 50; halves round to even.
    EXPECT_EQ(RewardFlight::StepValue(0, 50, 3, 500), 150);
    // The two halves together pin the rounding: rounding up would turn 2.5 into 3, and cutting off
    // the fraction would turn 3.5 into 3.
    EXPECT_EQ(RewardFlight::StepValue(0, 2.5, 1, 10), 2);
    EXPECT_EQ(RewardFlight::StepValue(0, 3.5, 1, 10), 4);
}

// Fractions of a second are dropped, so 9.8 reads 09. From one day on only days and whole hours
// remain, which is why the extra 59 seconds leave no trace in "2d 5h".
TEST(MainSceneRulesTest, CountdownTextSwitchesFromClockToDaysAtOneDay) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {5 * 3600 + 7 * 60 + 9.8, "05:07:09"}, {22 * 3600, "22:00:00"}, {86399, "23:59:59"}, {86400, "1d 0h"},
        {2 * 86400 + 5 * 3600 + 59, "2d 5h"},  {-3, "00:00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(MainScene::CountdownText(c.seconds), c.text) << c.seconds;
}

// Gives each test an empty in-memory store and puts back the static prices and lifetime
// afterwards, since statics outlive a test and would leak into the next one.
class MainSceneStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        m_lifetime = RemoteConfig::skinComboLifetime;
        m_star = RemoteConfig::priceSkillStar;
        m_crystal = RemoteConfig::priceSkillCrystal;
    }
    void TearDown() override {
        RemoteConfig::skinComboLifetime = m_lifetime;
        RemoteConfig::priceSkillStar = m_star;
        RemoteConfig::priceSkillCrystal = m_crystal;
        MainModel::unlockedUpgrades.clear();
        MainModel::totalStar = MainModel::totalCrystal = 0;
        Storage::SetCurrent(nullptr);
    }
    int m_lifetime = 0;
    std::vector<std::string> m_star, m_crystal;
};

TEST_F(MainSceneStoreTest, TheComboTimerRecomputesFromTheClockAndAnUnreadableTimerStartsOver) {
    RemoteConfig::skinComboLifetime = 86400;
    KvStore& store = Storage::Current();
    const double now = 1'800'000'000;
    struct Case {
        const char* start;
        const char* lifetime;
        double remaining;
    } cases[] = {
        {"1799992800", "86400", 79200}, // stored two hours ago
        {"1799910000", "86400", -3600}, // 25 hours ago: expired
        {"yesterday", "86400", 86400},  // unreadable: starts over
        {"1799992800", "nan", 86400},   // not a finite number: starts over
        {"", "", 86400},                // nothing stored: starts now
    };
    // Both keys are rewritten for every row, because a row that starts over leaves its own fresh
    // timer in the store. The last row's restart at `now` is what the check after the loop counts
    // from.
    for (const Case& c : cases) {
        store.SetString("keep-skin-start-time", c.start);
        store.SetString("keep-skin-countdown-time", c.lifetime);
        // An expired timer comes back negative rather than cut to zero: 86400 - 90000 = -3600.
        EXPECT_DOUBLE_EQ(MainScene::KeepComboRemaining(now), c.remaining) << c.start << " / " << c.lifetime;
    }
    // A restarted timer is stored, so the next tick counts from it.
    EXPECT_DOUBLE_EQ(MainScene::KeepComboRemaining(now + 10), 86390);
}

// The number of upgrades owned picks the entry in both price lists, so owning one prices the
// second at 6. The currencies are not added together: 5 stars and 5 crystals still miss a price of
// 6.
TEST_F(MainSceneStoreTest, TheUpgradeBadgePricesTheNextUpgrade) {
    RemoteConfig::priceSkillStar = {"3", "6", "x"};
    RemoteConfig::priceSkillCrystal = {"3", "6", "9"};
    struct Case {
        int owned, stars, crystals;
        bool badge;
    } cases[] = {
        {0, 3, 0, true},                      // the first upgrade is within reach of a fresh player's stars
        {0, 2, 2, false},   {1, 5, 5, false}, // the second costs 6
        {1, 6, 0, true},    {1, 0, 6, true},  // either price will do
        {2, 100, 8, false},                   // an unreadable star price is no price; crystals still short
        {2, 0, 9, true},    {3, 100, 100, false}, // nothing left to buy
    };
    for (const Case& c : cases) {
        // The same name repeated is enough here, as the rows vary only how many upgrades are
        // owned.
        MainModel::unlockedUpgrades.assign(size_t(c.owned), "upgrade");
        MainModel::totalStar = c.stars;
        MainModel::totalCrystal = c.crystals;
        EXPECT_EQ(MainScene::CheckNotiUpgrade(), c.badge)
            << c.owned << " owned, " << c.stars << " stars, " << c.crystals << " crystals";
    }
}

class HomeWidgetTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterEngineComponents();
    }
    // Reachability and the ready flag are global, so they are put back before the engine goes
    // down; otherwise a later test could start offline or in the middle of a scene change.
    void TearDown() override {
        Device::ResetForTests();
        MainModel::readyToCheckInternet = true;
        EngineFixture::TearDown();
    }
};

TEST_F(HomeWidgetTest, TheNoInternetPanelFreezesTheGameAndReleasesOnlyItsOwnPause) {
    GameObject* root = scene().CreateObject("internet");
    GameObject* panel = scene().CreateObject("panel", root);
    auto* internet = root->AddComponent<InternetUI>();
    internet->m_panel = panel;
    Step();
    RemoteConfig::showNoInternet = true;

    // Offline during a scene change: nothing until the change has ended.
    Device::SetInternetReachable(false);
    MainModel::readyToCheckInternet = false;
    // Check is called by hand after each change, with no frame stepped in between, so every
    // expectation reads the direct result of that one call.
    internet->Check();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(TimeScale::IsPaused());
    MainModel::readyToCheckInternet = true;
    internet->Check();
    EXPECT_TRUE(panel->activeSelf());
    // Asking for the reason, not just whether the game is paused, ties the freeze to this panel.
    EXPECT_TRUE(TimeScale::IsPausedFor({PauseReason::NoInternet}));

    // Back online while the pause panel holds the game: the panel goes, the game stays frozen.
    TimeScale::PauseToken pausePanel = TimeScale::Pause(PauseReason::PausePanel);
    Device::SetInternetReachable(true);
    internet->Check();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(TimeScale::IsPausedFor({PauseReason::NoInternet}));
    // Pauses are held per reason: the panel has let go of its own, and the pause panel's token
    // alone keeps the game frozen until it is released.
    EXPECT_TRUE(TimeScale::IsPaused());
    pausePanel.Release();
    EXPECT_FALSE(TimeScale::IsPaused());
}

TEST_F(HomeWidgetTest, FadingAtOnceClampsTheAlpha) {
    GameObject* root = scene().CreateObject("fade");
    auto* a = scene().CreateObject("a", root)->AddComponent<Image>();
    auto* b = scene().CreateObject("b", root)->AddComponent<Image>();
    GameObject* hidden = scene().CreateObject("hidden", root);
    auto* c = hidden->AddComponent<Image>();
    hidden->SetActive(false);
    auto* fader = root->AddComponent<FadeAllChildren>();
    // A duration of zero applies the alpha within the call, so it is read without stepping a
    // frame.
    fader->FadeUI(1.5f, 0);
    EXPECT_FLOAT_EQ(a->color.a, 1);
    fader->FadeUI(-2, 0);
    EXPECT_FLOAT_EQ(b->color.a, 0);
    // Neither fade reached this image: the second would have brought it to 0 along with the active
    // ones.
    EXPECT_FLOAT_EQ(c->color.a, 1) << "inactive pictures are left alone";
    // This fade starts from the 0 left by the previous call, so ending at 1 shows that a timed
    // fade really runs over the frames stepped below.
    fader->FadeUI(1, 0.5f);
    Step(40);
    EXPECT_NEAR(a->color.a, 1, 1e-4);
}
