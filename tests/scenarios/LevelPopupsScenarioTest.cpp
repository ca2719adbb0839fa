// The popups and panels of a running level through the game's own start-up on the shipped content: the
// level-end popups, the pause panel, the revive panel and the checkpoint reward, with the simulated ad
// network filling every video or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>
#include <unistd.h>

#include "GameRegistration.h"
#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "core/SoundManager.h"
#include "level/GameController.h"
#include "level/GamePlayScene.h"
#include "level/LevelManager.h"
#include "level/LevelPlayHooks.h"
#include "level_objects/ObjectSavePoint.h"
#include "meta/CheckpointReward.h"
#include "meta/PanelBoostItems.h"
#include "meta/PanelPause.h"
#include "meta/PanelReviveRedBlue.h"
#include "meta/PanelReviveStick.h"
#include "meta/PopupCheckpoint.h"
#include "meta/PopupLevelComplete.h"
#include "meta/PopupManager.h"
#include "meta/PopupSpin.h"
#include "meta/PopupWin.h"
#include "platform/app/Engine.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/render/NullRenderer.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/util/ContentPaths.h"
#include "services/AdsManager.h"
#include "support/LoadingScreen.h"
#include "support/LookShot.h"

using namespace platform;
namespace fs = std::filesystem;

class LevelPopupsScenarioTest : public LoadingScreenFixture {
protected:
    double adFill = 1; // share of video requests the simulated network fills
    std::vector<std::pair<QuitGameReason, bool>> quits;
    std::vector<std::string> interstitials;
    Subscription quitSub;

