// The trader's shop in a running level, through the real start-up, popup hub and advertising gateway on the
// simulated network: the level stands still while it is open, coin offers follow the profile's coins, video
// offers fill and grant once, leaving asks for the interstitial only without a watched video, and only the
// seller whose shop it was leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRegistration.h"
#include "core/CoreHooks.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "hero/STGameModel.h"
#include "level/LevelManager.h"
#include "level_objects/ObjectNPCSaler.h"
#include "meta/PopupManager.h"
#include "meta/PopupShopIngame.h"
#include "meta/ShopIngameItem.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/input/Input.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/util/ContentPaths.h"
#include "support/EngineFixture.h"
#include "support/LoadingScreen.h"

using namespace platform;

class TraderShopScenarioTest : public LoadingScreenFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        SdkSettings settings;
        settings.ads.fill = 1;
        settings.ads.latency = 0;
        settings.ads.rewardedSeconds = 0.2;
        settings.remoteLatency = 0;
        ASSERT_NO_FATAL_FAILURE(StartLoadingScreen(settings));
        // The start-up opens the first level; wait for its hero and for the videos to be ready.
        for (int i = 0; i < 600 && !Hero(); ++i)
            Step();
        ASSERT_NE(Hero(), nullptr);
        Step(120);
        interstitials = std::make_shared<std::vector<std::string>>();
        auto asked = interstitials;
        AdsHooks::showInterstitial = [asked](const std::string& placement, const AdsHooks::Action& next) {
            asked->push_back(placement);
            if (next)
                next();
        };
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Sdk::Configure(SdkSettings{});
        Storage::SetCurrent(nullptr);
    }
    static GameObject* Level() {
        LevelManager* loader = Scene::Get().FindObjectOfType<LevelManager>();
        return loader ? loader->level() : nullptr;
    }
    static GameObject* Hero() { return Level() ? Level()->Find("hero") : nullptr; }
    // A seller standing in the level `dx` metres right of the hero.
    static ObjectNPCSaler* Seller(float dx) {
        InstantiateOptions options;
        options.parent = Level();
        GameObject* g = Instantiate(*Templates::Get("object-trader"), options);
        const Vec3 at = Hero()->transform().position();
        g->transform().SetPosition({at.x + dx, at.y, 0});
        return g->GetComponent<ObjectNPCSaler>();
    }
    // Real time passes in frames of 1/60 s until `done` (the game's own clock may stand still).
    template <class Pred> static bool Until(Pred done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i)
            Step();
        return done();
    }
    static void SetCoins(int coins) { MainController::UpdateCoin(coins - MainModel::totalCoin); }
    std::shared_ptr<std::vector<std::string>> interstitials;
};

