/*
 * Exercises the player profile held in MainModel's static fields and the MainController calls that
 * change it, from spending and equipping to starting runs and skipping levels. Each test begins
 * with a profile loaded from a new in-memory store behind a counting wrapper, so it can tell one
 * saved profile from none. Advertising and tutorials are reached through hooks that the tests
 * replace with lambdas, and scene changes through events, which makes the order of a flow visible.
 * Steps within a test share the same statics, so later expectations build on earlier calls.
 */
#include "core/MainModel.h"

#include <gtest/gtest.h>

#include "core/CoreHooks.h"
#include "core/MainController.h"
#include "core/RemoteConfig.h"
#include "platform/storage/CountingKvStore.h"
#include "tests/core/CoreFixture.h"

using namespace platform;

class MainModelTest : public CoreFixture {
protected:
    std::shared_ptr<CountingKvStore> counting;
    void SetUp() override {
        CoreFixture::SetUp();
        // The wrapper has to be the current store before LoadConfig runs, so that the profile is
        // loaded from the new empty database and later writes are counted.
        counting = std::make_shared<CountingKvStore>(SqliteKvStore::OpenInMemory());
        Storage::SetCurrent(counting);
        MainModel::LoadConfig();
        // Anything stored during loading is dropped from the counts, so the tests see only their
        // own writes.
        counting->ResetCounts();
    }
};

TEST_F(MainModelTest, EveryChangeWritesTheWholeProfileInOneTransaction) {
    MainController::UpdateCoin(250);
    // Only the coins changed, yet the whole key list is expected, in this exact order. A key added
    // to the saved profile must also be added here at its place.
    const std::vector<std::string> order = {"current-skin",
                                            "current-weapon",
                                            "unlock-skins",
                                            "unlock-weapons",
                                            "equiqed-weapons",
                                            "available-skin-to-collect",
                                            "available-weapon-to-collect",
                                            "available-combo-ads-watched",
                                            "boss-collection",
                                            "new-boss-unlock",
                                            "unlock-upgrades",
                                            "user-heart",
                                            "user-crystal",
                                            "user-coin",
                                            "user-star",
                                            "introduced-button-keep-combo"};
    EXPECT_EQ(counting->WrittenKeys(), order);
    EXPECT_EQ(counting->Transactions(), 1);

    // A name already owned writes nothing.
    counting->ResetCounts();
    // Skin 5 belongs to a fresh profile, so of these three purchases only the first MAGNET is new
    // and accounts for the single transaction.
    MainModel::BuySkin("5");
    MainModel::BuyUpgrade("MAGNET");
    MainModel::BuyUpgrade("MAGNET");
    EXPECT_EQ(counting->Transactions(), 1);
    EXPECT_EQ(MainModel::unlockedUpgrades, (std::vector<std::string>{"MAGNET"}));

    // Zeroing the combo count is stored at once, with the offer's timer cleared.
    MainModel::SetAdsWatchedToCollectCombo(2);
    // The timer is planted directly in the store, so its absence afterwards shows that the reset
    // removed it.
    store().SetString("keep-skin-start-time", "1709251200");
    MainModel::ResetAdsWatchedToCollectCombo();
    // The fallback of -1 tells a stored zero from a missing key.
    EXPECT_EQ(store().GetInt("available-combo-ads-watched", -1), 0);
    EXPECT_FALSE(store().HasKey("keep-skin-start-time"));
}