    void SetUp() override {
        EngineFixture::SetUp();
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        SdkSettings settings;
        settings.dataDir =
            fs::temp_directory_path() / ("emberfall-level-popups-" + std::to_string(::getpid()));
        settings.ads.fill = adFill;
        settings.ads.latency = 0.1;
        settings.ads.rewardedSeconds = 0.5;
        settings.ads.interstitialSeconds = 0.5;
        ASSERT_NO_FATAL_FAILURE(StartLoadingScreen(settings));
        ASSERT_TRUE(RunUntil([] { return PopupManager::Instance() && ConfigLoader::Instance(); }));
        GameController::lastResult = "none";
        quitSub = GameController::quitEvent.Add([this](QuitGameReason r, bool f) {
            quits.push_back({r, f});
        });
    }
    void TearDown() override {
        quitSub.Disconnect();
        EngineFixture::TearDown();
        Sdk::Configure(SdkSettings{});
        Storage::SetCurrent(nullptr);
    }
    template <class Pred> bool RunUntil(Pred done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            Step();
        return done();
    }
    // Plays level `level` of world `world` (Normal) until it stands and the ad network is ready.
    void Play(int world, int level) {
        bool stands = false;
        Subscription sub = GameController::levelLoadedEvent.Add([&] { stands = true; });
        ASSERT_TRUE(RunUntil([] { return MainModel::gameInfo != nullptr; }));
        MainController::PlayGame(world, level, PlayMode::Normal);
        ASSERT_TRUE(RunUntil([&] { return stands; })) << "level " << world << "/" << level << " stands";
        Step(90); // the level is announced ready and a video has loaded
        quits.clear();
    }
    // The frontier is (world, level): what a player who has just reached it plays.
    void SetFrontier(int world, int level) {
        Storage::Current().SetInt("map-level", level);
        Storage::Current().SetInt("world-level", world);
        ConfigLoader::Instance()->SetWorldLevel(world);
        ConfigLoader::Instance()->SetMapLevel(level);
    }
    template <class T> T* Open(PopupType type) {
        PopupManager* hub = PopupManager::Instance();
        GameObject* popup = hub ? hub->Popup(type) : nullptr;
        return popup ? popup->GetComponent<T>() : nullptr;
    }
    template <class T> T* WaitFor(PopupType type) {
        RunUntil([&] { return Open<T>(type) != nullptr; }, 240);
        Step(20); // the panel has scaled in
        return Open<T>(type);
    }
    bool Closed(PopupType type) {
        // Gone from the hub's open list: its close animation is over and it is destroyed.
        return RunUntil(
            [&] {
                const std::vector<PopupType>& open = PopupManager::Instance()->Open();
                return std::find(open.begin(), open.end(), type) == open.end();
            },
            120);
    }
    // A press of a popup's button as the player makes it: only an interactable, shown button answers.
    static void Press(GameObject* root, const char* path) {
        GameObject* g = !root ? nullptr : *path ? root->Find(path) : root;
        ASSERT_NE(g, nullptr) << path;
        Button* b = g->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        if (g->activeInHierarchy())
            b->Press();
    }
    static std::string TextAt(GameObject* root, const char* path) {
        GameObject* g = root ? root->Find(path) : nullptr;
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Seconds of the game's fixed clock.
    void Wait(float seconds) { Step(int(seconds * 60 + 0.5f)); }
};

class LevelPopupsNoVideoTest : public LevelPopupsScenarioTest {
protected:
    LevelPopupsNoVideoTest() { adFill = 0; }
};

// A won level of the frontier shows its result once: the coins and the new stars are credited and stored
// before the popup opens, the popup shows them, and closing it or ending the level again adds nothing. The
// frontier's wheel level opens the win popup, any other the level-complete popup.
TEST_F(LevelPopupsScenarioTest, AWinShowsItsStarsAndPaysOnceThenTheNextLevelFollows) {
    struct Case {
        int level; // of world 0; the frontier
        PopupType popup;
        const char* next;  // the next button
        float nextShowsAt; // seconds after the popup opened: the win popup's wheel spins and pays first
    } cases[] = {{2, PopupType::LevelComplete, "panel/button-next", 1.2f},
                 {3, PopupType::Win, "panel/lucky-wheel/buttons/button-next", 6.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        SetFrontier(0, c.level);
        ASSERT_NO_FATAL_FAILURE(Play(0, c.level));
        GameInfo& info = *MainModel::gameInfo;
        LevelResult& result = *MainModel::levelResult;
        ASSERT_FALSE(result.isReplay);
        info.levelCoin = 10;
        result.point = 2;
        const int coins = MainModel::totalCoin, stars = MainModel::totalStar;
        const int paid = Math::CoinsFromUnits(10, MainModel::extraCoin, MainModel::hasBonusLevelCoin);

        GameController::CompleteLevel();
        EXPECT_EQ(MainModel::totalCoin, coins + paid) << "the coins are in before the popup opens";
        EXPECT_EQ(MainModel::totalStar, stars + 2);
        EXPECT_EQ(ConfigLoader::Instance()->mapLevel(), c.level + 1) << "the frontier moved on";
        PopupLevelEnd* popup = c.popup == PopupType::Win
                                   ? static_cast<PopupLevelEnd*>(WaitFor<PopupWin>(c.popup))
                                   : WaitFor<PopupLevelComplete>(c.popup);
        ASSERT_NE(popup, nullptr);
        GameObject& root = popup->gameObject();
        EXPECT_EQ(TextAt(&root, "panel/total-stars/value"), std::to_string(stars + 2));
        LookShot(c.popup == PopupType::Win ? "win" : "level-complete");
        int lit = 0;
        for (const Ref<Image>& star : popup->m_stars)
            lit += star->sprite == popup->m_starOn;
        EXPECT_EQ(lit, 2);
        if (auto* complete = dynamic_cast<PopupLevelComplete*>(popup)) {
            ASSERT_EQ(complete->rows().size(), 3u);
            EXPECT_EQ(complete->rows()[0]->value(), paid);
            EXPECT_EQ(complete->rows()[2]->value(), 2);
        }
        // The hero's win pose may end the level once more: nothing is credited twice.
        GameController::CompleteLevel();
        EXPECT_EQ(MainModel::totalCoin, coins + paid);
        EXPECT_EQ(MainModel::totalStar, stars + 2);

        Wait(c.nextShowsAt);
        ASSERT_TRUE(root.Find(c.next)->activeInHierarchy()) << "the next button shows";
        Press(&root, c.next);
        EXPECT_TRUE(Closed(c.popup));
        EXPECT_EQ(MainModel::totalStar, stars + 2);
        EXPECT_EQ(MainModel::gameInfo->level, c.level + 1) << "the next level is on its way";
    }
}

// Every slot label of the lucky wheel stands on one line whatever the slot's angle: a label turned across
// the wheel does not break into two at its box's narrow side.
TEST_F(LevelPopupsScenarioTest, TheLuckyWheelsLabelsStandOnOneLineAtEveryAngle) {
    SetFrontier(0, 3);
    ASSERT_NO_FATAL_FAILURE(Play(0, 3));
    GameController::CompleteLevel();
    auto* popup = WaitFor<PopupWin>(PopupType::Win);
    ASSERT_NE(popup, nullptr);
    auto* wheel = popup->gameObject().GetComponentInChildren<PopupSpin>();
    ASSERT_TRUE(wheel && wheel->config());
    std::set<std::string> labels;
    for (const LuckySpinConfig::Info& info : wheel->config()->luckySpinInfos)
        labels.insert(std::to_string(info.quantity));
    ASSERT_TRUE(labels.count("500") && labels.count("200")) << "the wide labels are on the wheel";

    NullRenderer screen;
    screen.BeginFrame(Color{0, 0, 0, 1});
    Engine::Tick(1.f / 60, &screen);
    int seen = 0;
    for (const NullRenderer::DrawnText& t : screen.Texts()) {
        if (!labels.count(t.text))
            continue;
        ++seen;
        const Vec2 open = screen.MeasureText(DrawSpace::Screen, t.text, t.pixelSize);
        const Vec2 drawn = screen.MeasureText(DrawSpace::Screen, t.text, t.pixelSize, float(t.wrapPixels));
        EXPECT_FLOAT_EQ(drawn.y, open.y) << "\"" << t.text << "\" breaks at " << t.wrapPixels << " pixels";
    }
    screen.EndFrame();
    EXPECT_GE(seen, int(wheel->config()->luckySpinInfos.size())) << "every slot's label is drawn";
}

// Doubling the coins pays the plain level coins once more, at once on the first running levels and after
// a watched video later; the x2 button then goes.
TEST_F(LevelPopupsScenarioTest, DoublingTheCoinsPaysOnceAndOnlyAfterAVideoPastTheFirstLevels) {
    for (int level : {2, 4}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        SetFrontier(0, level);
        ASSERT_NO_FATAL_FAILURE(Play(0, level));
        MainModel::gameInfo->levelCoin = 5;
        GameController::CompleteLevel();
        auto* popup = WaitFor<PopupLevelComplete>(PopupType::LevelComplete);
        ASSERT_NE(popup, nullptr);
        GameObject* x2 = popup->gameObject().Find("panel/button-x2");
        ASSERT_NE(x2, nullptr);
        const bool video = MainModel::levelResult->fakeLevelIndex > PopupLevelComplete::FREE_X2_LAST_LEVEL;
        EXPECT_EQ(x2->Find("video")->activeSelf(), video) << "the video mark";
        const int before = MainModel::totalCoin;
        const int plain = 5 * (MainModel::extraCoin + 3);
        Press(&popup->gameObject(), "panel/button-x2");
        if (video) {
            EXPECT_EQ(MainModel::totalCoin, before) << "nothing before the video's reward";
            EXPECT_FALSE(x2->GetComponent<Button>()->interactable) << "no second ask while one runs";
            Wait(1.5f);
        }
        EXPECT_EQ(MainModel::totalCoin, before + plain);
        EXPECT_FALSE(x2->activeSelf());
        EXPECT_EQ(MainModel::disableIntersNextLevel, video);
        MainModel::disableIntersNextLevel = false;
        Press(&popup->gameObject(), "panel/button-replay");
        EXPECT_TRUE(Closed(PopupType::LevelComplete));
    }
}

// Who goes home after a win: a tried skin, a mission of slots 1 to 3 waiting, every fifth running level from
// the back-to-home level on a first completion, or a boss's unlock level even on a replay.
TEST_F(LevelPopupsScenarioTest, TheWayHomeAfterAWinFollowsSkinsMissionsTheFifthLevelsAndBosses) {
    ASSERT_NO_FATAL_FAILURE(Play(0, 1));
    RemoteConfig::levelBackToMain = 5;
    int bossLevel = -1;
    for (const BossConfig& boss : ConfigLoader::Instance()->config.bossLevels)
        if (boss.unlockLevel > 10 && boss.unlockLevel % 5 != 0)
            bossLevel = boss.unlockLevel;
    ASSERT_GT(bossLevel, 0) << "a boss unlocked off the fifth levels";
    struct Case {
        const char* name;
        int running;
        bool replay, triedSkin;
        bool home;
    } cases[] = {
        {"fifth", 5, false, false, true},
        {"tenth", 10, false, false, true},
        {"seventh", 7, false, false, false},
        {"tenth replayed", 10, true, false, false},
        {"boss level replayed", bossLevel, true, false, true},
        {"tried skin", 7, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainModel::levelResult->fakeLevelIndex = c.running;
        MainModel::levelResult->isReplay = c.replay;
        MainModel::hasTriedSkin = c.triedSkin;
        EXPECT_EQ(PopupLevelEnd::CheckLevelBackToMain(), c.home);
    }
    MainModel::hasTriedSkin = false;
    MainModel::levelResult->fakeLevelIndex = 7;
    MainModel::levelResult->isReplay = false;
    // A mission waiting in slot 0 keeps the player going; one in slots 1 to 3 sends him home.
    for (int slot = 0; slot < DailyMissionsManager::SLOT_COUNT; ++slot) {
        SCOPED_TRACE(testing::Message() << "mission slot " << slot);
        for (DailyMission& m : DailyMissionsManager::missions)
            m.completed = m.claimed = false;
        DailyMissionsManager::missions[size_t(slot)].completed = true;
        EXPECT_EQ(PopupLevelEnd::CheckLevelBackToMain(), slot > 0);
    }
}

// A death without hearts offers the revive for ten seconds of game time: a watched video revives at the
// save point, the countdown running out or the close button fails the level and leaves with Fail.
TEST_F(LevelPopupsScenarioTest, ARevivalNeedsAWatchedVideoAndTheOfferRunsOutAfterTenSeconds) {
    enum class End { Video, Timeout, Close };
    for (End end : {End::Video, End::Timeout, End::Close}) {
        SCOPED_TRACE(int(end));
        ASSERT_NO_FATAL_FAILURE(Play(0, 1));
        MainModel::totalHeart = 0;
        GameController::SavePoint({4, 1});
        GameController::RestartLevel();
        auto* panel = WaitFor<PanelReviveStick>(PopupType::ReviveStick);
        ASSERT_NE(panel, nullptr);
        GameObject& root = panel->gameObject();
        EXPECT_EQ(TextAt(&root, "panel/countdown"), "(10)");
        switch (end) {
        case End::Video:
            Press(&root, "panel/button-revive");
            EXPECT_FALSE(panel->counting()) << "pressing revive stops the countdown";
            EXPECT_TRUE(Closed(PopupType::ReviveStick));
            EXPECT_EQ(GameController::lastResult, "none") << "revived, not failed";
            EXPECT_TRUE(quits.empty());
            break;
        case End::Timeout:
            Wait(8.8f);
            EXPECT_EQ(TextAt(&root, "panel/countdown"), "(1)");
            EXPECT_TRUE(quits.empty());
            Wait(1.f);
            EXPECT_EQ(GameController::lastResult, "failed");
            break;
        case End::Close:
            Press(&root, "panel/button-close");
            EXPECT_EQ(GameController::lastResult, "failed");
            break;
        }
        if (end != End::Video) {
            EXPECT_EQ(quits, (std::vector<std::pair<QuitGameReason, bool>>{{QuitGameReason::Fail, true}}));
        }
        if (end != End::Video) {
            ASSERT_TRUE(RunUntil([&] { return MainModel::currentSceneType == SceneType::Home; }));
            Step(60);
            // The player leaves the home view's own popups before playing again.
            ASSERT_TRUE(RunUntil([] { return !PopupManager::Instance()->CloseTop(); }));
        }
        GameController::lastResult = "none";
    }
}

// Without a video to show, revive asks, shows the notice, revives nothing and stays with its buttons; the
// countdown no longer runs, so only the close button ends the offer.
TEST_F(LevelPopupsNoVideoTest, WithoutAVideoTheRevivePanelWaitsForItsButtons) {
    ASSERT_NO_FATAL_FAILURE(Play(0, 1));
    MainModel::totalHeart = 0;
    GameController::RestartLevel();
    auto* panel = WaitFor<PanelReviveStick>(PopupType::ReviveStick);
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> notices;
    Subscription sub = MainController::noticeEvent.Add([&](const std::string& m) { notices.push_back(m); });
    Press(&panel->gameObject(), "panel/button-revive");
    Wait(12);
    EXPECT_FALSE(notices.empty()) << "the no-video notice";
    ASSERT_NE(Open<PanelReviveStick>(PopupType::ReviveStick), nullptr) << "still offered";
    EXPECT_TRUE(quits.empty());
    EXPECT_TRUE(panel->m_buttonRevive->interactable) << "the button is back for another try";
    Press(&panel->gameObject(), "panel/button-close");
    EXPECT_EQ(GameController::lastResult, "failed");
    EXPECT_EQ(quits, (std::vector<std::pair<QuitGameReason, bool>>{{QuitGameReason::Fail, true}}));
}

// Escape pauses the level (game time stands still), the panel resumes, restarts or leaves, and skipping is
// offered only on the frontier level; the switches are stored.
TEST_F(LevelPopupsScenarioTest, PauseFreezesTheLevelResumesRestartsOrLeavesAndStoresItsSwitches) {
    SetFrontier(0, 3);
    ASSERT_NO_FATAL_FAILURE(Play(0, 3));
    auto pause = [&] {
        Input::QueueKey(Key::Escape, true);
        Input::BeginFrame();
        Step();
        Input::QueueKey(Key::Escape, false);
        Input::BeginFrame();
        Step();
        return WaitFor<PanelPause>(PopupType::Pause);
    };
    PanelPause* panel = pause();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TimeScale::Effective(), 0.f);
    EXPECT_TRUE(MainModel::paused);
    EXPECT_TRUE(panel->m_buttonSkip->interactable) << "the frontier can be skipped";

    // The switches flip what is stored.
    const bool music = SoundManager::IsMusicOn();
    Press(&panel->gameObject(), "panel/button-music");
    EXPECT_EQ(SoundManager::IsMusicOn(), !music);
    EXPECT_EQ(panel->m_music->isOn(), !music);
    const int buzzes = Device::VibrationCount();
    Press(&panel->gameObject(), "panel/button-vibration");
    EXPECT_EQ(Storage::Current().GetInt(PanelPause::VIBRATION_SETTING, 1), 0);
    EXPECT_FALSE(Device::VibrationEnabled());
    Press(&panel->gameObject(), "panel/button-vibration");
    EXPECT_EQ(Storage::Current().GetInt(PanelPause::VIBRATION_SETTING, 1), 1);
    EXPECT_EQ(Device::VibrationCount(), buzzes + 1) << "the switch turned on buzzes once";

    Press(&panel->gameObject(), "panel/button-resume");
    EXPECT_TRUE(Closed(PopupType::Pause));
    EXPECT_EQ(TimeScale::Effective(), 1.f);
    EXPECT_FALSE(MainModel::paused);

    panel = pause();
    ASSERT_NE(panel, nullptr);
    Press(&panel->gameObject(), "panel/button-restart");
    EXPECT_EQ(quits, (std::vector<std::pair<QuitGameReason, bool>>{{QuitGameReason::Restart, true}}));
    EXPECT_TRUE(Closed(PopupType::Pause));
    EXPECT_EQ(TimeScale::Effective(), 1.f);

    // A replayed level cannot be skipped; home leaves with Back and no result.
    ASSERT_NO_FATAL_FAILURE(Play(0, 1));
    panel = pause();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->m_buttonSkip->interactable);
    EXPECT_EQ(panel->m_buttonSkip->TargetGraphic()->material, UiMaterial::Grey);
    Press(&panel->gameObject(), "panel/button-skip");
    EXPECT_TRUE(quits.empty());
    Press(&panel->gameObject(), "panel/button-home");
    EXPECT_EQ(quits, (std::vector<std::pair<QuitGameReason, bool>>{{QuitGameReason::Back, true}}));
    EXPECT_EQ(MainModel::levelResult, nullptr);
}

// Skipping the frontier from the pause panel takes a watched video, then the next level is played.
TEST_F(LevelPopupsScenarioTest, SkippingFromThePausePanelTakesAVideoAndMovesTheFrontier) {
    SetFrontier(0, 3);
    ASSERT_NO_FATAL_FAILURE(Play(0, 3));
    GamePlayScene* view = scene().FindObjectOfType<GamePlayScene>();
    ASSERT_NE(view, nullptr);
    view->ShowPanelPauseOnclick();
    auto* panel = WaitFor<PanelPause>(PopupType::Pause);
    ASSERT_NE(panel, nullptr);
    Press(&panel->gameObject(), "panel/button-skip");
    EXPECT_TRUE(quits.empty()) << "nothing before the video";
    Wait(1.5f);
    EXPECT_EQ(quits, (std::vector<std::pair<QuitGameReason, bool>>{{QuitGameReason::Skip, true}}));
    EXPECT_EQ(ConfigLoader::Instance()->mapLevel(), 4);
    EXPECT_TRUE(Closed(PopupType::Pause));
}

// The reward checkpoint of level 1-2: touching it freezes the level and spins both reels on real time; the
// free reel pays its row at the claim, the other only after a watched video; back shows after 3.5 s and,
// when no video was watched, closes with the checkpoint interstitial.
class CheckpointRewardScenario : public LevelPopupsScenarioTest {
protected:
    PopupCheckpoint* TouchTheRewardCheckpoint() {
        Play(0, 2);
        LevelManager* loader = scene().FindObjectOfType<LevelManager>();
        GameObject* level = loader ? loader->level() : nullptr;
        GameObject* checkpoint = level ? level->Find("checkpoint-1") : nullptr;
        GameObject* hero = level ? level->Find("hero") : nullptr;
        if (!checkpoint || !hero)
            return nullptr;
        EXPECT_TRUE(checkpoint->GetComponent<ObjectSavePoint>()->m_hasReward);
        if (auto* body = hero->GetComponent<Rigidbody2D>())
            body->SetPosition(checkpoint->transform().position().xy() + Vec2{0, 0.5f});
        return WaitFor<PopupCheckpoint>(PopupType::Checkpoint);
    }
    // The profile total a reel's row pays into.
    static int Total(CheckpointRewardType type) {
        switch (type) {
        case CheckpointRewardType::Coin:
            return MainModel::totalCoin;
        case CheckpointRewardType::Heart:
            return MainModel::totalHeart;
        case CheckpointRewardType::Crystal:
            return MainModel::totalCrystal;
        default:
            return 0;
        }
    }
    static bool Paid(const CheckpointReward& reel, int before) {
        const CheckpointReward::Reward& row = reel.m_rewards[size_t(reel.winnerIndex())];
        switch (row.m_rewardType) {
        case CheckpointRewardType::Weapon:
            return !MainModel::tryWeapon.empty();
        case CheckpointRewardType::Skin:
            return MainModel::trySkin == reel.rewardSkinName() && !reel.rewardSkinName().empty();
        case CheckpointRewardType::Heal:
            return reel.claimed();
        default:
            return Total(row.m_rewardType) == before + row.m_value;
        }
    }
};

TEST_F(CheckpointRewardScenario, TheFreeReelPaysAtTheClaimTheOtherAfterAVideoAndBackOffersTheInterstitial) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "video watched" : "no video");
        Random::Seed(watch ? 3 : 11);
        PopupCheckpoint* popup = TouchTheRewardCheckpoint();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TimeScale::Effective(), 0.f) << "the level stands still";
        ASSERT_EQ(popup->m_items.size(), 2u);
        CheckpointReward& free = *popup->m_items[0];
        CheckpointReward& bonus = *popup->m_items[1];
        ASSERT_TRUE(free.m_isFree);
        ASSERT_FALSE(bonus.m_isFree);
        EXPECT_FALSE(free.m_claimButton->activeSelf()) << "nothing to claim while the reel turns";
        Wait(2.5f);
        LookShot("checkpoint");
        ASSERT_GE(free.winnerIndex(), 0);
        ASSERT_GE(bonus.winnerIndex(), 0);
        EXPECT_TRUE(free.m_claimButton->activeSelf());
        // The strip settles with the winning row in the window.
        EXPECT_NEAR(free.m_container->anchoredPosition().y,
                    CheckpointReward::WinnerY(free.m_rewardCount, free.winnerIndex()), 1);
        EXPECT_FALSE(popup->m_backButton->activeSelf());

        const CheckpointRewardType freeType = free.m_rewards[size_t(free.winnerIndex())].m_rewardType;
        int before = Total(freeType);
        Press(free.m_claimButton.Get(), "");
        EXPECT_TRUE(Paid(free, before)) << "the free reel pays at once";
        EXPECT_FALSE(free.m_claimButton->activeSelf()) << "one claim";

        if (watch) {
            before = Total(bonus.m_rewards[size_t(bonus.winnerIndex())].m_rewardType);
            Press(bonus.m_claimButton.Get(), "");
            EXPECT_FALSE(bonus.claimed()) << "nothing before the video's reward";
            Wait(1.5f);
            EXPECT_TRUE(bonus.claimed());
            EXPECT_TRUE(Paid(bonus, before));
            EXPECT_TRUE(popup->WatchedAds());
        }
        Wait(1.5f);
        ASSERT_TRUE(popup->m_backButton->activeSelf()) << "back shows after 3.5 s";
        // The interstitial asked for (the pacing rule decides whether one shows).
        std::vector<std::string> asked;
        auto service = AdsHooks::showInterstitial;
        AdsHooks::showInterstitial = [&](const std::string& placement, const AdsHooks::Action& next) {
            asked.push_back(placement);
            next();
        };
        Press(popup->m_backButton.Get(), "");
        AdsHooks::showInterstitial = service;
        EXPECT_TRUE(Closed(PopupType::Checkpoint));
        EXPECT_EQ(TimeScale::Effective(), 1.f);
        EXPECT_EQ(asked, watch ? std::vector<std::string>{} : std::vector<std::string>{"CHECKPOINT_REWARD"});
        Storage::Current().DeleteKey("checkpoint-collected-levels"); // offered again on the next visit
    }
}

