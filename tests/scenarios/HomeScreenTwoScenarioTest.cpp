// The home screen's popups through the game's own start-up on the shipped content, on a fake calendar
// clock: the daily calendar, the heart shop over the watch-ads overlay, level select, the boss collection
// and the skin and weapon selection. Each popup is also drawn once into ui-screenshots/ in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "GameRegistration.h"
#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "core/RemoteConfig.h"
#include "level/GameController.h"
#include "meta/HeartItemUI.h"
#include "meta/MainScene.h"
#include "meta/MetaRegistration.h"
#include "meta/PopupBossCollection.h"
#include "meta/PopupCollectSkillEffect.h"
#include "meta/PopupDailyReward.h"
#include "meta/PopupLevelSelect.h"
#include "meta/PopupManager.h"
#include "meta/PopupShopHeart.h"
#include "meta/PopupSkinComboSelection.h"
#include "meta/PopupSpin.h"
#include "meta/PopupUi.h"
#include "meta/PopupUnlockSkin.h"
#include "meta/PopupUpgrade.h"
#include "meta/UpgradeItem.h"
#include "meta/developer/DeveloperTools.h"
#include "meta/developer/PopupCheat.h"
#include "platform/app/EngineRegistration.h"
#include "platform/app/Runner.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/device/Device.h"
#include "platform/device/WallClock.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/util/ContentPaths.h"
#include "services/AdsManager.h"
#include "support/HomeFixture.h"
#include "support/UiFixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
// 2026-03-10 20:00 local time (the fake zone is UTC).
constexpr double EVENING = 1773172800;
// In seconds, the unit of the fake clock. The last-day test adds DAY and 30 * DAY to EVENING to
// look at the calendar one day and thirty days later.
constexpr double DAY = 86400;
} // namespace

// Starts a test on the home view at EVENING, with answers from the fake video service that need no
// waiting. The helpers split the work: Open brings a popup up, Press and Shown address its parts
// by path, WaitVideo lets a requested video finish, and Shot keeps a picture. Derived fixtures
// change one start condition in their constructor.
class HomeScreenTwoScenarioTest : public HomeFixture {
protected:
    // Start conditions are set in constructors because gtest runs SetUp only once the whole object
    // is built. A derived fixture's value is therefore in place too before HomeFixture::SetUp
    // runs.
    HomeScreenTwoScenarioTest() { adLatency = 0; }
    void SetUp() override {
        // The clock is faked before the base set-up, so that whatever start-up reads from the
        // calendar already sees 10 March. WaitForHome comes last, and test bodies can rely on a
        // finished home view.
        WallClock::SetFake(EVENING);
        HomeFixture::SetUp();
        WaitForHome();
    }
    void RegisterExtras() override { RegisterDeveloperTools(); } // the tests build holds the developer panel
    void TearDown() override {
        // This pointer is static and would outlive the test, so it is reset by hand. The fake
        // clock goes last, which keeps the base tear-down on the same time as the test.
        PopupManager::developerPanel = nullptr;
        HomeFixture::TearDown();
        WallClock::ClearFake();
    }

    static PopupManager& Hub() { return *PopupManager::Instance(); }
    // Gives the hub three frames to build the popup. The result is null when no popup of this type
    // is up, so callers assert on it before use. The opening animation may still be running; tests
    // that take a picture step about 20 frames more first.
    GameObject* Open(PopupType type) {
        MainController::OpenPopup(type, false);
        Step(3);
        return Hub().Popup(type);
    }
    // Calls the button's press directly instead of queueing a tap at a screen position. A failed
    // ASSERT leaves this helper and not the calling test, so the checks after a failed Press still
    // run and may fail in its wake.
    static void Press(GameObject* root, const char* path) {
        Button* b = PopupUi::ButtonAt(root, path);
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->IsInteractable()) << path << " " << b->interactable << " " << b->enabled();
        b->Press();
    }
    // Looks at the whole chain of parents, so an active object under a hidden panel is not shown.
    // A null root or an unknown path also gives false, so EXPECT_FALSE does not tell a hidden
    // object from an absent one.
    static bool Shown(GameObject* root, const char* path) {
        GameObject* g = root ? root->Find(path) : nullptr;
        return g && g->activeInHierarchy();
    }
    // Until the rewarded video (or its refusal) has answered.
    static void WaitVideo() {
        // Bounded at 600 frames, ten seconds of game time, so that a request that gets no answer
        // fails the test's next check instead of hanging it. Without an ads service the loop ends
        // at once.
        for (int i = 0; i < 600 && AdsManager::api() && AdsManager::api()->HasStoredAction(); ++i)
            Step();
        Step(2);
    }
    // Draws the screen once at 1280x720 and saves it; the popup must paint a good part of it.
    static void Shot(const std::string& name) {
        // The screen size is set to the size of the offscreen target before anything is drawn, so
        // that the layout and the picture agree.
        Device::SetScreenSize(1280, 720);
        auto renderer = SdlRenderer::CreateOffscreen({1280, 720});
        ASSERT_NE(renderer, nullptr);
        const std::string path = "ui-screenshots/home-" + name + ".png";
        // The first pass is drawn but not kept; the second is saved. Both tick the game by 1/60 s,
        // so a Shot also moves the test on by two frames, which matters next to waits counted in
        // frames.
        for (int frame = 0; frame < 2; ++frame) {
            renderer->BeginFrame(RenderSystem::Install().clearColor);
            Engine::Tick(1.f / 60, renderer.get());
            if (frame == 1) {
                ASSERT_TRUE(renderer->SaveScreenshot(path));
            }
            renderer->EndFrame();
        }
        // The file is read back, so that a picture that was written but cannot be decoded fails
        // here as well.
        PngPixels png(path);
        ASSERT_TRUE(png.Loaded()) << path;
    }
};

// Clears calendarOver before SetUp runs, so that the profile has a day to claim and the popup is
// already up when the test body begins.
class HomeFreshCalendarTest : public HomeScreenTwoScenarioTest {
protected:
    HomeFreshCalendarTest() { calendarOver = false; }
};

