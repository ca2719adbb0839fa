// The idle chest of the level view on the shipped content, with the wall clock stood by the test: each
// chest of the cycle waits its time on the wall clock, opens only when ready, pays its coins or hearts and
// hands over to the next chest; the place in the cycle and the running wait are stored.
#include <gtest/gtest.h>

#include "GameRegistration.h"
#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "level/CutSceneController.h"
#include "level/GameController.h"
#include "meta/IdleChestManager.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/device/WallClock.h"
#include "platform/log/Log.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/util/ContentPaths.h"
#include "support/LoadingScreen.h"
#include "support/LookShot.h"

using namespace platform;

class IdleChestScenarioTest : public LoadingScreenFixture {
protected:
    static constexpr double T0 = 1'800'000'000; // seconds since 1970, UTC

    void SetUp() override {
        EngineFixture::SetUp();
        WallClock::SetFake(T0);
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        // A player who has reached the level where the chest first shows.
        Storage::Current().SetInt("map-level", 3);
        ASSERT_NO_FATAL_FAILURE(StartLoadingScreen(SdkSettings{}));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        WallClock::ClearFake();
        Sdk::Configure(SdkSettings{});
        Storage::SetCurrent(nullptr);
    }
    template <class Pred> bool RunUntil(Pred done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            Step();
        return done();
    }
    IdleChestManager* Chest() {
        RunUntil([] {
            auto* chest = Scene::Get().FindObjectOfType<IdleChestManager>();
            return chest && chest->gameObject().activeInHierarchy();
        });
        Step(5);
        return scene().FindObjectOfType<IdleChestManager>();
    }
    static std::string Timer(IdleChestManager& chest) {
        Text* t = chest.m_timerText.Get();
        return t && t->gameObject().activeInHierarchy() ? t->text : "<hidden>";
    }
    // Stands the wall clock `seconds` on and lets a second of the game pass.
    void Advance(double seconds) {
        WallClock::Advance(seconds);
        Step(61);
    }
};

TEST_F(IdleChestScenarioTest, EachChestWaitsOnTheWallClockPaysItsRewardOnceAndTheCycleGoesRound) {
    IdleChestManager* chest = Chest();
    ASSERT_NE(chest, nullptr) << "the chest shows from the frontier's level 3";
    ASSERT_GE(chest->m_chestConditions.size(), 3u);
    const size_t cycle = chest->m_chestConditions.size();
    Button* button = chest->m_button.Get();
    ASSERT_NE(button, nullptr);
    for (size_t round = 0; round <= cycle; ++round) {
        const size_t index = round % cycle;
        SCOPED_TRACE(testing::Message() << "chest " << index);
        ASSERT_EQ(chest->currentChestIndex(), int(index));
        const int wait = chest->m_chestConditions[index];
        const IdleChestReward reward = chest->m_chestReward[index];
        // Waits of an hour or more read h:mm:ss, shorter ones mm:ss.
        const std::string expected = wait >= 3600
                                         ? std::to_string(wait / 3600) + ":00:00"
                                         : (wait / 60 < 10 ? "0" : "") + std::to_string(wait / 60) + ":00";
        EXPECT_EQ(Timer(*chest), expected);
        EXPECT_FALSE(button->interactable);
        if (round == 0)
            LookShot("idle-chest-waiting");
        const int coins = MainModel::totalCoin, hearts = MainModel::totalHeart;
        chest->OnChestClick();
        Step(10);
        EXPECT_FALSE(chest->Claiming()) << "a chest still waiting does not open";

        // The wall clock runs on (the game may even be closed meanwhile); a second of play later it is ready.
        Advance(wait - 2);
        EXPECT_NE(Timer(*chest), "Ready");
        Advance(2);
        EXPECT_EQ(Timer(*chest), "Ready");
        EXPECT_TRUE(button->interactable);
        button->Press();
        EXPECT_TRUE(chest->Claiming());
        Step(60);
        if (round == 0)
            LookShot("idle-chest-paying");
        Step(60 * 3);
        EXPECT_FALSE(chest->Claiming()) << "the next chest is shown";
        if (reward.rewardType == IdleRewardType::Coin) {
            EXPECT_EQ(MainModel::totalCoin, coins + reward.value)
                << "the full value, whatever the coins shown";
            EXPECT_EQ(MainModel::totalHeart, hearts);
        } else {
            EXPECT_EQ(MainModel::totalHeart, hearts + reward.value);
            EXPECT_EQ(MainModel::totalCoin, coins);
        }
        const size_t next = (index + 1) % cycle;
        EXPECT_EQ(Storage::Current().GetInt(IdleChestManager::KEY_INDEX, -1), int(next));
        EXPECT_EQ(chest->currentChestIndex(), int(next));
    }
}

// A chest kind the chest cannot pay is skipped with a log line and the cycle goes on; a chest put away
// during a cutscene comes back when the HUD does.
TEST_F(IdleChestScenarioTest, AnUnpaidKindIsSkippedAndAChestHiddenByACutsceneComesBack) {
    IdleChestManager* chest = Chest();
    ASSERT_NE(chest, nullptr);
    chest->m_chestReward[0].rewardType = IdleRewardType::Skin;
    const int coins = MainModel::totalCoin, hearts = MainModel::totalHeart;
    LogCapture log;
    Advance(chest->m_chestConditions[0] + 1);
    chest->OnChestClick();
    Step(60);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "cannot pay"));
    EXPECT_EQ(chest->currentChestIndex(), 1) << "the cycle moved on";
    EXPECT_EQ(std::pair(MainModel::totalCoin, MainModel::totalHeart), std::pair(coins, hearts));

    // A cutscene starts while the chest hides: it stays put away until the HUD comes back.
    CutSceneController::transitionEvent.Raise(true, 0.5f, false);
    Step(60 * 3);
    EXPECT_FALSE(chest->gameObject().activeSelf());
    GameController::ActivateUI(true);
    Step(70);
    EXPECT_TRUE(chest->gameObject().activeInHierarchy());
    EXPECT_EQ(Timer(*chest), "05:00") << "the next chest's wait runs";
}