// Without a video, a reel that asks for one pays nothing.
TEST_F(LevelPopupsNoVideoTest, ACheckpointReelThatAsksForAVideoPaysNothingWithoutOne) {
    SetFrontier(0, 2);
    ASSERT_NO_FATAL_FAILURE(Play(0, 2));
    MainController::OpenPopup(PopupType::Checkpoint, true);
    auto* popup = WaitFor<PopupCheckpoint>(PopupType::Checkpoint);
    ASSERT_NE(popup, nullptr);
    Wait(2.5f);
    CheckpointReward& bonus = *popup->m_items[1];
    const int coins = MainModel::totalCoin, hearts = MainModel::totalHeart,
              crystals = MainModel::totalCrystal;
    Press(bonus.m_claimButton.Get(), "");
    Wait(2);
    EXPECT_FALSE(bonus.claimed());
    EXPECT_TRUE(MainModel::trySkin.empty());
    EXPECT_TRUE(MainModel::tryWeapon.empty());
    EXPECT_EQ(std::tuple(MainModel::totalCoin, MainModel::totalHeart, MainModel::totalCrystal),
              std::tuple(coins, hearts, crystals));
    EXPECT_TRUE(bonus.m_claimButton->activeSelf()) << "still there for another try";
    EXPECT_FALSE(popup->WatchedAds());
}