TEST_F(HomeFreshCalendarTest, TheFirstDayIsClaimedOnceAndDoubledOnceThenTheNextDayComesAfterMidnight) {
    // A fresh profile meets the calendar by itself, day 1 claimable and the rest locked.
    GameObject* popup = Hub().Popup(PopupType::DailyReward);
    // The popup is looked up here, not opened: the Open helper would hide whether the home view
    // had brought it up by itself.
    ASSERT_NE(popup, nullptr) << "the home view opens the daily reward on a fresh profile";
    Step(20);
    Shot("daily-reward");
    EXPECT_TRUE(Shown(popup, "panel/button-claim"));
    EXPECT_FALSE(Shown(popup, "panel/days/day-0/lock"));
    EXPECT_FALSE(Shown(popup, "panel/days/day-0/check"));
    EXPECT_TRUE(Shown(popup, "panel/days/day-6/lock"));

    const int coins = MainModel::totalCoin;
    Press(popup, "panel/button-claim");
    EXPECT_EQ(MainModel::totalCoin, coins + 1000) << "credited at the claim";
    // The stored count is the zero-based index of the last claimed day: 0 once day 1 is taken, and
    // -1 for none so far. The last-day test uses the same numbering when it stores 5 to make day 7
    // the next one.
    EXPECT_EQ(Storage::Current().GetInt(PopupDailyReward::KEY_COUNT, -1), 0);
    // The date of the claim is kept as month/day/year text. It is what later decides whether a new
    // day has begun.
    EXPECT_EQ(Storage::Current().GetString(PopupDailyReward::KEY_TIME), "03/10/2026");
    EXPECT_FALSE(PopupDailyReward::hasDailyReward());
    RegisterMetaState(); // what the runner's --state-out writes
    // The summary uses the stored zero-based numbering, so lastDay is 0 here although the player
    // has claimed day 1. RegisterMetaState has to come first, since it adds this part to the
    // summary.
    const nlohmann::json daily = Runner::StateSummary()["home"]["dailyReward"];
    EXPECT_EQ(daily, (nlohmann::json{{"claimable", false}, {"lastDay", 0}})) << "the state summary tells it";
    EXPECT_TRUE(Shown(popup, "panel/button-claim-x2"));
    EXPECT_FALSE(Shown(popup, "panel/button-nothanks"));
    // 125 frames are 2.08 s, just past the two-second delay. The check before the wait shows the
    // button hidden and the one after it shows the button there, so both sides of the delay are
    // covered.
    Step(125);
    EXPECT_TRUE(Shown(popup, "panel/button-nothanks")) << "two seconds after the claim";

    Press(popup, "panel/button-claim-x2");
    WaitVideo();
    EXPECT_EQ(MainModel::totalCoin, coins + 2000) << "the video pays the day once more";
    // Raised by hand, past the button and the video. The refusal must therefore come from the
    // popup's own record that the day was doubled, not from a button that has gone.
    MainController::ClaimX2DailyReward(); // a second doubling event pays nothing
    EXPECT_EQ(MainModel::totalCoin, coins + 2000);
    Step(40);
    EXPECT_EQ(Hub().Popup(PopupType::DailyReward), nullptr) << "the doubling closes the popup";

    // The same evening: day 1 is checked and nothing is claimable.
    popup = Open(PopupType::DailyReward);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup, "panel/days/day-0/check"));
    EXPECT_FALSE(Shown(popup, "panel/button-claim"));
    MainController::ClosePopup(PopupType::DailyReward, false);
    Step(2);

    // Five hours later it is past midnight: day 2 pays its hearts with its own button, without a doubling.
    WallClock::Advance(5 * 3600);
    // 20:00 plus five hours is 01:00 on 11 March. The rule compares calendar dates, so a new day
    // is offered although far less than 24 hours have passed since the claim.
    ASSERT_TRUE(PopupDailyReward::hasDailyReward());
    popup = Open(PopupType::DailyReward);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup, "panel/button-claim-skin"));
    // Read after the popup is open and right before the press, so the difference of 2 is the claim
    // alone.
    const int hearts = MainModel::totalHeart;
    Press(popup, "panel/button-claim-skin");
    EXPECT_EQ(MainModel::totalHeart, hearts + 2);
    // This day has no doubling to wait for, which is why 40 frames are enough for the popup to be
    // gone, while day 1 stayed open for its offer.
    EXPECT_FALSE(Shown(popup, "panel/button-claim-x2"));
    Step(40);
    EXPECT_EQ(Hub().Popup(PopupType::DailyReward), nullptr) << "closed at once";
}

TEST_F(HomeScreenTwoScenarioTest, TheLastDayCreditsCoinsAndHeartsAtTheClaimAndEndsTheCalendar) {
    KvStore& store = Storage::Current();
    // Index 5 is the sixth day, so the next claim is index 6, the seventh and last one.
    store.SetInt(PopupDailyReward::KEY_COUNT, 5);
    store.SetString(PopupDailyReward::KEY_TIME, "03/09/2026");
    // A corrupt date counts as today (nothing to claim) and is erased, so the next query offers the day.
    store.SetString(PopupDailyReward::KEY_TIME, "not a date");
    EXPECT_FALSE(PopupDailyReward::hasDailyReward());
    EXPECT_TRUE(PopupDailyReward::hasDailyReward());

    GameObject* popup = Open(PopupType::DailyReward);
    ASSERT_NE(popup, nullptr);
    const int coins = MainModel::totalCoin, hearts = MainModel::totalHeart;
    Press(popup, "panel/button-claim");
    EXPECT_EQ(MainModel::totalCoin, coins + 10000);
    EXPECT_EQ(MainModel::totalHeart, hearts + 10) << "the hearts are credited with the coins";
    // Two seconds more let the hearts' banner play. The total must stay at +10 and not reach +20,
    // since the claim has already paid the hearts.
    Step(120);
    EXPECT_EQ(MainModel::totalHeart, hearts + 10) << "the late banner credits nothing more";
    // Both times are counted from EVENING, not from each other: one day later and thirty days
    // later. A date that has changed since the claim would offer a day in a running calendar, so a
    // false answer shows that the end is remembered.
    for (double later : {DAY, 30 * DAY}) {
        WallClock::SetFake(EVENING + later);
        EXPECT_FALSE(PopupDailyReward::hasDailyReward()) << "the calendar is over for good";
    }
}

// With adFill at 0 a requested video is refused instead of shown, so the handlers take their
// failure path.
class HomeWithoutVideosTest : public HomeScreenTwoScenarioTest {
protected:
    HomeWithoutVideosTest() { adFill = 0; }
};

TEST_F(HomeWithoutVideosTest, AnUnfilledVideoPaysNothingAndLeavesTheOfferInPlace) {
    // With -1 stored no day counts as claimed, so the popup opens with day 1 on offer whatever the
    // fixture stored before.
    Storage::Current().SetInt(PopupDailyReward::KEY_COUNT, -1);
    GameObject* popup = Open(PopupType::DailyReward);
    ASSERT_NE(popup, nullptr);
    Press(popup, "panel/button-claim");
    // Read after the claim, whose coins are thus left out. Equality below then means that the
    // refused video itself paid nothing.
    const int coins = MainModel::totalCoin;
    Press(popup, "panel/button-claim-x2");
    WaitVideo();
    EXPECT_EQ(MainModel::totalCoin, coins);
    EXPECT_TRUE(Shown(popup, "panel/button-claim-x2"));
    MainController::ClosePopup(PopupType::DailyReward, false);
    Step(2);

    GameObject* shop = Open(PopupType::HeartStore);
    ASSERT_NE(shop, nullptr);
    const int hearts = MainModel::totalHeart;
    Press(shop, "panel/items/item-1/button-get");
    WaitVideo();
    EXPECT_EQ(MainModel::totalHeart, hearts);
    // A refusal must not count as a watched video either; otherwise repeated refusals would add up
    // to a purchase.
    EXPECT_EQ(PlayerPrefController::GetAdsWatchedHeartItem(1), 0);
    EXPECT_TRUE(Shown(shop, "panel/items/item-1/button-get"));
}

