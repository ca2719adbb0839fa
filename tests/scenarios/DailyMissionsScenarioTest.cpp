// The daily-missions screens through the game's own start-up into the home view, with the wall clock stood
// by the test: the popup's rows, claiming and skipping, the rows following the manager's roll-over, and the
// progress toasts of the popup hub.
#include <gtest/gtest.h>

#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "meta/DailyMissionUI.h"
#include "meta/IngamePopupDailyMission.h"
#include "meta/MainScene.h"
#include "meta/PopupDailyMissions.h"
#include "meta/PopupManager.h"
#include "platform/device/WallClock.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/HomeFixture.h"
#include "support/LookShot.h"

using namespace platform;

class DailyMissionsScenarioTest : public HomeFixture {
protected:
    void SetUp() override {
        WallClock::SetFake(1'800'000'000);
        adLatency = 0.1;
        HomeFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(WaitForHome());
        // The start-up sequence may open popups of its own; let them close.
        for (int i = 0; i < 600 && PopupManager::Instance()->CloseTop(); ++i)
            Step();
        Step(60);
    }
    void TearDown() override {
        HomeFixture::TearDown();
        WallClock::ClearFake();
    }
    PopupDailyMissions* OpenMissions() {
        MainScene* home = scene().FindObjectOfType<MainScene>();
        GameObject* button = home ? home->m_buttonDailyMissions.Get() : nullptr;
        EXPECT_TRUE(button && button->activeInHierarchy()) << "the home view offers the missions";
        if (!button)
            return nullptr;
        button->GetComponent<Button>()->Press();
        for (int i = 0; i < 60; ++i)
            Step();
        GameObject* popup = PopupManager::Instance()->Popup(PopupType::DailyMissions);
        return popup ? popup->GetComponent<PopupDailyMissions>() : nullptr;
    }
    static std::string TextOf(const Ref<Text>& t) { return t.Get() ? t->text : "<none>"; }
    // Every row shows the mission of its slot as the manager holds it now.
    static void ExpectRowsShowTheSlots(const PopupDailyMissions& popup) {
        for (int slot = 0; slot < DailyMissionsManager::SLOT_COUNT; ++slot) {
            SCOPED_TRACE(testing::Message() << "slot " << slot);
            const DailyMission& mission = *DailyMissionsManager::GetMission(slot);
            DailyMissionUI& row = *popup.m_missions[size_t(slot)];
            EXPECT_EQ(TextOf(row.m_name), mission.name);
            EXPECT_EQ(TextOf(row.m_progressText),
                      std::to_string(mission.progress) + "/" + std::to_string(mission.condition));
            EXPECT_EQ(Shown(row.m_coinHolder.Get()), mission.coinReward != 0)
                << "no coin reward, no coin holder";
            EXPECT_EQ(Shown(row.m_heartHolder.Get()), mission.heartReward != 0);
            EXPECT_EQ(Shown(row.m_claimButton.Get()), mission.completed && !mission.claimed);
        }
    }
    static bool Shown(GameObject* g) { return g && g->activeSelf(); }
    static bool Shown(Button* b) { return b && b->gameObject().activeSelf(); }
};

TEST_F(DailyMissionsScenarioTest, RowsShowTheSlotsAndClaimingPaysOnceWhileSkippingTakesAVideo) {
    PopupDailyMissions* popup = OpenMissions();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->m_missions.size(), size_t(DailyMissionsManager::SLOT_COUNT));
    LookShot("daily-missions");
    ExpectRowsShowTheSlots(*popup);
    EXPECT_EQ(TextOf(popup->m_countdown), DailyMissionsManager::GetCurrentCountDown());

    // A completed mission: claim shows and skip goes; the claim pays its rewards once.
    DailyMission& done = DailyMissionsManager::missions[1];
    done.AddProgress(done.condition, 1);
    DailyMissionUI& row = *popup->m_missions[1];
    row.Init(1);
    EXPECT_TRUE(Shown(row.m_claimButton.Get()));
    EXPECT_FALSE(Shown(row.m_skipButton.Get()));
    const int coins = MainModel::totalCoin, hearts = MainModel::totalHeart;
    row.m_claimButton->Press();
    EXPECT_EQ(MainModel::totalCoin, coins + done.coinReward);
    EXPECT_EQ(MainModel::totalHeart, hearts + done.heartReward);
    EXPECT_TRUE(done.claimed);
    EXPECT_FALSE(Shown(row.m_claimButton.Get()));
    EXPECT_FALSE(Shown(row.m_skipButton.Get()));
    row.ClaimOnClick();
    EXPECT_EQ(MainModel::totalCoin, coins + done.coinReward) << "claimed once";

