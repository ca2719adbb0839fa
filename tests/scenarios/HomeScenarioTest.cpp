// The home view through the game's own start-up on the shipped content: where a fresh profile lands, what
// the counters show, the popup hub's open and close animations and its queue, and a finished level's coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "GameRegistration.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/SystemController.h"
#include "meta/CurrencyBarUI.h"
#include "meta/MainScene.h"
#include "meta/MenuFocus.h"
#include "meta/PopupBase.h"
#include "meta/PopupManager.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/input/Input.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/util/ContentPaths.h"
#include "support/HomeFixture.h"

using namespace platform;
namespace fs = std::filesystem;

class HomeScenarioTest : public HomeFixture {
protected:
    // One tap of a key (arrow, D-pad or Enter) over two frames.
    static void Tap(Key key) {
        Input::QueueKey(key, true);
        Input::BeginFrame();
        Step();
        Input::QueueKey(key, false);
        Input::BeginFrame();
        Step();
    }
    static std::string TextOf(GameObject* o) {
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    static Button* ButtonIn(GameObject* popup, const char* path) {
        GameObject* b = popup ? popup->Find(path) : nullptr;
        return b ? b->GetComponent<Button>() : nullptr;
    }
};

TEST_F(HomeScenarioTest, AFreshProfileLandsOnTheHomeViewWhoseCountersShowTheProfile) {
    WaitForHome();
    auto* home = scene().FindObjectOfType<MainScene>();
    ASSERT_NE(home, nullptr);
    auto* coins = scene().FindObjectOfType<CoinBarUI>();
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(home->ready()) << "the view was announced ready";

    // A credit counts up over a second of unscaled time, also while the game stands still.
    TimeScale::PauseToken pause = TimeScale::Pause(PauseReason::PausePanel);
    ASSERT_TRUE(MainController::UpdateCoin(1250));
    Step(30);
    EXPECT_GT(coins->shown(), 0);
    EXPECT_LT(coins->shown(), MainModel::totalCoin) << "still counting half way";
    Step(40);
    EXPECT_EQ(coins->shown(), MainModel::totalCoin);
    EXPECT_EQ(TextOf(coins->m_textCoin->gameObject().parent()->Find("text")), "1,250");
    EXPECT_EQ(TextOf(home->m_textHeart.Get() ? &home->m_textHeart->gameObject() : nullptr),
              std::to_string(MainModel::totalHeart));
    // A button is offered once its popup is built.
    EXPECT_TRUE(home->m_buttonUpgrade->activeSelf());
}

TEST_F(HomeScenarioTest, PopupsAnimateOnUnscaledTimeBlockInputWhileClosingAndTheQueueNeverStalls) {
    WaitForHome();
    PopupManager* hub = PopupManager::Instance();
    ASSERT_NE(hub, nullptr);
    Image* mask = hub->m_mask.Get();
    ASSERT_NE(mask, nullptr);
    int finished = 0;
    Subscription finishSub = MainController::finishPopupEvent.Add([&] { ++finished; });
    TimeScale::PauseToken pause = TimeScale::Pause(PauseReason::PausePanel);

    SystemVariable::updateReady = true;
    MainController::OpenPopup(PopupType::Update, true);
    // A kind without a popup and a second request of the open kind wait behind it.
    MainController::OpenPopup(PopupType::LeaderBoard, true);
    MainController::OpenPopup(PopupType::Update, true);
    Step(3);
    GameObject* popup = hub->Popup(PopupType::Update);
    ASSERT_NE(popup, nullptr);
    // A handle, because the second offer may be built where the first one's memory was.
    Ref<GameObject> first(popup);
    GameObject* panel = popup->Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(mask->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(mask->color.a, 0) << "the update offer does not dim";
    EXPECT_EQ(hub->m_popUpCoinIcon->parent(), &hub->gameObject()) << "a popup without counters leaves them";
    EXPECT_FALSE(hub->m_popUpCoinIcon->activeSelf());
    EXPECT_EQ(hub->Queue().size(), 2u);
    EXPECT_LT(panel->transform().localScale().x, 1);
    Step(20); // a third of a second of real time with the game frozen
    EXPECT_NEAR(panel->transform().localScale().x, 1, 1e-3);

    // "Later" starts the close; the other button does nothing from then on.
    Button* later = ButtonIn(popup, "panel/button-later");
    Button* update = ButtonIn(popup, "panel/button-update");
    ASSERT_TRUE(later && update);
    later->Press();
    EXPECT_FALSE(SystemVariable::updateReady) << "the offer is dismissed";
    SystemVariable::updateReady = true;
    update->Press();
    Step(1);
    EXPECT_TRUE(SystemVariable::updateReady) << "a tap during the close is ignored";
    EXPECT_TRUE(hub->IsClosing(PopupType::Update));
    Step(6);
    EXPECT_GT(panel->transform().localScale().x, 0) << "a quarter second close";
    Step(12);

    // The closed kind is gone; the queue skipped the kind with no popup and opened the second offer.
    GameObject* second = hub->Popup(PopupType::Update);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first) << "the first offer is gone";
    EXPECT_TRUE(hub->Queue().size() <= 1u);
    EXPECT_EQ(finished, 0);
    SystemVariable::updateReady = false; // else the home view offers it again after the last popup
    MainController::ClosePopup(PopupType::Update, false);
    Step(2);
    EXPECT_EQ(hub->Popup(PopupType::Update), nullptr);
    EXPECT_TRUE(hub->Open().empty());
    EXPECT_TRUE(hub->Queue().empty());
    EXPECT_FALSE(mask->gameObject().activeInHierarchy());
    EXPECT_EQ(finished, 1) << "the finish event comes once, after the last";

    // The back button closes the popup on top, and says so only while one is open.
    MainController::OpenPopup(PopupType::Update, false);
    Step(3);
    EXPECT_TRUE(MainController::CloseTopPopup());
    EXPECT_TRUE(hub->IsClosing(PopupType::Update));
    Step(20);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(MainController::CloseTopPopup());

    // A close for a kind that is not open changes nothing.
    MainController::ClosePopup(PopupType::Update, true);
    Step(2);
    EXPECT_EQ(finished, 2);
}

TEST_F(HomeScenarioTest, AFinishedLevelShowsItsResultAndTheCoinsCountUpToTheProfilesTotal) {
    WaitForHome();
    // The level rules have credited the coins (35 units at three coins each) when the view opens.
    MainModel::InitGameInfo(0, 0, PlayMode::Normal);
    std::shared_ptr<LevelResult> result = MainModel::levelResult;
    ASSERT_TRUE(result);
    result->isComplete = true;
    result->coin = 35;
    result->fakeLevelIndex = 1;
    ASSERT_TRUE(MainController::UpdateCoin(60));
    const int total = MainModel::totalCoin;
    std::vector<int> shown;
    Subscription coinSub = MainController::updateCoinEvent.Add([&](int v) { shown.push_back(v); });
    ready.clear();
    MainController::OpenScene(SceneType::Home);
    WaitForHome();
    auto* home = scene().FindObjectOfType<MainScene>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->m_objComplete->activeSelf());
    Step(600); // ten seconds: the scatter, the flights and the last count
    EXPECT_EQ(home->burstPieces(), 20) << "a burst never has more than twenty pieces";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), total) << "the count ends on the true total";
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [&](int v) { return v <= total; }));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](int v) { return v >= total - 60 && v < total; }))
        << "the counter climbed from the total before the award";
    EXPECT_EQ(MainModel::totalCoin, total) << "the animation only shows the credit";
    auto* coins = scene().FindObjectOfType<CoinBarUI>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->shown(), total);
    EXPECT_FALSE(home->hasLevelResult()) << "celebrated once";
}