TEST_F(HomeScreenTwoScenarioTest,
       TheHeartShopSendsAShortPurseToTheVideoOverlayAndSellsEachOfferOncePerVisit) {
    // UpdateCoin takes a difference, so subtracting the present total sets the purse to exactly
    // 499 whatever the profile started with. The first offer costs 500, which makes this the
    // largest purse that is too small.
    ASSERT_TRUE(MainController::UpdateCoin(499 - MainModel::totalCoin));
    GameObject* shop = Open(PopupType::HeartStore);
    ASSERT_NE(shop, nullptr);
    Step(20);
    Shot("heart-shop");
    const int hearts = MainModel::totalHeart;

    // One coin short: the overlay opens over the shop and nothing is paid.
    Press(shop, "panel/items/item-0/button-get");
    Step(3);
    GameObject* overlay = Hub().Popup(PopupType::WatchAds);
    ASSERT_NE(overlay, nullptr);
    // Comparing with the old pointer shows that the same shop is still open under the overlay, not
    // that a new one was built. The test keeps using this pointer once the overlay is gone.
    EXPECT_EQ(Hub().Popup(PopupType::HeartStore), shop);
    EXPECT_EQ(MainModel::totalCoin, 499);
    EXPECT_EQ(MainModel::totalHeart, hearts);
    Step(20);
    Shot("watch-ads");
    Press(overlay, "panel/button-watch");
    WaitVideo();
    Step(30);
    // 499 plus the overlay's 500 makes 999. The purchase that follows takes 500 and leaves 499
    // again, so a shop that bought by itself after the video would show up here as 499.
    EXPECT_EQ(MainModel::totalCoin, 999);
    EXPECT_EQ(Hub().Popup(PopupType::WatchAds), nullptr);
    ASSERT_EQ(Hub().Popup(PopupType::HeartStore), shop) << "the shop stays open underneath";
    EXPECT_TRUE(Shown(shop, "panel/items/item-0/button-get")) << "the offer is still on sale";

    Press(shop, "panel/items/item-0/button-get");
    EXPECT_EQ(MainModel::totalCoin, 499);
    EXPECT_EQ(MainModel::totalHeart, hearts + 1);
    EXPECT_TRUE(Shown(shop, "panel/items/item-0/sold-out"));
    // Press demands a button that can be pressed, so the sold-out entry still takes the tap and
    // its handler has to refuse it. Coins staying at 499 would also fit a purse that is too small;
    // the sold-out mark above tells the two apart.
    Press(shop, "panel/items/item-0/button-get");
    EXPECT_EQ(MainModel::totalCoin, 499) << "sold out";

    // Three videos: the hearts come once, at the third.
    for (int video = 1; video <= 3; ++video) {
        // The heart bought for coins accounts for the 1 in the expected sum. Videos one and two
        // leave the total at +1 and the third brings it to +6.
        Press(shop, "panel/items/item-2/button-get");
        WaitVideo();
        EXPECT_EQ(PlayerPrefController::GetAdsWatchedHeartItem(2), video);
        EXPECT_EQ(MainModel::totalHeart, hearts + 1 + (video == 3 ? 5 : 0)) << "video " << video;
    }
    EXPECT_TRUE(Shown(shop, "panel/items/item-2/sold-out"));
    // More than three seconds of extra frames let any reward animation run out, so hearts paid a
    // second time by its end would be seen.
    Step(200);
    EXPECT_EQ(MainModel::totalHeart, hearts + 6);

    // A new visit renews every offer.
    MainController::ClosePopup(PopupType::HeartStore, false);
    Step(2);
    shop = Open(PopupType::HeartStore);
    ASSERT_NE(shop, nullptr);
    auto* store = shop->GetComponent<PopupShopHeart>();
    ASSERT_NE(store, nullptr);
    // Both kinds of progress have to start over: the sold-out mark of the two bought offers and
    // the watched count, which stood at 3 for item 2.
    for (HeartItemUI* item : store->Items()) {
        EXPECT_FALSE(item->soldOut()) << item->index();
        EXPECT_EQ(item->Videos().watched(), 0) << item->index();
    }
}

TEST_F(HomeScreenTwoScenarioTest, LevelSelectOpensOnTheFrontiersPageAndStartsTheFirstReachedLevelTapped) {
    const ConfigLoader* config = ConfigLoader::Instance();
    ASSERT_NE(config, nullptr);
    // The second world's fourth level: running number 13.
    MainModel::highestWorld = 1;
    MainModel::highestLevel = 3;
    // The level comes first and the world second. Running numbers start at 0 and the first world
    // has ten levels, so level index 3 of world index 1 is 10 + 3 = 13.
    const int frontier = config->GetFakeLevelIndex(3, 1);
    ASSERT_EQ(frontier, 13);
    // The list holds two real stars between a -1 and empty entries. The latter must not be
    // counted, so StarsOf has to give 2 and not the number of commas plus one.
    PlayerPrefController::SetCollectedStars(PlayerPrefController::LevelName(2, 1), "star-a,-1,star-b,,");

    GameObject* popup = Open(PopupType::LevelSelection);
    ASSERT_NE(popup, nullptr);
    auto* select = popup->GetComponent<PopupLevelSelect>();
    ASSERT_NE(select, nullptr);
    Step(20);
    Shot("level-select");
    // Ten levels go on a page and pages count from 0, so number 13 lies on page 1. The pages built
    // are that one and its neighbours 0 and 2.
    EXPECT_EQ(select->page(), 1);
    EXPECT_EQ(select->BuiltPages(), (std::vector<int>{0, 1, 2}));
    int levels = 0;
    for (const WorldLevelConfig& w : config->worlds())
        levels += int(w.levels.size());
    // Division rounded up: 20 levels need (20 + 9) / 10 = 2 pages, and 21 need 3.
    EXPECT_EQ(select->pageLimit(), (levels + 9) / 10) << "the configured worlds fill the pages, no more";
    // Numbers 20 to 29 are page 2. Where the configuration ends within the page, the entries past
    // the last level must be absent or hidden, and the expression accepts either.
    for (int n = 20; n < 30; ++n)
        EXPECT_EQ(select->Item(n) != nullptr && select->Item(n)->activeSelf(), n < levels) << n;
    ASSERT_NE(select->Item(13), nullptr);
    EXPECT_TRUE(Shown(select->Item(13), "current-level")) << "the frontier carries the mark";
    EXPECT_EQ(PopupLevelSelect::StarsOf({1, 2}), 2);
    EXPECT_TRUE(Shown(select->Item(9), "icon-boss")) << "the first world's boss level";

    // Beyond the frontier or the configuration: ignored. Then the first reached level tapped wins.
    select->PlayOnclick(14);
    select->PlayOnclick(levels + 5);
    // The popup closes when a level is accepted, so a popup that is not closing shows that both
    // numbers were turned down: 14 is one past the frontier, the other lies past the last
    // configured level.
    EXPECT_FALSE(Hub().IsClosing(PopupType::LevelSelection));
    PopupUi::ButtonAt(select->Item(12), "")->Press();
    // Level 5 has been reached as well, but it is tapped second. The result below is world 1,
    // level 2, which is number 12, so the later tap did not replace the first.
    select->PlayOnclick(5);
    ASSERT_TRUE(MainModel::gameInfo);
    EXPECT_EQ(MainModel::gameInfo->world, 1);
    EXPECT_EQ(MainModel::gameInfo->level, 2);
    EXPECT_EQ(MainModel::gameInfo->playMode, PlayMode::Normal);
}