TEST_F(MainModelTest, SpendsThePlayerCannotAffordAreRefused) {
    MainController::UpdateCoin(300);
    MainController::UpdateCrystal(5);
    int coinEvents = 0;
    // Subscribed after the opening 300 coins were granted, so that grant is not among the counted
    // events.
    auto sub = MainController::updateCoinEvent.Add([&](int) { ++coinEvents; });
    counting->ResetCounts();
    // The rows run in order on the same totals: 300 coins refuse -500, accept -300 down to exactly
    // 0, then refuse -1. INT32_MAX fills the empty purse, and the bonus of 10 after it is accepted
    // but stays at the maximum instead of wrapping.
    struct Case {
        bool (*spend)(int);
        int amount;
        int* total;
        bool accepted;
        int after;
    } cases[] = {
        {MainController::UpdateCoin, -500, &MainModel::totalCoin, false, 300},
        {MainController::UpdateCoin, -300, &MainModel::totalCoin, true, 0},
        {MainController::UpdateCoin, -1, &MainModel::totalCoin, false, 0},
        {MainController::UpdateHeart, -3, &MainModel::totalHeart, true, 0},
        {MainController::BonusHeart, -1, &MainModel::totalHeart, false, 0},
        {MainController::UpdateCrystal, -6, &MainModel::totalCrystal, false, 5},
        {MainModel::UpdateTotalStar, -1, &MainModel::totalStar, false, 0},
        {MainController::UpdateCoin, INT32_MAX, &MainModel::totalCoin, true, INT32_MAX},
        {MainController::BonusCoin, 10, &MainModel::totalCoin, true, INT32_MAX},
    };
    int accepted = 0;
    for (const Case& k : cases) {
        EXPECT_EQ(k.spend(k.amount), k.accepted) << k.amount;
        EXPECT_EQ(*k.total, k.after) << k.amount;
        accepted += k.accepted;
    }
    // Four rows are accepted: coins -300, hearts -3, coins INT32_MAX and the bonus of 10, so four
    // transactions are expected.
    EXPECT_EQ(counting->Transactions(), accepted) << "a refused spend writes nothing";
    // Three accepted rows concern coins but only two events are expected: the BonusCoin call on a
    // full purse is saved without raising this one.
    EXPECT_EQ(coinEvents, 2) << "and raises nothing";
    EXPECT_EQ(store().GetInt("user-coin"), INT32_MAX);
}

TEST_F(MainModelTest, RunRecordsTrialsAndTheFurthestEntry) {
    ConfigLoader& config = LoadShippedConfig();
    // A trial changes what CurrentSkin and CurrentWeapon return until the next InitGameInfo, after
    // which they give the profile's own 5 and w5 again.
    MainController::TryWeapon(WeaponName::Bow);
    MainModel::trySkin = "7";
    EXPECT_EQ(MainModel::CurrentSkin(), "7");
    EXPECT_EQ(MainModel::CurrentWeapon(), "w4");
    // The arguments are level, then world. Level 5 of world 1 becomes the furthest entry, and
    // entering level 2 of world 0 afterwards leaves it standing, because an earlier world does not
    // count as further.
    MainModel::InitGameInfo(5, 1, PlayMode::Normal);
    EXPECT_EQ(MainModel::CurrentSkin(), "5") << "a new run ends the trial";
    EXPECT_EQ(MainModel::CurrentWeapon(), "w5");
    EXPECT_TRUE(MainModel::levelResult->isReplay);
    MainModel::InitGameInfo(2, 0, PlayMode::Normal);
    EXPECT_EQ(MainModel::highestWorld, 1);
    EXPECT_EQ(MainModel::highestLevel, 5);
    MainModel::InitGameInfo(0, 0, PlayMode::Normal);
    EXPECT_FALSE(MainModel::levelResult->isReplay);

    // Interstitials wait until the frontier's running number passes the remote threshold.
    RemoteConfig::levelShowInterstitial = 1;
    // With the threshold at 1, map levels 0 and 1 are held back and 2 is the first to pass.
    for (int level : {0, 1, 2}) {
        config.SetMapLevel(level);
        EXPECT_EQ(MainModel::CanShowInterstitial(), level >= 2) << level;
    }
}

TEST_F(MainModelTest, EquipWeaponRecordsTheFirstEquipOnly) {
    LoadShippedConfig();
    std::vector<std::string> skins;
    auto sub = MainController::equipWeaponEvent.Add([&](const std::string& s) { skins.push_back(s); });
    int tutorials = 0;
    LevelHooks::activateInputTutorial = [&](InputTutorialType type, InputTutorialTarget target, bool on) {
        // Only switching on the Hold tutorial for the Fight target is counted; other tutorial
        // calls add nothing.
        tutorials += type == InputTutorialType::Hold && target == InputTutorialTarget::Fight && on;
    };
    // A fresh profile stores the sword under its display name, with a space.
    EXPECT_EQ(MainModel::equipedWeapons, (std::vector<std::string>{"Dante Sword"}));
    counting->ResetCounts();
    MainController::EquipWeapon(WeaponName::DanteSword);
    // The comparison uses "DanteSword" without the space, so this equip adds a second entry and a
    // write, though it starts no tutorial.
    EXPECT_EQ(MainModel::equipedWeapons, (std::vector<std::string>{"Dante Sword", "DanteSword"}))
        << "the stored display name never matches the weapon name";
    EXPECT_EQ(tutorials, 0);
    MainController::EquipWeapon(WeaponName::BattleAxe);
    // The repeat finds BattleAxe already recorded, so it neither writes nor starts the tutorial
    // again, but the equip event is still raised with w3.
    MainController::EquipWeapon(WeaponName::BattleAxe);
    EXPECT_EQ(tutorials, 1);
    EXPECT_EQ(counting->Transactions(), 2);
    EXPECT_EQ(skins, (std::vector<std::string>{"w5", "w3", "w3"}));
}

