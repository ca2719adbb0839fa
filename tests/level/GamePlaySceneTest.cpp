// The level view's life cycle with the real hub: leaving the level for each reason with its interstitial,
// repeated quits, the first-install heart allowance and the star identifiers.
#include "level/GamePlayScene.h"

#include "core/CoreHooks.h"
#include "level/LevelRulesFixture.h"
#include "platform/storage/Storage.h"

using platform::Subscription;

class GamePlaySceneTest : public LevelRulesFixture {
protected:
    void SetUp() override {
        LevelRulesFixture::SetUp();
        AdsHooks::showInterstitial = [this](const std::string& placement, const AdsHooks::Action& next) {
            interstitials.push_back(placement);
            next();
        };
    }
    GamePlayScene& OpenView() { return *scene().CreateObject("game-view")->AddComponent<GamePlayScene>(); }

    std::vector<std::string> interstitials;
};

TEST_F(GamePlaySceneTest, EachQuitReasonCoversThenShowsItsInterstitialAndOpensItsView) {
    struct Case {
        const char* name;
        QuitGameReason reason;
        bool intersNextLevel, keptSkin, dailyReward;
        std::vector<std::string> interstitials;
        SceneType next;
    };
    const Case cases[] = {
        {"back", QuitGameReason::Back, false, false, false, {"BACK_HOME"}, SceneType::Home},
        {"fail", QuitGameReason::Fail, false, false, false, {"FAIL_LEVEL"}, SceneType::Home},
        {"fail, next-level switch on", QuitGameReason::Fail, true, false, false, {}, SceneType::Home},
        {"win", QuitGameReason::Win, false, false, false, {"WIN_LEVEL"}, SceneType::Home},
        {"win, trial skin kept", QuitGameReason::Win, false, true, false, {}, SceneType::Home},
        {"win, daily reward pending", QuitGameReason::Win, false, false, true, {}, SceneType::Home},
        {"win, next-level switch on", QuitGameReason::Win, true, false, false, {}, SceneType::Home},
        {"restart", QuitGameReason::Restart, false, false, false, {"RESTART_LEVEL"}, SceneType::Game},
        {"skip", QuitGameReason::Skip, false, false, false, {}, SceneType::Game},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun(0, 0);
        GamePlayScene& view = OpenView();
        RemoteConfig::showIntersNextLevel = c.intersNextLevel;
        result().skin = c.keptSkin ? "skin-3" : "";
        PopupHooks::hasDailyReward = [&c] { return c.dailyReward; };
        std::vector<std::string> steps;
        Subscription cover = MainController::sceneTransitionEvent.Add(
            [&steps](bool isOpen, const MainController::Action& next) {
                steps.push_back(isOpen ? "uncover" : "cover");
                next();
            });
        std::vector<bool> stops;
        Subscription stop =
            GameController::stopPlayerEvent.Add([&stops](bool finish) { stops.push_back(finish); });
        interstitials.clear();
        scenes.clear();

        GameController::Quit(c.reason, false);
        EXPECT_EQ(stops, std::vector<bool>{false});
        EXPECT_EQ(steps, std::vector<std::string>{"cover"});
        EXPECT_EQ(interstitials, c.interstitials);
        EXPECT_EQ(scenes, std::vector<SceneType>{c.next});
        EXPECT_TRUE(view.isStopping());
        platform::Destroy(&view.gameObject());
        Step();
    }
}

TEST_F(GamePlaySceneTest, OnlyTheFirstQuitLeavesUnlessALaterOneIsForced) {
    StartRun(0, 0);
    OpenView();
    RemoteConfig::showIntersNextLevel = true;
    GameController::Quit(QuitGameReason::Win, false);
    GameController::Quit(QuitGameReason::Win, false);
    EXPECT_EQ(scenes, std::vector<SceneType>{SceneType::Home}) << "one scene switch only";
    GameController::RestartGame(true); // the level-end popup's replay
    EXPECT_EQ(scenes, (std::vector<SceneType>{SceneType::Home, SceneType::Game}));
}

TEST_F(GamePlaySceneTest, TheFirstInstallHeartAllowanceIsGivenOnce) {
    RemoteConfig::defaultHeart = 5;
    MainModel::totalHeart = 0;
    OpenView();
    EXPECT_EQ(MainModel::totalHeart, 5);
    EXPECT_EQ(store().GetInt("remote-default-heart", 0), 1);

    MainModel::totalHeart = 1; // spent meanwhile, still on the first level
    OpenView();
    EXPECT_EQ(MainModel::totalHeart, 1);
}

TEST_F(GamePlaySceneTest, StarsAreNumberedFromZeroInEveryLevelView) {
    OpenView();
    EXPECT_EQ(GamePlayScene::GetStarID(), 0);
    EXPECT_EQ(GamePlayScene::GetStarID(), 1);
    GameController::LevelReady(); // the level stands: the next view counts from 0 again
    EXPECT_EQ(GamePlayScene::GetStarID(), 0);
}
