// The level rules through the real hub: stars, hearts of the run, coins of a win, the way on after a win,
// death and revival, failing, skipping and leaving.
#include "level/GameController.h"

#include "core/DailyMissionsManager.h"
#include "level/BoostHealthItem.h"
#include "level/LevelRulesFixture.h"
#include "platform/storage/CountingKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"

using platform::Vec2;
using platform::Vec3;

namespace {
// One raise of updatePointEvent. The position stays empty for a star credited when the level gets
// ready and is set for one picked up in play; the defaulted equality lets whole vectors of events
// be compared.
struct PointEvent {
    int remain;
    std::optional<Vec3> position;
    int direction;
    bool operator==(const PointEvent&) const = default;
};
} // namespace

// The inherited recorders, such as popups, quits and scenes, keep collecting through a test, so a
// loop over cases has to clear them first or expect the sum, as the four popups of the coin test
// do.
class GameControllerTest : public LevelRulesFixture {
protected:
    // Past the 0.5 s window that follows the creation of a run.
    void PassImmortalWindow() { Step(40); }
};

TEST_F(GameControllerTest, StarsWonBeforeAreCreditedAtReadyAndOnlyNewStarsCountAtTheWin) {
    StartRun(0, 0);
    std::vector<PointEvent> points;
    Listen(GameController::updatePointEvent, [&](int remain, std::optional<Vec3> pos, int dir) {
        points.push_back({remain, pos, dir});
    });
    // One call is one star of the level, so the maximum is 3 before LevelReady works out what
    // remains: the two stars won earlier bring it to 2 and then 1.
    for (int i = 0; i < 3; ++i)
        GameController::SetMaxPoint();
    GameController::SetStartPoint();
    GameController::SetStartPoint();

    GameController::LevelReady();
    EXPECT_EQ(points, (std::vector<PointEvent>{{2, std::nullopt, 0}, {1, std::nullopt, 0}}));
    EXPECT_EQ(result().point, 2);

    GameController::UpdatePoint(1, 2, Vec3(4, 1, 0), -1);
    EXPECT_EQ(points.back(), (PointEvent{0, Vec3(4, 1, 0), -1}));
    EXPECT_EQ(result().collectedStars, "2,");

    const int starsBefore = MainModel::totalStar;
    GameController::CompleteLevel();
    // The run holds three stars by now, yet the total rises by one: the two credited at ready
    // belong to an earlier win.
    EXPECT_EQ(MainModel::totalStar, starsBefore + 1);
}

TEST_F(GameControllerTest, HeartsOfTheRunStayWithinZeroAndThreeAndIgnoreChangesInTheWindow) {
    StartRun(0, 0);
    std::vector<int> shown;
    std::vector<bool> hurts;
    Listen(GameController::updateHealthEvent, [&](int h) { shown.push_back(h); });
    Listen(GameController::ballHurtEvent, [&](bool dead) { hurts.push_back(dead); });
    // Without this wait the first UpdateHealth would fall into the window of the new run and be
    // ignored.
    PassImmortalWindow();

    GameController::UpdateHealth(+1); // at 3: stays 3, restarts the window, still announced
    EXPECT_EQ(info().health, 3);
    EXPECT_EQ(shown, std::vector<int>{3});
    GameController::UpdateHealth(-1); // inside the window the heal opened
    EXPECT_EQ(info().health, 3);

    PassImmortalWindow();
    GameController::UpdateHealth(-1);
    Step(18); // 0.3 s later: ignored
    GameController::UpdateHealth(-1);
    EXPECT_EQ(info().health, 2);

    PassImmortalWindow();
    GameController::UpdateHealth(-7); // an instant-death hazard takes more than is left
    // 2 - 7 is held at 0. The hurt event tells a wound (false, 3 to 2) from a death (true), and
    // the heal at full hearts raised none.
    EXPECT_EQ(info().health, 0);
    EXPECT_EQ(hurts, (std::vector<bool>{false, true}));

    PassImmortalWindow();
    GameController::UpdateHealth(+1); // nothing changes at 0 hearts
    EXPECT_EQ(info().health, 0);
    // Three entries for six calls: the two changes inside a window and the heal at 0 hearts are
    // not announced.
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 0}));
}