TEST_F(MainModelTest, PlayFlowsCoverTheScreenAndPaceThePlayInterstitial) {
    LoadShippedConfig();
    std::vector<std::string> shown;
    // Running the action at once plays the part of an ad that closes immediately, so the whole
    // flow finishes inside the PlayGame call.
    AdsHooks::showInterstitial = [&](const std::string& placement, AdsHooks::Action action) {
        shown.push_back(placement);
        action();
    };
    std::vector<SceneType> opened;
    auto sub = MainController::openSceneEvent.Add([&](SceneType t) { opened.push_back(t); });

    // Without a cover overlay the flow still reaches the level view.
    MainModel::disableIntersNextLevel = true;
    // The flag suppresses the interstitial for this one call and is cleared by it, so the next
    // PlayGame can show one again.
    MainController::PlayGame(0, 0, PlayMode::Normal);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(MainModel::disableIntersNextLevel);
    EXPECT_EQ(opened, (std::vector<SceneType>{SceneType::Game}));

    // With an overlay, the cover comes first and the interstitial plays over it.
    std::vector<std::string> order;
    auto cover = MainController::sceneTransitionEvent.Add([&](bool isOpen, MainController::Action a) {
        order.push_back(isOpen ? "uncover" : "cover");
        // The overlay must run the action it receives, as the flow continues from there once the
        // screen is covered.
        a();
    });
    AdsHooks::showInterstitial = [&](const std::string& placement, AdsHooks::Action action) {
        order.push_back(placement);
        action();
    };
    MainController::PlayGame(0, 3, PlayMode::Normal);
    EXPECT_EQ(order, (std::vector<std::string>{"cover", "PLAY"}));
    order.clear();
    RemoteConfig::showIntersNextLevel = false;
    MainController::PlayGame(0, 3, PlayMode::Normal);
    EXPECT_EQ(order, (std::vector<std::string>{"cover"}));
    EXPECT_EQ(opened.size(), 3u);

    // Skipping the last level of a world: only after the video's reward, to the next world's first level.
    ConfigLoader& c = *ConfigLoader::Instance();
    // Level 9 is the last of world 0. Placing the frontier there with 3 stars makes the skip cross
    // into world 1 and gives it a best result it could spoil.
    c.SetMapLevel(9);
    c.SavePoint(0, 9, 3);
    AdsHooks::Action reward;
    AdsHooks::showVideoReward = [&](const std::string& placement, AdsHooks::Action onReward) {
        EXPECT_EQ(placement, "WATCH_AD_SKIP_LEVEL");
        // The reward is kept instead of run, so the state can be checked between asking for the
        // video and earning the skip.
        reward = std::move(onReward);
    };
    MainController::SkipLevel();
    EXPECT_EQ(c.mapLevel(), 9) << "nothing before the reward";
    ASSERT_TRUE(reward);
    reward();
    EXPECT_EQ(c.worldLevel(), 1);
    EXPECT_EQ(c.mapLevel(), 0);
    EXPECT_EQ(c.LoadPoints(0)[9], 3) << "the skip never lowers the best stars";
    EXPECT_EQ(MainModel::gameInfo->world, 1);
    EXPECT_EQ(MainModel::gameInfo->level, 0);
    EXPECT_EQ(opened.size(), 4u);

    // After a boss fight the skip still buys the Normal frontier, not another boss fight.
    MainModel::InitGameInfo(2, 0, PlayMode::Boss);
    // Cleared so that the next assertion proves this skip asked for a video of its own.
    reward = nullptr;
    MainController::SkipLevel();
    ASSERT_TRUE(reward);
    reward();
    EXPECT_EQ(c.worldLevel(), 1);
    EXPECT_EQ(c.mapLevel(), 1) << "the Normal frontier moved on";
    EXPECT_EQ(MainModel::gameInfo->playMode, PlayMode::Normal);
    EXPECT_EQ(MainModel::gameInfo->level, 1);
    EXPECT_EQ(opened.size(), 5u);

    // No advertising service: no video, the notice instead, and no skip.
    AdsHooks::showVideoReward = nullptr;
    std::string notice;
    auto n = MainController::noticeEvent.Add([&](const std::string& m) { notice = m; });
    MainController::SkipLevel();
    EXPECT_EQ(notice, "No Video ads are available at the moment");
    EXPECT_EQ(c.mapLevel(), 1);
}