TEST_F(HomeScenarioTest, ArrowsMoveBetweenTheButtonsOfTheTopmostViewAndEnterPressesTheFramedOne) {
    WaitForHome();
    auto* focus = scene().FindObjectOfType<MenuFocus>();
    ASSERT_NE(focus, nullptr);
    GameObject* home = &scene().FindObjectOfType<MainScene>()->gameObject();
    Tap(Key::Down);
    ASSERT_NE(focus->focused(), nullptr) << "the first arrow frames a button";
    EXPECT_TRUE(focus->focused()->gameObject().IsChildOf(*home));
    EXPECT_TRUE(focus->m_frame->gameObject().activeInHierarchy());
    // The first arrow frames Play; down reaches the skip button and right the heart video beside it.
    EXPECT_EQ(focus->focused()->gameObject().name(), "button-play");
    Tap(Key::Down);
    EXPECT_EQ(focus->focused()->gameObject().name(), "button-skip");
    Tap(Key::Right);
    EXPECT_EQ(focus->focused()->gameObject().name(), "button-heart-ads");

    // An open popup takes the focus; Enter presses its framed button.
    SystemVariable::updateReady = true;
    MainController::OpenPopup(PopupType::Update, false);
    Step(3);
    GameObject* popup = PopupManager::Instance()->Popup(PopupType::Update);
    ASSERT_NE(popup, nullptr);
    Tap(Key::Right);
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_TRUE(focus->focused()->gameObject().IsChildOf(*popup))
        << "the view under the popup is not reachable";
    Tap(Key::Right);
    EXPECT_EQ(focus->focused()->gameObject().name(), "button-later");
    Tap(Key::Enter);
    EXPECT_FALSE(SystemVariable::updateReady) << "Later was pressed";
    EXPECT_TRUE(PopupManager::Instance()->IsClosing(PopupType::Update));
}