TEST_F(GameControllerTest, AHeartBoostRaisesTheHeartsAndAHealNeverTakesThemFurther) {
    StartRun(0, 0);
    BoostHealthItem boost;
    boost.ratio = 2;
    // The record travels as std::any, so the hub picks a boost by its stored type; a string
    // reaches UseBoostItem below without touching the hearts.
    GameController::ActiveBoostItem(std::any(boost));
    EXPECT_EQ(info().health, 3) << "an offer alone gives nothing";
    GameController::UseBoostItem(std::any(boost));
    // The ratio multiplies the hearts of the run: 3 x 2 = 6.
    EXPECT_EQ(info().health, 6);
    GameController::UseBoostItem(std::any(std::string("a coin boost"))); // other records pass through
    EXPECT_EQ(info().health, 6);

    PassImmortalWindow();
    GameController::UpdateHealth(-1);
    PassImmortalWindow();
    GameController::UpdateHealth(+1);
    // Boosted hearts may stand above 3, but a heal does not add to them: 6 - 1 = 5 stays 5, and is
    // not cut back to 3 either.
    EXPECT_EQ(info().health, 5);
}

TEST_F(GameControllerTest, CoinsOfAWinAreCreditedOnceInSinglePrecision) {
    struct Case {
        int units, extraCoin;
        bool bonus;
        int coins;
    };
    // Coins are units x (3 + extra), times 1.3 with the bonus, cut to a whole number: 7 x 3 x 1.3
    // = 27.3 gives 27. A float holds 1.3 slightly low, so 1000 x 3 x 1.3 lands just under 3900 and
    // gives 3899; double precision would change that credit.
    const Case cases[] = {{10, 2, true, 65}, {10, 2, false, 50}, {7, 0, true, 27}, {1000, 0, true, 3899}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " units at extra " << c.extraCoin);
        StartRun(0, 0);
        // The level-end popup follows: nothing else of the win is written, so only the credit is seen.
        RemoteConfig::useLevelComplete = true;
        MainModel::extraCoin = c.extraCoin;
        MainModel::hasBonusLevelCoin = c.bonus;
        MainModel::totalCoin = 0;
        info().levelCoin = c.units;
        GameController::CompleteLevel();
        GameController::CompleteLevel(); // the popup's own end of the level
        EXPECT_EQ(MainModel::totalCoin, c.coins);
    }
    EXPECT_EQ(popups, std::vector<PopupType>(4, PopupType::LevelComplete));
}

TEST_F(GameControllerTest, ABossWinCreditsOnceAndGoesHome) {
    StartRun(0, 1, PlayMode::Boss);
    info().levelCoin = 4;
    GameController::CompleteLevel();
    GameController::CompleteLevel();
    EXPECT_EQ(MainModel::totalCoin, 12);
    EXPECT_EQ(quits, (std::vector<QuitCall>{{QuitGameReason::Win, false}}));
    EXPECT_TRUE(result().isComplete);
}