TEST_F(HomeScreenTwoScenarioTest, BossCardsUnlockPastTheirLevelAndStartTheirFightInBossMode) {
    ConfigLoader* config = ConfigLoader::Instance();
    ASSERT_NE(config, nullptr);
    const std::vector<BossConfig>& bosses = config->config.bossLevels;
    // Two bosses are needed because the second card is the example of one that is still locked
    // while the first is open.
    ASSERT_GE(bosses.size(), 2u);
    // The frontier stands on the first boss's unlock level: that boss is still locked.
    auto frontierAt = [config](int running) {
        // Turns a running number into its world and level and moves the frontier there. The final
        // check maps the pair back to a number, so a wrong conversion fails here and not as a
        // puzzling card state later.
        std::optional<MapInfo> at = PopupLevelSelect::LevelOfRunning(running);
        ASSERT_TRUE(at);
        config->SetWorldLevel(at->world);
        config->SetMapLevel(at->level);
        ASSERT_EQ(config->fakeMapLevel(), running);
    };
    // The comparison is strict: a frontier equal to the unlock level leaves the card locked, and
    // one level more, as set further down, opens it. The two openings test both sides of that
    // edge.
    frontierAt(bosses[0].unlockLevel);

    GameObject* popup = Open(PopupType::BossCollection);
    ASSERT_NE(popup, nullptr);
    auto* collection = popup->GetComponent<PopupBossCollection>();
    // The wait grows with the number of bosses so that a longer list has its cards built too; the
    // fixed 20 frames let the opening animation finish before the picture.
    Step(int(bosses.size()) + 20);
    Shot("boss-collection");
    std::vector<GameObject*> cards = collection->Cards();
    ASSERT_EQ(cards.size(), bosses.size()) << "one card per offered boss";
    EXPECT_EQ(cards[0]->name(), bosses[0].bossName);
    EXPECT_TRUE(Shown(cards[0], "icon-lock"));
    EXPECT_EQ(PopupUi::TextAt(cards[0], "unlock-text")->text,
              "unlock at level " + std::to_string(bosses[0].unlockLevel));
    MainController::ClosePopup(PopupType::BossCollection, false);
    Step(2);

    frontierAt(bosses[0].unlockLevel + 1);
    popup = Open(PopupType::BossCollection);
    ASSERT_NE(popup, nullptr);
    // The component and the cards of the first opening went with that popup, so both are fetched
    // again from the new one.
    collection = popup->GetComponent<PopupBossCollection>();
    Step(int(bosses.size()) + 2);
    cards = collection->Cards();
    ASSERT_FALSE(cards.empty());
    EXPECT_FALSE(Shown(cards[0], "icon-lock"));
    EXPECT_EQ(PopupUi::TextAt(cards[0], "info-text")->text,
              "Reward: " + std::to_string(bosses[0].bossReward));
    // This relies on the configured order: the second boss's unlock level must not be lower than
    // the first one's plus 1, where the frontier now stands.
    EXPECT_FALSE(Shown(cards[1], "button-play")) << "the next boss is still locked";

    collection->ItemOnclick("NoSuchBoss");
    EXPECT_FALSE(Hub().IsClosing(PopupType::BossCollection)) << "a boss not configured is ignored";
    Press(cards[0], "button-play");
    Step(120);
    ASSERT_TRUE(MainModel::gameInfo);
    EXPECT_EQ(MainModel::gameInfo->playMode, PlayMode::Boss);
    EXPECT_EQ(MainModel::gameInfo->level, 0);
}

TEST_F(HomeScreenTwoScenarioTest, SelectionPreviewsAnyOwnedPairAndMakesCurrentOnlyWhatIsSelected) {
    const ConfigLoader* config = ConfigLoader::Instance();
    ASSERT_NE(config, nullptr);
    ASSERT_GE(config->config.m_skins.size(), 2u);
    ASSERT_GE(config->config.m_weapons.size(), 2u);
    // Copied before anything is bought or selected; the checks further down compare with these
    // names to show that a preview leaves the current pair alone.
    const std::string firstSkin = MainModel::currentSkin, firstWeapon = MainModel::currentWeapon;
    const std::string skin = config->config.m_skins[1].skin;
    const std::string weapon = config->config.m_weapons[1].weaponSkinName;
    MainModel::BuySkin(skin);
    MainModel::BuyWeapon(weapon);
    MainModel::unlockedSkins.push_back("no-such-skin"); // a stale profile entry

    GameObject* popup = Open(PopupType::SkinSelection);
    ASSERT_NE(popup, nullptr);
    auto* selection = popup->GetComponent<PopupSkinComboSelection>();
    ASSERT_NE(selection, nullptr);
    Step(20);
    Shot("skin-selection");
    std::vector<GameObject*> skins = selection->SkinEntries();
    // The stale name sits in the profile's list but matches no configured skin, so the popup shows
    // one entry fewer than the list holds.
    ASSERT_EQ(skins.size(), MainModel::unlockedSkins.size() - 1) << "the stale entry is left out";
    // Entries are objects named after their skin or weapon. An unknown name gives null, so the
    // results are checked before use.
    auto entry = [](const std::vector<GameObject*>& list, const std::string& name) -> GameObject* {
        for (GameObject* e : list)
            if (e->name() == name)
                return e;
        return nullptr;
    };
    GameObject* current = entry(skins, firstSkin);
    GameObject* other = entry(skins, skin);
    ASSERT_TRUE(current && other);
    // The tick marks the current skin and the outline the previewed one. They start on the same
    // entry and part as soon as another one is tapped.
    EXPECT_TRUE(Shown(current, "tick") && Shown(current, "outline"));
    EXPECT_FALSE(Shown(other, "tick") || Shown(other, "outline"));

    // Previewing moves the outline only.
    PopupUi::ButtonAt(other, "")->Press();
    EXPECT_EQ(selection->previewSkin(), skin);
    EXPECT_TRUE(Shown(current, "tick"));
    EXPECT_FALSE(Shown(current, "outline"));
    EXPECT_TRUE(Shown(other, "outline"));
    EXPECT_EQ(MainModel::currentSkin, firstSkin);
    GameObject* otherWeapon = entry(selection->WeaponEntries(), weapon);
    ASSERT_NE(otherWeapon, nullptr);
    PopupUi::ButtonAt(otherWeapon, "")->Press();
    EXPECT_EQ(MainModel::currentWeapon, firstWeapon);

    // Selecting makes the previewed pair current and stores it.
    Press(popup, "panel/button-select-skin");
    Press(popup, "panel/button-select-weapon");
    EXPECT_EQ(MainModel::currentSkin, skin);
    EXPECT_EQ(MainModel::currentWeapon, weapon);
    EXPECT_TRUE(Shown(other, "tick"));
    EXPECT_FALSE(Shown(current, "tick"));
    // The values in memory are emptied first. What LoadUserInfo puts back can then only have come
    // from storage.
    MainModel::currentSkin.clear();
    MainModel::currentWeapon.clear();
    MainModel::LoadUserInfo();
    EXPECT_EQ(MainModel::currentSkin, skin) << "kept in the profile";
    EXPECT_EQ(MainModel::currentWeapon, weapon);
}

