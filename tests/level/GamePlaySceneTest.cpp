// The level view's life cycle with the real hub: leaving the level for each reason with its interstitial,
// repeated quits, the first-install heart allowance and the star identifiers.
#include "level/GamePlayScene.h"

#include "core/CoreHooks.h"
#include "level/LevelRulesFixture.h"
#include "platform/storage/Storage.h"

using platform::Subscription;

// Adds the level view to the rules fixture and records each interstitial's placement. One view at
// a time should be alive, since Quit goes through the shared hub rather than through a particular
// view.
class GamePlaySceneTest : public LevelRulesFixture {
protected:
    void SetUp() override {
        LevelRulesFixture::SetUp();
        // Goes on at once, as if the ad were closed immediately, so a quit runs to its scene
        // switch inside the one Quit call and can be checked without stepping. A hook that did not
        // call next would hold the switch back.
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
    // The next-level switch silences the interstitial of a win and of a failure; a kept trial skin
    // or a pending daily reward silences that of a win. Skipping shows none, and restart and skip
    // open the game view again instead of home.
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
        // The old view has to be gone before the next case opens its own, or both would answer the
        // next Quit; the step lets the destruction finish.
        platform::Destroy(&view.gameObject());
        Step();
    }
}

TEST_F(GamePlaySceneTest, OnlyTheFirstQuitLeavesUnlessALaterOneIsForced) {
    StartRun(0, 0);
    OpenView();
    RemoteConfig::showIntersNextLevel = true;
    GameController::Quit(QuitGameReason::Win, false);
    // The view is already leaving, so this unforced quit is dropped; the forced one below gets
    // through and switches the scene again.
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
    // The stored flag, not the number of hearts, marks the allowance as given, so a player who has
    // spent down to 1 heart gets no top-up to 5 when a view opens again.
    EXPECT_EQ(store().GetInt("remote-default-heart", 0), 1);

    MainModel::totalHeart = 1; // spent meanwhile, still on the first level
    OpenView();
    EXPECT_EQ(MainModel::totalHeart, 1);
}

TEST_F(GamePlaySceneTest, AViewAnnouncedBeforeItsLevelStandsIsReadyOnlyOnceTheLevelStands) {
    StartRun(0, 0);
    OpenView();
    std::vector<std::string> phases;
    Listen(GameController::levelLoadedEvent, [&] { phases.push_back("LevelReady"); });
    Listen(GameController::readyEvent, [&] { phases.push_back("Ready"); });
    // The announcement comes while the level is still unfinished, so the view must remember it:
    // Ready follows once LevelReady has been called, without a second announcement.
    MainController::SceneReady(SceneType::Game); // no cover held the announcement back
    EXPECT_TRUE(phases.empty());
    GameController::LevelReady();
    EXPECT_EQ(phases, std::vector<std::string>{"LevelReady"});
    // levelLoadedEvent is raised inside LevelReady, Ready a step later, so listeners of the first
    // have run before the second.
    Step();
    EXPECT_EQ(phases, (std::vector<std::string>{"LevelReady", "Ready"}));
    MainController::SceneReady(SceneType::Home);
    EXPECT_EQ(phases.size(), 2u) << "the home view's announcement is not the level's";
}

TEST_F(GamePlaySceneTest, StarsAreNumberedFromZeroInEveryLevelView) {
    OpenView();
    EXPECT_EQ(GamePlayScene::GetStarID(), 0);
    EXPECT_EQ(GamePlayScene::GetStarID(), 1);
    // The counter is shared by the views and goes back to 0 here, so stars have to take their
    // numbers before LevelReady; one numbered later would repeat an identifier.
    GameController::LevelReady(); // the level stands: the next view counts from 0 again
    EXPECT_EQ(GamePlayScene::GetStarID(), 0);
}

// ---- The HUD of the shipped level view

#include "level/DamageDealerInfo.h"
#include "level/LevelViewFixture.h"
#include "platform/ui/DamageNumber.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace platform;

// Parts are looked up by their path in the shipped view, so renaming or moving an object there
// breaks these tests. Timed checks run a little past the animation they wait for, 0.55 s for one
// of half a second.
class GamePlaySceneHudTest : public LevelViewFixture {};