// A kill between the writes of a win would leave half of it (coins without stars, stars without the frontier,
// and a replay awarding the stars again): everything a finish writes lands in one batch.
TEST_F(GameControllerTest, EverythingAWinWritesLandsInOneBatch) {
    struct Case {
        const char* name;
        int mapLevel; // the stored frontier before the run
        int level;
        PlayMode mode;
        std::vector<std::string> mustWrite;
    } cases[] = {
        {"first win",
         0,
         0,
         PlayMode::Normal,
         {"user-coin", "user-star", "collected-stars-level-0/0", "map-level"}},
        {"replay", 4, 1, PlayMode::Normal, {"user-coin", "collected-stars-level-1/0"}},
        {"boss", 0, 1, PlayMode::Boss, {"user-coin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto spy = std::make_shared<platform::CountingKvStore>(platform::Storage::CurrentShared());
        platform::Storage::SetCurrent(spy);
        // The frontier has to be stored before StartRun, because a level behind it makes the run a
        // replay: 1 against 4 in the second case.
        platform::Storage::Current().SetInt("map-level", c.mapLevel);
        StartRun(0, c.level, c.mode);
        for (int i = 0; i < 3; ++i)
            GameController::SetMaxPoint();
        GameController::LevelReady();
        GameController::UpdatePoint(1, 1, Vec3(1, 1, 0), 1);
        info().levelCoin = 3;
        // Drops what the setup above wrote, so the counts that follow belong to CompleteLevel
        // alone.
        spy->ResetCounts();
        GameController::CompleteLevel();
        EXPECT_EQ(spy->Transactions(), 1);
        EXPECT_EQ(spy->OutsideWrites(), 0);
        for (const std::string& key : c.mustWrite)
            EXPECT_NE(std::find(spy->WrittenKeys().begin(), spy->WrittenKeys().end(), key),
                      spy->WrittenKeys().end())
                << key;
        platform::Storage::SetCurrent(nullptr);
    }
}

TEST_F(GameControllerTest, AWinRunsOnToTheNextLevelExceptEveryFifthFromTheBackToHomeLevel) {
    RemoteConfig::levelBackToMain = 10;
    RemoteConfig::showIntersNextLevel = false;
    struct Case {
        int running;
        bool home;
    };
    // With levelBackToMain at 10, 3 and 9 are too early, 10, 15 and 20 go home, and the numbers
    // between them run on.
    const Case cases[] = {{3, false},  {9, false}, {10, true}, {11, false},
                          {14, false}, {15, true}, {20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "running level number " << c.running);
        // A win moves the stored frontier to 2, so it goes back to 1 for each case; otherwise
        // level 1 would count as a replay, which goes home whatever its number.
        platform::Storage::Current().SetInt("map-level", 1);
        platform::Storage::Current().SetInt("world-level", 0);
        StartRun(0, 1);
        // The running number, not the level index, decides the way on: the index is 1 in all
        // cases.
        result().fakeLevelIndex = c.running;
        quits.clear();
        scenes.clear();
        // Running on starts a new run with a result of its own, so the won result is held here;
        // result() would then read the new one.
        const std::shared_ptr<LevelResult> won = MainModel::levelResult;
        GameController::CompleteLevel();
        EXPECT_EQ(config->mapLevel(), 2) << "the frontier moves past the level";
        EXPECT_TRUE(won->isComplete);
        if (c.home) {
            EXPECT_EQ(quits, (std::vector<QuitCall>{{QuitGameReason::Win, false}}));
            EXPECT_TRUE(scenes.empty());
        } else {
            EXPECT_TRUE(quits.empty());
            EXPECT_EQ(scenes, std::vector<SceneType>{SceneType::Game});
            EXPECT_EQ(info().level, 2) << "the next run is the new frontier";
        }
    }
}

TEST_F(GameControllerTest, AReplayedLevelWritesItsResultAndGoesHome) {
    platform::Storage::Current().SetInt("map-level", 4);
    StartRun(0, 1);
    ASSERT_TRUE(result().isReplay);
    info().levelCoin = 2;
    GameController::CompleteLevel();
    EXPECT_TRUE(result().isComplete);
    // The result keeps the 2 units picked up, not the coins they are worth, while oldCoin matches
    // the balance as it stands after the win.
    EXPECT_EQ(result().coin, 2);
    EXPECT_EQ(result().oldCoin, MainModel::totalCoin);
    EXPECT_EQ(quits, (std::vector<QuitCall>{{QuitGameReason::Win, false}}));
    EXPECT_EQ(config->mapLevel(), 4) << "a replay leaves the frontier alone";
}

// Death: with a heart the heart is spent and the hero revives at the save point through the camera's and
// the HUD's steps; a bonus heart revives for free; without either the revive panel opens.
TEST_F(GameControllerTest, DeathSpendsAHeartOrTheBonusHeartOrOffersTheRevivePanel) {
    struct Case {
        const char* name;
        int hearts, bonusHeart;
        bool savePoint;
        int heartsAfter;
        bool revivePanel, restarted;
    };
    // A bonus heart goes first: with 2 hearts beside it the total stays 2. Without a save point
    // the heart is still spent, 2 to 1, but there is nowhere to revive, so the run restarts.
    const Case cases[] = {
        {"one heart", 1, 0, true, 0, false, false},
        {"bonus heart", 0, 1, true, 0, false, false},
        {"bonus heart over hearts", 2, 1, true, 2, false, false},
        {"no heart", 0, 0, true, 0, true, false},
        {"no save point", 2, 0, false, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun(0, 0);
        MainModel::totalHeart = c.hearts;
        result().bonusHeart = c.bonusHeart;
        if (c.savePoint)
            GameController::SavePoint(Vec2(6, 2));
        info().health = 0;
        info().levelCoin = 5;
        std::vector<Vec3> cameraMoves;
        std::vector<Vec2> buffs;
        std::vector<std::optional<Vec2>> returns;
        std::vector<bool> stops;
        // Subscriptions are held per case: they end with the iteration, before the local vectors
        // their handlers write to are gone.
        std::vector<platform::Subscription> subs;
        subs.push_back(
            GameController::updateRevivalCameraEvent.Add([&](Vec3 p) { cameraMoves.push_back(p); }));
        subs.push_back(GameController::buffHeartEvent.Add([&](Vec2 p) { buffs.push_back(p); }));
        subs.push_back(
            GameController::loadSavePointEvent.Add([&](std::optional<Vec2> p) { returns.push_back(p); }));
        subs.push_back(GameController::stopPlayerEvent.Add([&](bool finish) { stops.push_back(finish); }));
        popups.clear();
        quits.clear();
        immunity.clear();
        heals.clear();
        MainModel::extraHP = 10;

        GameController::RestartLevel();
        EXPECT_EQ(stops, std::vector<bool>{false});
        EXPECT_EQ(MainModel::totalHeart, c.heartsAfter);
        if (c.revivePanel) {
            EXPECT_EQ(popups, std::vector<PopupType>{PopupType::ReviveStick});
            EXPECT_TRUE(cameraMoves.empty());
            continue;
        }
        EXPECT_TRUE(popups.empty());
        if (c.restarted) {
            EXPECT_EQ(quits, (std::vector<QuitCall>{{QuitGameReason::Restart, false}}));
            EXPECT_EQ(info().levelCoin, 0) << "a fresh run of the same level";
            EXPECT_FALSE(info().savePoint);
            continue;
        }
        // Hearts are refilled at once, before the hero is back; the camera event opens the chain.
        EXPECT_EQ(info().health, 3);
        EXPECT_EQ(cameraMoves, std::vector<Vec3>{Vec3(6, 2, 0)});
        // The camera's step, then the HUD's.
        GameController::BuffHeart();
        EXPECT_EQ(buffs, std::vector<Vec2>{Vec2(6, 2)});
        GameController::DoRevival();
        // DoRevival sends the hero to the save point, and with that come the immunity and a heal
        // of the default hit points plus extraHP.
        EXPECT_EQ(returns, std::vector<std::optional<Vec2>>{Vec2(6, 2)});
        EXPECT_EQ(immunity, (std::vector<std::pair<bool, bool>>{{true, false}}));
        EXPECT_EQ(heals, std::vector<int>{RemoteConfig::defaultHP + 10});
        EXPECT_EQ(info().levelCoin, 5) << "the run goes on";
        EXPECT_TRUE(quits.empty());
    }
}

TEST_F(GameControllerTest, WithoutAPopupToOpenTheWinMovesOnAndADeathWithoutHeartsFails) {
    popupHub = false;
    RemoteConfig::levelBackToMain = 10;
    RemoteConfig::showIntersNextLevel = false;
    platform::LogCapture log;
    // The win popup of a wheel level, and the level-complete popup.
    for (bool levelComplete : {false, true}) {
        SCOPED_TRACE(levelComplete ? "level complete" : "wheel");
        RemoteConfig::useLevelComplete = levelComplete;
        // The wheel flag is set on the frontier level, which moves on with each pass, so the
        // second pass prepares a different level.
        config->config.worlds[0].levels[config->mapLevel()].showSpin = !levelComplete;
        const int frontier = config->mapLevel();
        StartRun(0, frontier);
        scenes.clear();
        GameController::CompleteLevel();
        EXPECT_TRUE(popups.empty());
        // The result is written even though no popup opened, and the run goes on without the
        // player's answer.
        EXPECT_EQ(config->mapLevel(), frontier + 1) << "the result was written";
        EXPECT_EQ(MainModel::gameInfo->level, frontier + 1) << "the next level is on its way";
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "No level-end popup"));

    StartRun(0, 0);
    MainModel::totalHeart = 0;
    // With a save point set, the missing heart is what ends the run, and it ends as Fail rather
    // than the Restart seen without a save point.
    GameController::SavePoint(Vec2(6, 2));
    quits.clear();
    GameController::RestartLevel();
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(quits, (std::vector<QuitCall>{{QuitGameReason::Fail, false}}));
    EXPECT_FALSE(result().isComplete);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "No revive panel"));
}