TEST_F(HomeScreenTwoScenarioTest, UpgradesSellInOrderForStarsOrVideosAndFreezeTheGameWhileShown) {
    ASSERT_TRUE(MainModel::unlockedUpgrades.empty());
    // The argument is a difference, so this sets the stars to exactly 4: enough for the first
    // upgrade at 3, with 1 left over, which is too few for the second.
    MainModel::UpdateTotalStar(4 - MainModel::totalStar);
    GameObject* popup = Open(PopupType::Upgrade);
    ASSERT_NE(popup, nullptr);
    auto* upgrades = popup->GetComponent<PopupUpgrade>();
    ASSERT_NE(upgrades, nullptr);
    // Game time stands at 0 while the popup is up, so the frames stepped below still run but do
    // not advance the game. Closing the popup has to restore both this and the paused flag, as
    // checked at the end.
    EXPECT_EQ(Time::timeScale(), 0) << "game time stands still";
    EXPECT_TRUE(MainModel::paused);
    Step(20);
    Shot("upgrade");
    std::vector<UpgradeItem*> items = upgrades->Items();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(upgrades->currentItem(), 0);
    EXPECT_EQ(PopupUi::TextAt(popup, "panel/buy-star/text")->text, "3");
    EXPECT_EQ(PopupUi::TextAt(popup, "panel/buy-ad/text")->text, "0/3");

    // Out of order: the notice, nothing bought.
    items[1]->SelectOnClick();
    // The second skill is asked for while the first is not owned. The stars would not tell which
    // check refused it, so the notice is tested too.
    upgrades->BuyOnClick(PopupUpgrade::STARS);
    EXPECT_TRUE(Shown(popup, "panel/unavailable"));
    EXPECT_TRUE(MainModel::unlockedUpgrades.empty());

    // In order, for stars.
    items[0]->SelectOnClick();
    upgrades->BuyOnClick(PopupUpgrade::STARS);
    EXPECT_EQ(MainModel::unlockedUpgrades, std::vector<std::string>{"MAGNET"});
    EXPECT_EQ(MainModel::totalStar, 1);
    EXPECT_EQ(upgrades->currentItem(), 1) << "the next skill is selected";
    upgrades->BuyOnClick(PopupUpgrade::STARS);
    EXPECT_EQ(MainModel::unlockedUpgrades.size(), 1u) << "too few stars buy nothing";

    // Three videos buy the second; the count stays stored after the unlock.
    for (int video = 0; video < 3; ++video) {
        // No item is selected here: the purchase before it moved the selection on to index 1, and
        // the videos count for that skill. The third one unlocks it.
        upgrades->BuyOnClick(PopupUpgrade::VIDEOS);
        WaitVideo();
    }
    EXPECT_EQ(MainModel::unlockedUpgrades, (std::vector<std::string>{"MAGNET", "MAGNET_X2"}));
    EXPECT_EQ(PlayerPrefController::GetAdsWatchedUnlockUpgrade(1), 3);

    // The coin bonus of an owned skill pays once.
    items[1]->SelectOnClick();
    ASSERT_TRUE(Shown(popup, "panel/button-ad-coin"));
    const int coins = MainModel::totalCoin;
    upgrades->WatchAdsCoinOnclick();
    WaitVideo();
    EXPECT_EQ(MainModel::totalCoin, coins + upgrades->BonusCoins(1));
    EXPECT_FALSE(Shown(popup, "panel/button-ad-coin"));
    // The handler is called directly because its button is hidden by now and Press would fail on
    // it. The bonus must be refused by the record that it was paid, not merely by the missing
    // button.
    upgrades->WatchAdsCoinOnclick();
    WaitVideo();
    EXPECT_EQ(MainModel::totalCoin, coins + upgrades->BonusCoins(1));

    MainController::ClosePopup(PopupType::Upgrade, false);
    Step(3);
    EXPECT_FALSE(MainModel::paused);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(HomeScreenTwoScenarioTest, UpgradePricesFallBackEntryByEntryAndTheNextUpgradeIsTheFirstNotOwned) {
    // These lists are static and shared by all tests in the process. The copies are taken when the
    // object is built, before the lists change, and the destructor puts them back even when an
    // ASSERT leaves the test early.
    struct Restore {
        std::vector<std::string> stars = RemoteConfig::priceSkillStar,
                                 crystals = RemoteConfig::priceSkillCrystal, ads = RemoteConfig::priceSkillAd;
        ~Restore() {
            RemoteConfig::priceSkillStar = stars;
            RemoteConfig::priceSkillCrystal = crystals;
            RemoteConfig::priceSkillAd = ads;
        }
    } restore;
    RemoteConfig::priceSkillStar = {"5", "abc", "7"};
    RemoteConfig::priceSkillCrystal = {"1", "2"};
    RemoteConfig::priceSkillAd = {"4"};
    // Owned out of order (an older profile): the first gap is next.
    MainModel::unlockedUpgrades = {"MAGNET", "STARS"};
    GameObject* popup = Open(PopupType::Upgrade);
    ASSERT_NE(popup, nullptr);
    auto* upgrades = popup->GetComponent<PopupUpgrade>();
    std::vector<UpgradeItem*> items = upgrades->Items();
    ASSERT_GE(items.size(), 4u);
    // Index 0 has a usable entry in all three lists. At index 1 the stars read "abc" and the ads
    // list has ended, so both come from the item, while the crystals are 2. At index 2 only the
    // stars are listed, and index 3 lies past the end of all the lists.
    struct Case {
        int index, stars, crystals, ads;
    } cases[] = {
        {0, 5, 1, 4},
        {1, items[1]->m_price, 2, items[1]->m_ads},
        {2, 7, items[2]->m_crystals, items[2]->m_ads},
        {3, items[3]->m_price, items[3]->m_crystals, items[3]->m_ads},
    };
    for (const Case& c : cases) {
        const UpgradeItem::Prices p = items[size_t(c.index)]->PricesAt(c.index);
        EXPECT_EQ(p.stars, c.stars) << c.index;
        EXPECT_EQ(p.crystals, c.crystals) << c.index;
        EXPECT_EQ(p.ads, c.ads) << c.index;
    }
    // Two upgrades are owned, but a count would point at index 2. The search has to stop at the
    // gap at index 1, and the popup opens with that one selected.
    EXPECT_EQ(upgrades->NextIndex(), 1);
    EXPECT_EQ(upgrades->currentItem(), 1);
}

TEST_F(HomeScreenTwoScenarioTest, TheDeveloperPanelChecksItsInputsAndRefusesAWorldPastTheConfiguredOnes) {
    ConfigLoader* config = ConfigLoader::Instance();
    ASSERT_NE(config, nullptr);
    const int worlds = int(config->worlds().size());
    // The level index a confirm is capped to in the first world. It is taken from the
    // configuration, so the rows hold when levels are added.
    const int lastOfFirst = int(config->worlds()[0].levels.size()) - 1;
    // One confirm of the panel and what it must lead to. A minus sign is dropped: "-2" gives level
    // 2 and "-1" world 1. An empty, non-numeric or too large world or level refuses the whole
    // confirm. The most negative 64-bit number has no positive counterpart of that width and is
    // refused too.
    struct Case {
        const char *level, *world, *skill;
        // For a refused row the frontier fields are not looked at; the test compares with the
        // values from before the press instead.
        bool applied;
        int hearts; // credited
        int frontierWorld, frontierLevel;
        const char* granted; // skill owned afterwards, or null
    } cases[] = {
        {PopupCheat::AccessCode(), "0", "", true, 100, 0, lastOfFirst, nullptr},
        {"5", "1", "magnet", true, 0, 1, 5, "MAGNET"},
        {"-2", "1", "", true, 0, 1, 2, nullptr},
        {"3", "-1", "stars", true, 0, 1, 3, "STARS"},
        {"5", "", "healthx2", false, 0, 0, 0, nullptr},
        {"abc", "0", "", false, 0, 0, 0, nullptr},
        {"1", "99", "coinx2", false, 0, 0, 0, nullptr},
        {"1", "-9223372036854775808", "", false, 0, 0, 0, nullptr},
        // A level past the world's last is capped there.
        {"999999999999", "0", "", true, 0, 0, lastOfFirst, nullptr},
    };
    bool shot = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " / " + c.world + " / " + c.skill);
        // Fetched again for each row, since an applied confirm rebuilds the home view and a hub
        // kept from the row before might be gone.
        PopupManager& hub = Hub();
        ASSERT_TRUE(hub.m_cheat) << "the panel is on the hub";
        // The panel shows after one tap on the left, the centre and the right, in this order.
        // Every row starts with it hidden, so the taps are repeated.
        hub.CheatLeftOnclick();
        hub.CheatCenterOnclick();
        hub.CheatRightOnclick();
        GameObject* panel = hub.m_cheat.Get();
        ASSERT_TRUE(panel->activeInHierarchy()) << "three taps show it";
        if (!shot) {
            Shot("developer-panel");
            shot = true;
        }
        auto set = [panel](const char* path, const char* text) {
            panel->Find(path)->GetComponent<InputField>()->SetText(text);
        };
        set("input-level", c.level);
        set("input-world", c.world);
        set("input-cheat", c.skill);
        // Taken right before the confirm. The rows share one profile, so expectations are
        // differences or comparisons with this state, not fixed totals.
        const int hearts = MainModel::totalHeart, frontierWorld = config->worldLevel(),
                  frontierLevel = config->mapLevel();
        const std::vector<std::string> owned = MainModel::unlockedUpgrades;
        Press(panel, "button-ok");
        EXPECT_EQ(MainModel::totalHeart, hearts + c.hearts);
        if (c.applied) {
            EXPECT_EQ(config->worldLevel(), c.frontierWorld);
            EXPECT_EQ(config->mapLevel(), c.frontierLevel);
            EXPECT_FALSE(panel->activeSelf());
            Step(150); // the home view is rebuilt behind the cover
            EXPECT_NE(scene().FindObjectOfType<MainScene>(), nullptr);
        } else {
            EXPECT_EQ(config->worldLevel(), frontierWorld);
            EXPECT_EQ(config->mapLevel(), frontierLevel);
            // Some refused rows name a valid skill beside a bad level or world. An unchanged list
            // shows that the inputs are checked together before anything is granted.
            EXPECT_EQ(MainModel::unlockedUpgrades, owned) << "a refused confirm grants nothing";
            EXPECT_TRUE(panel->activeSelf()) << "the panel stays for a correction";
            // A refused confirm leaves the panel up, so it is hidden by hand to let the next row's
            // taps start from the same state as an applied one.
            panel->SetActive(false);
        }
        if (c.granted) {
            EXPECT_NE(
                std::find(MainModel::unlockedUpgrades.begin(), MainModel::unlockedUpgrades.end(), c.granted),
                MainModel::unlockedUpgrades.end());
        }
    }
    // Several rows move the frontier to world index 1, which needs at least two configured worlds.
    EXPECT_LT(1, worlds);
}