// A booster level offers its boosts as it begins: the health boost bought with exactly its price leaves 0
// coins and doubles the run's hearts, the damage boost needs a watched video when the coins are short and
// then doubles the hero's hits; the panel closes half a second after the last boost is taken.
TEST_F(LevelPopupsScenarioTest, ABoosterLevelOffersBoostsThatApplyWhenTakenAndThePanelThenCloses) {
    SetFrontier(0, 6);
    MainModel::totalCoin = 0;
    ASSERT_NO_FATAL_FAILURE(Play(0, 6));
    auto* panel = WaitFor<PanelBoostItems>(PopupType::BoostItems);
    ASSERT_NE(panel, nullptr) << "the boosts are offered at the start of level 6";
    LookShot("boost-panel");
    GameObject& root = panel->gameObject();
    EXPECT_EQ(TextAt(&root, "panel/row-damage/title"), "X2 DAMAGE");
    EXPECT_EQ(TextAt(&root, "panel/row-health/title"), "X2 HEALTH");
    EXPECT_EQ(panel->count(), 2);
    const int price = panel->m_offerHealth.price;
    EXPECT_FALSE(root.Find("panel/row-health/button-buy")->GetComponent<Button>()->interactable)
        << "too few coins";
    Press(&root, "panel/row-health/button-buy");
    EXPECT_EQ(MainModel::gameInfo->health, 3) << "nothing without the coins";

    MainController::UpdateCoin(price);
    EXPECT_TRUE(root.Find("panel/row-health/button-buy")->GetComponent<Button>()->interactable)
        << "affordable once the coins are there";
    Press(&root, "panel/row-health/button-buy");
    EXPECT_EQ(MainModel::totalCoin, 0);
    EXPECT_EQ(MainModel::gameInfo->health, 3 * panel->m_offerHealth.ratio);
    EXPECT_FALSE(root.Find("panel/row-health/button-buy")->activeSelf());

    Press(&root, "panel/row-damage/button-get");
    EXPECT_EQ(MainModel::gameInfo->damageRatio, 1) << "nothing before the video";
    Wait(1.2f);
    EXPECT_EQ(MainModel::gameInfo->damageRatio, panel->m_offerDamage.ratio);
    EXPECT_TRUE(Closed(PopupType::BoostItems));
}