TEST_F(HomeScenarioTest, TheSharedCountersGoOnlyToPopupsThatShowThemAndSurviveTheWatchAdsOverlay) {
    WaitForHome();
    PopupManager* hub = PopupManager::Instance();
    ASSERT_NE(hub, nullptr);
    // Any popup picture will do for kinds this build has none of yet.
    hub->m_upgrade.address = "popup-update";
    hub->m_watchAds.address = "popup-update";
    int finished = 0;
    Subscription finishSub = MainController::finishPopupEvent.Add([&] { ++finished; });
    GameObject* coin = hub->m_popUpCoinIcon.Get();
    ASSERT_NE(coin, nullptr);

    MainController::OpenPopup(PopupType::Upgrade, true);
    Step(20);
    GameObject* upgrade = hub->Popup(PopupType::Upgrade);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_TRUE(coin->IsChildOf(*upgrade->Find("panel")));
    EXPECT_TRUE(coin->activeInHierarchy());
    EXPECT_FLOAT_EQ(hub->m_mask->color.a, PopupManager::DIM_ALPHA);

    // The watch-ads overlay opens at once over it, clears the mask and leaves the counters where they are.
    MainController::OpenPopup(PopupType::WatchAds, true);
    Step(20);
    ASSERT_NE(hub->Popup(PopupType::WatchAds), nullptr);
    EXPECT_FLOAT_EQ(hub->m_mask->color.a, 0);
    EXPECT_TRUE(coin->IsChildOf(*upgrade->Find("panel")));
    MainController::ClosePopup(PopupType::WatchAds, true);
    Step(20);
    EXPECT_EQ(hub->Popup(PopupType::WatchAds), nullptr);
    EXPECT_EQ(hub->Popup(PopupType::Upgrade), upgrade) << "the popup underneath stays open";
    EXPECT_TRUE(coin->activeInHierarchy());
    EXPECT_TRUE(hub->m_mask->gameObject().activeInHierarchy());
    EXPECT_EQ(finished, 0);

    // Closed at once, the popup gives the counters back to the hub, hidden and whole.
    MainController::ClosePopup(PopupType::Upgrade, false);
    Step(2);
    EXPECT_EQ(coin->parent(), &hub->gameObject());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(finished, 1);
}

class HomeWithoutAdsScenarioTest : public HomeScenarioTest {
protected:
    HomeWithoutAdsScenarioTest() { adFill = 0; }
};

TEST_F(HomeWithoutAdsScenarioTest,
       AButtonThatAsksForAVideoIsDisabledUntilTheAnswerAndGrantsNothingWithoutOne) {
    WaitForHome();
    std::vector<std::string> notices;
    Subscription noticeSub =
        MainController::noticeEvent.Add([&](const std::string& m) { notices.push_back(m); });
    SystemVariable::updateReady = true;
    MainController::OpenPopup(PopupType::Update, false);
    Step(3);
    GameObject* popup = PopupManager::Instance()->Popup(PopupType::Update);
    ASSERT_NE(popup, nullptr);
    auto* base = popup->GetComponent<PopupBase>();
    Button* button = ButtonIn(popup, "panel/button-update");
    ASSERT_TRUE(base && button);
    bool granted = false;
    base->AskVideo(button, "WATCH_AD_POPUP_WATCH_AD", [&] { granted = true; });
    EXPECT_FALSE(button->IsInteractable()) << "a second tap cannot ask again while the first is out";
    Step(240);
    EXPECT_FALSE(granted);
    EXPECT_EQ(notices, std::vector<std::string>{"No Video ads are available at the moment"});
    EXPECT_TRUE(button->IsInteractable()) << "the answer gives the button back";
}