// Puts one skin and weapon pair on offer and drives the offer's time by hand. The offer reads its
// own clock, so moving now leaves the WallClock at EVENING.
class HomeComboOfferTest : public HomeScreenTwoScenarioTest {
protected:
    double now = EVENING;
    void SetUp() override {
        HomeScreenTwoScenarioTest::SetUp();
        // The function is static but captures this fixture, so TearDown must clear it before the
        // object goes, or a later call would read a destroyed member.
        PopupUnlockSkin::clock = [this] { return now; };
        MainModel::SetAvailableSkinToCollect("3");
        MainModel::SetAvailableWeaponToCollect("w3");
        MainModel::ResetAdsWatchedToCollectCombo();
    }
    void TearDown() override {
        PopupUnlockSkin::clock = nullptr;
        HomeScreenTwoScenarioTest::TearDown();
    }
    std::string Countdown(GameObject* popup) { return PopupUi::TextAt(popup, "panel/countdown/text")->text; }
    void Close() {
        MainController::ClosePopup(PopupType::UnlockSkin, false);
        Step(2);
    }
};

TEST_F(HomeComboOfferTest, TheOfferTimeRunsFromTheFirstShowingAndVideosCountAcrossVisits) {
    GameObject* popup = Open(PopupType::UnlockSkin);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Countdown(popup), "End in: 1d 0h");
    // One second off 24 hours leaves 86399 s, shown as 23:59:59; from a full day on, the text
    // gives days and hours instead. The 62 frames are just over a second, which gives the shown
    // text time to refresh.
    now += 1;
    Step(62);
    EXPECT_EQ(Countdown(popup), "End in: 23:59:59");
    Shot("combo-offer");
    auto* offer = popup->GetComponent<PopupUnlockSkin>();
    EXPECT_EQ(offer->heroName(), "Iron Breaker");
    for (int video = 0; video < 2; ++video) {
        Press(popup, "panel/button-ads");
        WaitVideo();
    }
    EXPECT_EQ(PopupUi::TextAt(popup, "panel/progress/text")->text, "2/3");
    Close();

    // Ten hours later the offer is still on, with fourteen hours left and the two videos counted.
    now += 10 * 3600;
    popup = Open(PopupType::UnlockSkin);
    ASSERT_NE(popup, nullptr);
    // 24 hours less the first second and less ten hours is 13:59:59. A timer restarted by this
    // second visit would show a full day again.
    EXPECT_EQ(Countdown(popup), "End in: 13:59:59");
    EXPECT_EQ(PopupUi::TextAt(popup, "panel/progress/text")->text, "2/3");
    // The third video completes the count begun on the first visit, and the skin and the weapon
    // become owned and current together.
    Press(popup, "panel/button-ads");
    WaitVideo();
    EXPECT_EQ(MainModel::currentSkin, "3");
    EXPECT_EQ(MainModel::currentWeapon, "w3");
    EXPECT_NE(std::find(MainModel::unlockedSkins.begin(), MainModel::unlockedSkins.end(), "3"),
              MainModel::unlockedSkins.end());
    EXPECT_TRUE(MainModel::availableSkinToUnlock.empty()) << "the offer is taken";
    // 150 frames are 2.5 s: the two-second pause after the claim and then the closing animation.
    Step(150);
    EXPECT_EQ(Hub().Popup(PopupType::UnlockSkin), nullptr) << "closed two seconds after the claim";
}