TEST_F(GameControllerTest, FailingWritesAResultWithoutCoins) {
    StartRun(0, 0);
    MainModel::totalCoin = 40;
    info().levelCoin = 9;
    GameController::FailLevel();
    GameController::Quit(QuitGameReason::Fail, true);
    EXPECT_FALSE(result().isComplete);
    EXPECT_EQ(result().coin, 0);
    EXPECT_EQ(result().oldCoin, 40);
    EXPECT_EQ(MainModel::totalCoin, 40);
    // One entry: FailLevel writes the result and leaves the quitting to the Quit call.
    EXPECT_EQ(quits, (std::vector<QuitCall>{{QuitGameReason::Fail, true}}));
}

TEST_F(GameControllerTest, RestartSkipAndLeaveEachQuitWithTheirReasonAndRun) {
    StartRun(0, 0);
    info().levelCoin = 3;
    GameController::PickupKey("gate");
    GameController::RestartGame(true);
    EXPECT_EQ(info().level, 0);
    EXPECT_EQ(info().levelCoin, 0);
    EXPECT_TRUE(info().keys.empty());

    GameController::SkipLevel();
    EXPECT_EQ(config->mapLevel(), 1) << "passed with no stars";
    EXPECT_EQ(config->LoadPoints(0).at(0), 0);
    EXPECT_EQ(info().level, 1) << "the run of the new frontier";

    GameController::QuitLevel();
    EXPECT_EQ(MainModel::levelResult, nullptr) << "the home view gets no result";
    // All three quits carry true, the force flag that lets a quit through even when the view is
    // already leaving.
    EXPECT_EQ(quits, (std::vector<QuitCall>{{QuitGameReason::Restart, true},
                                            {QuitGameReason::Skip, true},
                                            {QuitGameReason::Back, true}}));
}