// Escape (or the controller's Back) on a level's panel takes that panel's own way out: the pause panel
// resumes, the revive offer is declined and the level fails, a won level goes home.
TEST_F(LevelPopupsScenarioTest, TheBackButtonTakesEachPanelsOwnWayOut) {
    auto back = [] {
        Input::QueueKey(Key::Escape, true);
        Input::BeginFrame();
        Step();
        Input::QueueKey(Key::Escape, false);
        Input::BeginFrame();
        Step();
    };
    using Quits = std::vector<std::pair<QuitGameReason, bool>>;
    SetFrontier(0, 3);
    ASSERT_NO_FATAL_FAILURE(Play(0, 3));
    scene().FindObjectOfType<GamePlayScene>()->ShowPanelPauseOnclick();
    ASSERT_NE(WaitFor<PanelPause>(PopupType::Pause), nullptr);
    back();
    EXPECT_TRUE(Closed(PopupType::Pause));
    EXPECT_TRUE(quits.empty()) << "resumed";
    EXPECT_EQ(TimeScale::Effective(), 1.f);

    MainModel::totalHeart = 0;
    GameController::RestartLevel();
    ASSERT_NE(WaitFor<PanelReviveStick>(PopupType::ReviveStick), nullptr);
    back();
    EXPECT_EQ(GameController::lastResult, "failed");
    EXPECT_EQ(quits, (Quits{{QuitGameReason::Fail, true}}));

    ASSERT_NO_FATAL_FAILURE(Play(0, 3));
    GameController::CompleteLevel();
    ASSERT_NE(WaitFor<PopupWin>(PopupType::Win), nullptr);
    back();
    EXPECT_EQ(quits, (Quits{{QuitGameReason::Win, false}}));
}