TEST_F(TraderShopScenarioTest, TheShopPausesTheLevelSellsOnceAndSendsAwayOnlyItsSeller) {
    ObjectNPCSaler* seller = Seller(3);
    ObjectNPCSaler* other = Seller(30);
    Ref<ObjectNPCSaler> sellerAlive = seller, otherAlive = other;
    Step(2);
    // The hero walks up to the counter.
    Hero()->transform().SetPosition(seller->transform().position() + Vec3(0, 0.5f, 0));
    ASSERT_TRUE(Until([] { return PopupManager::Instance()->Popup(PopupType::ShopIngame) != nullptr; }));
    Step(30);
    GameObject* popup = PopupManager::Instance()->Popup(PopupType::ShopIngame);
    PopupShopIngame* shop = popup->GetComponent<PopupShopIngame>();
    ASSERT_EQ(shop->m_items.size(), 4u);
    EXPECT_TRUE(TimeScale::IsPaused()) << "the level stands still";
    EXPECT_TRUE(MainModel::paused);
    ShopIngameItem* heal = shop->m_items[0].Get();
    ShopIngameItem* hearts = shop->m_items[1].Get();
    ShopIngameItem* crystals = shop->m_items[2].Get();
    ASSERT_TRUE(heal && hearts && crystals);

    // Hearts for 150 coins: with 149 the offer is greyed and cannot be used; a coin more and it can.
    SetCoins(149);
    Step(2);
    EXPECT_TRUE(hearts->soldOut());
    EXPECT_FALSE(hearts->m_getButton->IsInteractable());
    EXPECT_NEAR(hearts->m_mask->color.a, 0.5f, 1e-4f);
    SetCoins(150);
    Step(2);
    EXPECT_FALSE(hearts->soldOut()) << "affordability follows the coins";
    EXPECT_NEAR(hearts->m_mask->color.a, 0, 1e-4f);
    const int heartsBefore = MainModel::totalHeart;
    hearts->m_getButton->Press();
    hearts->m_getButton->Press();
    Step(2);
    EXPECT_EQ(MainModel::totalCoin, 0);
    EXPECT_EQ(MainModel::totalHeart, heartsBefore + 3) << "three hearts, once";
    EXPECT_TRUE(hearts->claimed());
    EXPECT_FALSE(hearts->m_getButton->IsInteractable());
    SetCoins(500);
    Step(2);
    EXPECT_FALSE(hearts->m_getButton->IsInteractable()) << "a claimed offer stays claimed";

    // A one-video heal: the button waits for the video's answer, then the hero has 100 hit points more.
    STGameModel::m_hp = 50;
    heal->m_getButton->Press();
    Step();
    EXPECT_FALSE(heal->m_getButton->IsInteractable());
    ASSERT_TRUE(Until([&] { return heal->claimed(); }));
    EXPECT_EQ(STGameModel::m_hp, 150);
    Step(90);
    EXPECT_EQ(STGameModel::m_hp, 150) << "healed once";
    EXPECT_FALSE(heal->m_getButton->IsInteractable());

    // Five crystals for two videos: half filled and usable again after the first, granted after the second.
    const int crystalsBefore = MainModel::totalCrystal;
    crystals->m_getButton->Press();
    ASSERT_TRUE(Until([&] { return crystals->adsCounter() == 1; }));
    Step(70); // the fill takes a second of real time
    EXPECT_NEAR(crystals->m_getProcess->fillAmount, 0.5f, 1e-3f);
    EXPECT_TRUE(crystals->m_getButton->IsInteractable());
    EXPECT_EQ(MainModel::totalCrystal, crystalsBefore) << "nothing before the last video";
    crystals->m_getButton->Press();
    ASSERT_TRUE(Until([&] { return crystals->claimed(); }));
    EXPECT_EQ(MainModel::totalCrystal, crystalsBefore + 5);
    EXPECT_TRUE(shop->WatchedAds());

    // Leaving after a video asks for no interstitial; only this shop's seller leaves, and the level goes on.
    shop->BackOnclick();
    ASSERT_TRUE(Until([] { return PopupManager::Instance()->Open().empty(); }));
    EXPECT_TRUE(interstitials->empty());
    EXPECT_FALSE(sellerAlive);
    EXPECT_TRUE(otherAlive);
    EXPECT_FALSE(TimeScale::IsPaused());
    EXPECT_FALSE(MainModel::paused);

    // The other seller's shop, left at once with the back key, asks for the shop's interstitial.
    other->OpenShop();
    ASSERT_TRUE(Until([] { return PopupManager::Instance()->Popup(PopupType::ShopIngame) != nullptr; }));
    Step(30);
    ASSERT_TRUE(MainController::CloseTopPopup());
    ASSERT_TRUE(Until([] { return PopupManager::Instance()->Open().empty(); }));
    EXPECT_EQ(*interstitials, std::vector<std::string>{"CHECK_POINT_SHOP"});
    EXPECT_FALSE(otherAlive);
}

TEST_F(TraderShopScenarioTest, AWeaponForThreeVideosFillsInThirdsAndIsEquippedAfterTheLast) {
    Seller(3)->OpenShop();
    ASSERT_TRUE(Until([] { return PopupManager::Instance()->Popup(PopupType::ShopIngame) != nullptr; }));
    Step(30);
    PopupShopIngame* shop =
        PopupManager::Instance()->Popup(PopupType::ShopIngame)->GetComponent<PopupShopIngame>();
    ShopIngameItem* weapon = shop->m_items[3].Get();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->m_iconImage->sprite.address, "ui/weapons/icon-weapon-battle-axe");
    for (int video = 1; video <= 3; ++video) {
        SCOPED_TRACE(video);
        weapon->m_getButton->Press();
        ASSERT_TRUE(Until([&] { return weapon->adsCounter() == video; }));
        Step(70);
        if (video < 3) {
            EXPECT_NEAR(weapon->m_getProcess->fillAmount, video / 3.f, 1e-3f);
            EXPECT_TRUE(weapon->m_getButton->IsInteractable());
            EXPECT_NE(MainModel::CurrentWeapon(), "w3");
        }
    }
    EXPECT_TRUE(weapon->claimed());
    EXPECT_EQ(MainModel::CurrentWeapon(), "w3") << "bought, made current and equipped";
    EXPECT_FALSE(weapon->m_getButton->IsInteractable());
}

TEST_F(TraderShopScenarioTest, AFreshPlayerMeetsTheFirstLevelsTraderBehindTheStartAndOpensHisShop) {
    GameObject* trader = Level()->Find("trader");
    ASSERT_NE(trader, nullptr) << "the first level has its trader";
    ObjectNPCSaler* seller = trader->GetComponent<ObjectNPCSaler>();
    ASSERT_NE(seller, nullptr);
    Input::QueueKey(Key::Left, true);
    Input::BeginFrame();
    const bool opened =
        Until([] { return PopupManager::Instance()->Popup(PopupType::ShopIngame) != nullptr; }, 60 * 5);
    Input::QueueKey(Key::Left, false);
    Input::BeginFrame();
    ASSERT_TRUE(opened) << "walking left from the start reaches his counter";
    EXPECT_TRUE(seller->isActived()) << "he greeted the hero on the way";
    EXPECT_TRUE(seller->opened());
}