TEST_F(GamePlaySceneHudTest, TheCoinCounterCountsToWhatTheWinCreditsAndRestartsFromWhereItStands) {
    OpenView(0, 0);
    MainModel::extraCoin = 1;
    MainModel::hasBonusLevelCoin = true;
    Text* text = PartAs<Text>("hud/live-stick-panel/level-coin/level-coin-text");
    ASSERT_NE(text, nullptr);
    GameController::UpdateCoin(4); // 4 x 4 x 1.3 = 20.8
    RunFor(0.25);
    // A quarter second is half of the count's 0.5 s, so the display is between 0 and 20, the whole
    // part of 20.8.
    const int halfway = view->currentCoinDisplay();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 20);
    GameController::UpdateCoin(1); // a second pickup while counting: 5 x 4 x 1.3 = 26
    Step();
    EXPECT_GE(view->currentCoinDisplay(), halfway) << "the new count starts from the value reached";
    // About 0.45 s have passed since the first pickup but 0.2 s since the second. The count is
    // restarted, so 26 is not due until half a second after the second pickup.
    RunFor(0.2);
    EXPECT_LT(view->currentCoinDisplay(), 26) << "a fresh half second";
    RunFor(0.35);
    EXPECT_EQ(view->currentCoinDisplay(), 26);
    EXPECT_EQ(text->text, "26");
}

TEST_F(GamePlaySceneHudTest, HeartsHitPointsAndStarsShowWhatTheirEventsSay) {
    RemoteConfig::defaultHP = 40;
    MainModel::extraHP = 10;
    Event<int, int> hp;
    // Puts a local event in the place of the hero's hit points. It is set before the view opens,
    // so that the view's subscription lands on this event.
    HeroHooks::subscribePlayerHp = [&hp](HeroHooks::HpHandler handler) { return hp.Add(std::move(handler)); };
    OpenView(0, 0);
    for (int i = 0; i < 3; ++i)
        GameController::SetMaxPoint();
    GameController::LevelReady();

    GameController::updateHealthEvent.Raise(1);
    std::vector<UiMaterial> hearts;
    for (GameObject* heart : Part("hud/live-stick-panel/hearts")->children())
        hearts.push_back(heart->GetComponent<Image>()->material);
    EXPECT_EQ(hearts, (std::vector<UiMaterial>{UiMaterial::Default, UiMaterial::Grey, UiMaterial::Grey}));

    hp.Raise(50, 35);
    RunFor(0.55);
    EXPECT_EQ(PartAs<Text>("hud/live-stick-panel/hp-bar/hp-text")->text, "35/50");
    EXPECT_NEAR(PartAs<Image>("hud/live-stick-panel/hp-bar/hp-progress-white")->fillAmount, 0.7f, 1e-4f);

    // The last of three stars flies to the third slot; a fourth star has no slot.
    GameObject* slots = Part("hud/live-stick-panel/points/points");
    GameController::UpdatePoint(1, 0, Vec3(1, 0, 0), 1);
    // Without a position there is nothing to fly from, but the slot is lit all the same.
    GameController::UpdatePoint(1, 1, std::nullopt, 0);
    GameController::UpdatePoint(1, 2, Vec3(1, 0, 0), -1);
    GameController::UpdatePoint(1, 3, Vec3(1, 0, 0), 1);
    RunFor(0.85);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(slots->child(size_t(i))->GetComponent<Image>()->color, view->m_colorStars[0]) << i;
    EXPECT_EQ(Part("hud/live-stick-panel/points/point-temp-parent")->childCount(), 0u)
        << "the flying stars are gone once landed";
}

TEST_F(GamePlaySceneHudTest, TheRevivalHeartFliesForTwoPointThreeSecondsBeforeTheHeroReturns) {
    OpenView(0, 0);
    MainModel::totalHeart = 2;
    GameController::SavePoint(Vec2(3, 1));
    double returnedAt = -1;
    Listen(GameController::loadSavePointEvent, [&](std::optional<Vec2>) { returnedAt = Time::time(); });
    const double start = Time::time();
    // One call starts the chain; DoRevival is not called here, so the return of the hero shows
    // that the HUD makes that call itself when the flight ends.
    GameController::BuffHeart();
    RunFor(2.2);
    EXPECT_LT(returnedAt, 0) << "still flying";
    RunFor(0.2);
    EXPECT_NEAR(returnedAt - start, 2.3, 0.05);
    EXPECT_EQ(PartAs<Text>("hud/live-stick-panel/heart-display/lb-heart-value")->text, "2");
    EXPECT_FALSE(Part("hud/live-stick-panel/item-heart")->activeSelf());
}