TEST_F(HomeComboOfferTest, CoinsBuyTheComboOnlyWhenThereAreEnough) {
    // The short purse has to come first: it leaves the offer standing for the second round, while
    // a purchase uses it up. The price is 20000, so the two values lie on either side of it.
    for (int coins : {19999, 20000}) {
        SCOPED_TRACE(coins);
        ASSERT_TRUE(MainController::UpdateCoin(coins - MainModel::totalCoin));
        GameObject* popup = Open(PopupType::UnlockSkin);
        ASSERT_NE(popup, nullptr);
        Press(popup, "panel/button-coin");
        Step(3);
        if (coins < 20000) {
            EXPECT_NE(Hub().Popup(PopupType::WatchAds), nullptr) << "one coin short opens the video overlay";
            EXPECT_EQ(MainModel::totalCoin, coins);
            EXPECT_EQ(MainModel::availableSkinToUnlock, "3");
            // The overlay lies on top, so it is closed before the offer. Both have to be gone
            // before the next round opens the popup afresh.
            MainController::ClosePopup(PopupType::WatchAds, false);
            Close();
        } else {
            EXPECT_EQ(MainModel::totalCoin, 0);
            EXPECT_EQ(MainModel::currentSkin, "3");
            EXPECT_TRUE(MainModel::availableWeaponToUnlock.empty());
        }
    }
}

TEST_F(HomeComboOfferTest, AnExpiredOrEmptyOfferClosesAtOnceAndIsCleared) {
    // An offer begun 25 hours ago with a life of 86400 s, 24 hours, ran out an hour ago.
    Storage::Current().SetString(PopupUnlockSkin::KEY_START, OfferTimer::SecondsText(now - 25 * 3600));
    Storage::Current().SetString(PopupUnlockSkin::KEY_LIFETIME, "86400");
    MainController::OpenPopup(PopupType::UnlockSkin, false);
    Step(30);
    EXPECT_EQ(Hub().Popup(PopupType::UnlockSkin), nullptr);
    EXPECT_TRUE(Hub().Open().empty());
    EXPECT_TRUE(MainModel::availableSkinToUnlock.empty());
    // With the start time erased, a later offer begins its own period at its first showing instead
    // of inheriting one that has run out.
    EXPECT_FALSE(Storage::Current().HasKey(PopupUnlockSkin::KEY_START));

    // Nothing to offer: the popup closes by itself.
    MainController::OpenPopup(PopupType::UnlockSkin, false);
    // The first half has emptied the offered skin, which is what makes this second opening the
    // case without an offer.
    Step(30);
    EXPECT_TRUE(Hub().Open().empty());
    EXPECT_EQ(Hub().Popup(PopupType::UnlockSkin), nullptr);
}