TEST_F(GameControllerTest, DoorKeysAreHeldAsAListAndOnlyAHeldKeyOpensItsLock) {
    StartRun(0, 0);
    std::vector<int> counts;
    std::vector<std::string> opened;
    Listen(GameController::keyPickupEvent, [&](int n) { counts.push_back(n); });
    Listen(GameController::keyActiveEvent, [&](const std::string& key, Vec2) { opened.push_back(key); });
    GameController::PickupKey("red");
    GameController::PickupKey("red");
    GameController::ActiveKey("blue", Vec2());
    GameController::ActiveKey("red", Vec2());
    GameController::RemoveKey("red");
    // Keys are not merged: red picked up twice counts 2, and RemoveKey drops one copy. ActiveKey
    // announces the held key but leaves it in the list, and blue, never picked up, opens nothing.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(opened, std::vector<std::string>{"red"});
}

TEST_F(GameControllerTest, MonsterDeathsReachTheDailyMissionsBeforeTheyAreCounted) {
    StartRun(0, 0);
    DailyMissionsManager::Subcribe();
    int killedWhenSeen = -1;
    Listen(GameController::monsterDeadEvent,
           [&](const GameController::ObjectRef&) { killedWhenSeen = result().monsterKilled; });
    GameController::MonsterDead(GameController::ObjectRef(scene().CreateObject("bone-pig")));
    // The event goes out before the counter rises, so listeners read the count without the monster
    // at hand: 0 inside the event, 1 after MonsterDead returns.
    EXPECT_EQ(killedWhenSeen, 0);
    EXPECT_EQ(result().monsterKilled, 1);
    EXPECT_EQ(DailyMissionsManager::lastMonster.Get()->name(), "bone-pig");
}