TEST_F(GamePlaySceneHudTest, TheBossBarSumsItsBossesAndNeverDividesByZero) {
    struct Boss {
        float max, current;
        bool gone;
    };
    struct Case {
        const char* name;
        std::vector<Boss> bosses;
        int eventMax, eventHp;
        float bar;
        bool beaten;
    };
    // The bar is current over maximum, summed: (30 + 0) / (100 + 50) = 0.2. A destroyed boss
    // counts 0 hit points, even with 50 left, but its maximum stays in the sum. With no bosses
    // found the event gives 20 / 80 = 0.25, and a maximum of 0 shows an empty bar and counts as
    // beaten.
    const Case cases[] = {
        {"two bosses", {{100, 30, false}, {50, 0, false}}, 0, 0, 0.2f, false},
        {"one gone counts its last maximum", {{100, 30, false}, {50, 50, true}}, 0, 0, 0.2f, false},
        {"none found: the event's own values", {}, 80, 20, 0.25f, false},
        {"none found, no maximum", {}, 0, 0, 0.f, true},
        {"all down", {{100, 0, false}, {50, 0, true}}, 0, 0, 0.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<GameObject>> objects;
        // The boss readers below refer to this copy, so it has to outlive the HUD that calls them;
        // the HUD is destroyed at the end of the case, while the copy still exists.
        std::vector<Boss> live = c.bosses;
        for (size_t i = 0; i < live.size(); ++i)
            objects.push_back(CreateObject("boss"));
        BossHooks::findBosses = [&] {
            std::vector<BossHealth> found;
            for (size_t i = 0; i < live.size(); ++i)
                found.push_back({Ref<Component>(&objects[i]->transform()), [&live, i] { return live[i].max; },
                                 [&live, i] { return live[i].current; }});
            return found;
        };
        GamePlayScene& hud = OpenView(0, 0, PlayMode::Boss); // the first boss level
        GameController::LevelReady();
        for (size_t i = 0; i < live.size(); ++i)
            if (live[i].gone)
                Destroy(objects[i].Get());
        Step();
        GameController::UpdateBossHp(c.eventMax, c.eventHp);
        GameController::UpdateBossHp(c.eventMax, c.eventHp); // the fallen boss reports once more
        RunFor(0.55);
        Slider* bar = PartAs<Slider>("hud/boss-bar/boss-point");
        EXPECT_NEAR(bar->value(), c.bar, 1e-4f);
        // Reported twice above, the defeat still plays the win music once.
        EXPECT_EQ(hud.winMusicPlays(), c.beaten ? 1 : 0);
        Destroy(&hud.gameObject());
        for (const Ref<GameObject>& g : objects)
            if (g)
                Destroy(g.Get());
        Step();
    }
}

TEST_F(GamePlaySceneHudTest, DamageNumbersAreWhiteRedWhenCriticalAndCyanForLightning) {
    OpenView(0, 0);
    MainModel::lightningInfo = LightningInfo{25, 3, 2, 0.1f, 1};
    GameObject* monster = CreateObject("skeleton");
    struct Case {
        int damage;
        bool critical;
        Color colour;
    };
    // A critical hit of 25 matches the first value of lightningInfo and turns cyan, which goes
    // before the red a critical hit has otherwise.
    const Case cases[] = {
        {10, false, Color::White()}, {10, true, Color(1, 0, 0)}, {25, true, Color(0, 1, 1)}};
    for (const Case& c : cases) {
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = c.damage;
        info->critical = c.critical;
        GameController::ShowDamage(info, GameController::ObjectRef(monster));
        std::vector<DamageNumber*> shown = scene().FindObjectsOfType<DamageNumber>();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back()->value(), c.damage);
        EXPECT_EQ(shown.back()->colour(), c.colour);
    }
}

TEST_F(GamePlaySceneHudTest, OnlyTheFirstAdCoinRainOfAViewShowsAndItShowsTenCoinsAtMost) {
    OpenView(0, 0);
    GameObject* panel = Part("hud/live-stick-panel");
    auto rainCoins = [panel] {
        int n = 0;
        for (GameObject* g : panel->children())
            n += g->name() == "item-coin" && g->activeSelf();
        return n;
    };
    GameController::GetCoinAdsIngame(25, Vec3(2, 0, 0));
    RunFor(0.6);
    EXPECT_EQ(rainCoins(), 10);
    GameController::GetCoinAdsIngame(25, Vec3(2, 0, 0));
    RunFor(0.1);
    // Ten stays ten: the first rain still flies after 0.7 s, and a second one would have raised
    // the count.
    EXPECT_EQ(rainCoins(), 10) << "a second bubble shows no rain";
    RunFor(3);
    EXPECT_EQ(rainCoins(), 0) << "every coin reached the avatar and went";
    EXPECT_EQ(MainModel::gameInfo->levelCoin, 0) << "the rain only shows coins; the bubble credits them";
}