TEST(PopupSpinTest, TheDrawPicksTheFirstSlotWhoseRunningChanceExceedsItAndTheAngleNamesTheSlotUnderTheArrow) {
    LuckySpinConfig config;
    for (float percent : {10.f, 10.f, 20.f, 20.f, 10.f, 10.f, 10.f, 10.f})
        config.luckySpinInfos.push_back({RewardType::Coin, 1, percent});
    // The running sums are 10, 20, 40, 60, 70, 80, 90 and 100. With the last chance at 0 they end
    // at 90, so draws from 90 to 99 find no slot.
    const std::vector<PopupSpin::SpinData> full = PopupSpin::Cumulative(config);
    config.luckySpinInfos.back().percentToGet = 0; // the chances now sum to 90
    const std::vector<PopupSpin::SpinData> short90 = PopupSpin::Cumulative(config);
    // A draw must lie below the running sum: 9 is under 10 and gives slot 0, while 10 is not and
    // goes on to slot 1. With the short table 89 still finds slot 6, and 90 gives -1.
    struct Case {
        const std::vector<PopupSpin::SpinData>* data;
        int r, slot;
    } cases[] = {{&full, 0, 0},  {&full, 9, 0},     {&full, 10, 1},     {&full, 19, 1},
                 {&full, 99, 7}, {&short90, 89, 6}, {&short90, 90, -1}, {&short90, 99, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(PopupSpin::DrawSlot(*c.data, c.r), c.slot) << c.r;
    // The wheel turns eight times plus 45 degrees per drawn slot; a draw of -1 turns 2835 and stops on
    // slot 7.
    for (int slot = -1; slot < 8; ++slot)
        EXPECT_EQ(PopupSpin::SlotAtAngle(PopupSpin::TURNS + PopupSpin::SLOT_ANGLE * float(slot), 8),
                  slot < 0 ? 7 : slot);
    // This angle is 2835 degrees, which is seven whole turns and 315 degrees, or position 7. A
    // table of six slots has no entry there, so the answer is -1 and not an index past its end.
    EXPECT_EQ(PopupSpin::SlotAtAngle(PopupSpin::TURNS - PopupSpin::SLOT_ANGLE, 6), -1) << "no slot there";
    // The plural depends on the kind: hearts change from one to two, while coins keep the plural
    // even for a single one.
    EXPECT_EQ(PopupSpin::RewardText(RewardType::Heart, 1), "+1 Heart");
    EXPECT_EQ(PopupSpin::RewardText(RewardType::Heart, 2), "+2 Hearts");
    EXPECT_EQ(PopupSpin::RewardText(RewardType::Coin, 1), "+1 Coins");
    EXPECT_EQ(PopupSpin::RewardText(RewardType::Crystal, 1), "+1 Crystal");
}

TEST_F(HomeScreenTwoScenarioTest, TheWheelSpinsOnceByItselfAndPaysTheSlotItDrewThenDoublesItOnce) {
    ConfigLoader* config = ConfigLoader::Instance();
    ASSERT_NE(config, nullptr);
    // Copied because the loop overwrites the controller's table; the table pointers used below
    // refer to these local copies and stay valid.
    const LuckySpinConfig shipped = config->luckySpinConfig;
    ASSERT_FALSE(shipped.luckySpinInfos.empty());
    LuckySpinConfig noChance = shipped;
    for (LuckySpinConfig::Info& info : noChance.luckySpinInfos)
        info.percentToGet = 0;
    bool shot = false;
    // The shipped table pays the drawn slot. The one without chances makes each draw -1, which
    // tests that the player is still paid for the place where the wheel stops.
    for (const LuckySpinConfig* table : std::vector<const LuckySpinConfig*>{&shipped, &noChance}) {
        // Set before the wheel is built, since it draws and starts to spin without a press.
        config->luckySpinConfig = *table;
        auto op = TemplateAssets::InstantiateAsync("lucky-wheel", &Hub().gameObject());
        Step(3);
        ASSERT_TRUE(op->Succeeded());
        GameObject* wheel = op->instance.Get();
        auto* spin = wheel->GetComponent<PopupSpin>();
        ASSERT_NE(spin, nullptr);
        EXPECT_TRUE(spin->spinning()) << "it spins by itself";
        EXPECT_FALSE(Shown(wheel, "buttons/button-next")) << "the popup's buttons wait for the wheel";
        if (!shot) {
            Step(40);
            Shot("lucky-wheel");
            shot = true;
        }
        // Read while the wheel still turns; the reward is credited when it stops, so these are the
        // totals before the win.
        const int coins = MainModel::totalCoin, hearts = MainModel::totalHeart,
                  crystals = MainModel::totalCrystal;
        // The whole spin time is waited out here, also in the first round, where the picture has
        // already used some of it. The ten frames over leave room for the stop and the credit.
        Step(int(PopupSpin::SPIN_TIME * 60) + 10);
        ASSERT_FALSE(spin->spinning());
        const int slot = spin->rewardSlot();
        ASSERT_GE(slot, 0);
        const int slots = int(table->luckySpinInfos.size());
        if (table == &noChance) {
            EXPECT_EQ(spin->drawnIndex(), -1);
            EXPECT_EQ(slot, PopupSpin::SlotAtAngle(PopupSpin::TURNS - PopupSpin::SLOT_ANGLE, slots))
                << "a draw past every chance pays the slot the wheel stopped on";
        } else {
            EXPECT_EQ(slot, spin->drawnIndex()) << "the drawn slot is paid";
        }
        // Worked out again from the wheel's final angle, so that what the player sees under the
        // arrow and what was paid are compared independently of the draw.
        EXPECT_EQ(PopupSpin::SlotAtAngle(spin->angle(), slots), slot)
            << "the drawn slot stands under the arrow";
        const LuckySpinConfig::Info& won = table->luckySpinInfos[size_t(slot)];
        // Compares the present total of the won kind with its value before the stop, so the same
        // call serves after the win and after the doubling. A skin has no such total and gives 0.
        auto credited = [&] {
            switch (won.type) {
            case RewardType::Coin:
                return MainModel::totalCoin - coins;
            case RewardType::Heart:
                return MainModel::totalHeart - hearts;
            case RewardType::Crystal:
                return MainModel::totalCrystal - crystals;
            default:
                return 0;
            }
        };
        const int once = won.type == RewardType::Skin ? 0 : won.quantity;
        EXPECT_EQ(credited(), once);
        EXPECT_TRUE(Shown(wheel, "buttons/button-next"));
        EXPECT_TRUE(Shown(wheel, "button-x2"));

        spin->SpinOnclick();
        EXPECT_FALSE(spin->spinning()) << "one free spin, used by the wheel itself";
        spin->X2RewardOnclick();
        WaitVideo();
        // A second request for the same win. Paid again it would bring the credit to three times
        // the quantity, where two are expected.
        spin->X2RewardOnclick();
        WaitVideo();
        EXPECT_EQ(credited(), 2 * once) << "doubled once";
        if (once > 0) {
            EXPECT_EQ(PopupUi::TextAt(wheel, "reward-text")->text,
                      PopupSpin::RewardText(won.type, 2 * won.quantity));
        }
        // The wheel was built outside the hub's popup handling, so it is released by hand, and the
        // two frames let it go before the next one is built. The wheel and spin pointers are not
        // valid after this.
        TemplateAssets::ReleaseInstance(op);
        Step(2);
    }
}

TEST_F(HomeScreenTwoScenarioTest, TheCollectEffectPlaysTheSkinsColourOnceAndAlwaysLiftsItsBlocker) {
    // The effect lives in the scene from the start and is triggered by an event, so it is looked
    // up in the scene and not opened as a popup.
    auto* effect = scene().FindObjectOfType<PopupCollectSkillEffect>();
    ASSERT_NE(effect, nullptr) << "the hub's canvas carries it over every view";
    for (auto [skin, animation] :
         {std::pair{"6", "green"}, {"5", "orange"}, {"7", "purple"}, {"2", "blue"}}) {
        SCOPED_TRACE(skin);
        GameController::showCollectWeaponEffectEvent.Raise(skin, "w2");
        EXPECT_TRUE(effect->showing());
        EXPECT_EQ(effect->animation(), animation);
        EXPECT_TRUE(Shown(&effect->gameObject(), "blocker"));
        if (std::string(skin) == "6")
            Shot("collect-effect");
        GameController::showCollectWeaponEffectEvent.Raise("5", "w1");
        EXPECT_EQ(effect->animation(), animation) << "a second request while showing is dropped";
        // Waits past the effect's own time limit, after which the blocker must be gone. The next
        // skin also depends on this wait, because a request made while the effect is showing is
        // dropped.
        Step(int(PopupCollectSkillEffect::SAFETY_TIME * 60) + 5);
        EXPECT_FALSE(effect->showing());
        EXPECT_FALSE(Shown(&effect->gameObject(), "blocker"));
    }
}