    // Skipping swaps the mission only after the video, with the row's slide out and back.
    DailyMissionUI& kill = *popup->m_missions[2];
    const DailyMissionType before = DailyMissionsManager::GetMission(2)->type;
    kill.m_skipButton->Press();
    EXPECT_EQ(DailyMissionsManager::GetMission(2)->type, before) << "nothing before the video";
    // The simulated video runs its countdown before the reward.
    for (int i = 0;
         i < 60 * 12 && kill.skipping() == false && DailyMissionsManager::GetMission(2)->type == before; ++i)
        Step();
    Step(60 * 2);
    const DailyMission& replaced = *DailyMissionsManager::GetMission(2);
    EXPECT_NE(replaced.type, before);
    EXPECT_EQ(replaced.progress, 0);
    EXPECT_EQ(TextOf(kill.m_name), replaced.name);
    EXPECT_FALSE(kill.skipping());
    EXPECT_NEAR(kill.transform().localPosition().x, 0, 0.01f) << "the row is back in its place";
}

// A new day rolls the missions, and the open popup shows the new ones at once.
TEST_F(DailyMissionsScenarioTest, TheOpenPopupShowsTheNewMissionsWhenTheDayRollsOver) {
    PopupDailyMissions* popup = OpenMissions();
    ASSERT_NE(popup, nullptr);
    DailyMission& done = DailyMissionsManager::missions[1];
    done.AddProgress(done.condition, 1);
    popup->m_missions[1]->Init(1);
    ASSERT_TRUE(Shown(popup->m_missions[1]->m_claimButton.Get()));
    int rolls = 0;
    Subscription sub = DailyMissionsManager::rolloverEvent.Add([&] { ++rolls; });
    WallClock::Advance(DailyMissionsManager::DAY_SECONDS + 5);
    Step(3);
    EXPECT_EQ(rolls, 1);
    ExpectRowsShowTheSlots(*popup);
    EXPECT_EQ(TextOf(popup->m_countdown), "23:59:59");
    Step(120);
    EXPECT_EQ(rolls, 1) << "one roll a day";
}

// A mission that moves on slides in its toast, stacked under the toasts already on screen; a further change
// of the same mission restarts its progress so that the toast stays until the newest change has shown.
TEST_F(DailyMissionsScenarioTest, ProgressToastsStackAndTheNewestChangeKeepsItsToastOnScreen) {
    PopupManager* hub = PopupManager::Instance();
    ASSERT_EQ(hub->m_missionToasts.size(), size_t(DailyMissionsManager::SLOT_COUNT));
    auto barY = [&](int slot) {
        return hub->m_missionToasts[size_t(slot)]->m_missionBar->anchoredPosition().y;
    };
    // The start-up's own toasts (the login mission) have gone.
    auto anyRunning = [&] {
        for (const Ref<IngamePopupDailyMission>& t : hub->m_missionToasts)
            if (t->isRunning)
                return true;
        return false;
    };
    for (int i = 0; i < 600 && anyRunning(); ++i)
        Step();
    ASSERT_FALSE(anyRunning());
    DailyMissionsManager::missions[1].AddProgress(0, 1);
    Step(40);
    EXPECT_TRUE(hub->m_missionToasts[1]->isRunning);
    EXPECT_NEAR(barY(1), -200, 1);
    DailyMissionsManager::missions[2].AddProgress(0, 2);
    Step(40);
    EXPECT_NEAR(barY(2), -350, 1) << "below the one on screen";
    LookShot("mission-toasts");

    // The same mission again, 1.5 s later: its toast holds past the first change's end.
    Step(60);
    DailyMissionsManager::missions[1].AddProgress(0, 1);
    Step(60 * 2);
    EXPECT_TRUE(hub->m_missionToasts[1]->isRunning);
    EXPECT_NEAR(barY(1), -200, 1);
    Step(60 * 3);
    EXPECT_FALSE(hub->m_missionToasts[1]->isRunning);
    EXPECT_FALSE(hub->m_missionToasts[2]->isRunning);
    EXPECT_NEAR(barY(1), 0, 1);
}
