/*
 * Drives the static daily mission manager with a fake clock, an in-memory store and the shipped
 * configuration. Mission state lives twice, in the manager's statics and under string keys in the
 * store, and the first call that needs it either restores the stored slots or rolls new ones. The
 * tests therefore prepare the store and the clock before they touch the manager, and Relaunch
 * drops the statics while keeping the store to show which of the two a value came from.
 */
#include "core/DailyMissionsManager.h"

#include <gtest/gtest.h>

#include "core/CoreHooks.h"
#include "platform/random/Random.h"
#include "platform/util/DateFormat.h"
#include "tests/core/CoreFixture.h"

using namespace platform;

namespace {
constexpr double T0 = 1709251200; // 2024-03-01 00:00:00 UTC
constexpr int ZONE = 7 * 3600;    // the player's clock runs 7 h ahead of UTC
} // namespace

class DailyMissionsManagerTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The base SetUp clears any fake clock, so the fake time has to be set after it.
        WallClock::SetFake(T0, ZONE);
        LoadShippedConfig();
    }
    // Missions as a player left them: no roll is due.
    void StoreSlots(const char* general, const char* kill) {
        // A launch time equal to now means that no time has passed, so the first use restores
        // these slots. Call this before anything else uses the manager.
        store().SetString("last-launch-time", DateFormat::FormatDateTime(WallClock::LocalNow()));
        const char* types[] = {"Login", general, kill, "CompleteAll"};
        for (int i = 0; i < 4; ++i) {
            store().SetString("daily-mission-type-" + std::to_string(i), types[i]);
            // Slot 0, the login, is stored as already done with progress 1, and the other three
            // start from 0.
            store().SetInt("daily-mission-progress-" + std::to_string(i), i == 0 ? 1 : 0);
            store().SetInt("daily-mission-claimed-" + std::to_string(i), 0);
        }
    }
    // The application restarts: every static back to its start value, the store kept.
    void Relaunch() {
        // Read before the reset and set again after it, so the restarted run sees the same
        // instant, including any time a test has advanced.
        double now = WallClock::UtcNowSeconds();
        Engine::ResetForTests();
        WallClock::SetFake(now, ZONE);
        LoadShippedConfig();
    }
};

TEST_F(DailyMissionsManagerTest, FirstUseRollsFourMissionsAndCountsTheLogin) {
    const DailyMission* login = DailyMissionsManager::GetMission(0);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->type, DailyMissionType::Login);
    EXPECT_TRUE(login->completed) << "logging in counts at once";
    EXPECT_EQ(DailyMissionsManager::GetMission(3)->type, DailyMissionType::CompleteAll);
    EXPECT_EQ(DailyMissionsManager::GetMission(3)->progress, 1) << "the login's completion counts toward it";
    int general = int(DailyMissionsManager::GetMission(1)->type);
    int kill = int(DailyMissionsManager::GetMission(2)->type);
    EXPECT_TRUE(general >= 2 && general <= 7);
    EXPECT_TRUE(kill >= 8 && kill <= 12);
    // The launch time is kept in local time: midnight UTC plus the 7 hour zone gives 07:00:00.
    EXPECT_EQ(store().GetString("last-launch-time"), "2024-03-01 07:00:00");
    EXPECT_EQ(DailyMissionsManager::GetMission(1)->name,
              ConfigLoader::Instance()->dailyMissionsConfig.GetName(DailyMissionType(general)));
    // Without a slot the check covers the missions together, and the finished login is enough to
    // make it true.
    EXPECT_TRUE(DailyMissionsManager::CheckCompleted());
}

TEST_F(DailyMissionsManagerTest, NewMissionsComeAfterTwentyFourHoursNotBefore) {
    struct Case {
        double elapsed;
        bool rolls;
    } cases[] = {{23 * 3600 + 59 * 60, false}, {24 * 3600, true}, {-3600, false}};
    // One minute short of 24 hours must not roll, exactly 24 hours must, and a clock set back by
    // an hour must not. Each case starts from an empty store and fresh statics, so no earlier roll
    // leaks into it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.elapsed);
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        Engine::ResetForTests();
        WallClock::SetFake(T0, ZONE);
        LoadShippedConfig();
        // This is the first use in the case, so it rolls the missions and stores the launch time,
        // then marks the login claimed. That claim is the trace that tells a restore from a new
        // roll later on.
        DailyMissionsManager::OnMissionClaimed(0);
        const std::string rolledAt = store().GetString("last-launch-time");

        // Within the same run: the check says whether the level view must roll.
        WallClock::Advance(k.elapsed);
        EXPECT_EQ(DailyMissionsManager::CheckNewDay(), k.rolls);
        if (!k.rolls && k.elapsed > 0) {
            // 24:00:00 less the 23:59:00 that passed leaves one minute. The case with the clock
            // set back is left out of this check.
            EXPECT_EQ(DailyMissionsManager::GetCurrentCountDown(), "00:01:00");
        }

        // After a restart: the state is rolled or restored on first use.
        Relaunch();
        const DailyMission* login = DailyMissionsManager::GetMission(0);
        ASSERT_TRUE(login);
        // A restored login is still claimed, while a newly rolled one starts unclaimed.
        EXPECT_EQ(login->claimed, !k.rolls);
        EXPECT_EQ(store().GetString("last-launch-time") != rolledAt, k.rolls);
        EXPECT_EQ(store().GetInt("daily-mission-claimed-0"), k.rolls ? 0 : 1);
    }
}

TEST_F(DailyMissionsManagerTest, ProgressHooksCountTheirKindAndCompleteAllFollows) {
    StoreSlots("Coins", "KillSkeleton");
    int toasts = 0;
    auto sub = DailyMissionsManager::updateMissionProgress.Add([&](const DailyMission&, int) { ++toasts; });

    // Zero and negative amounts are ignored and must not raise the progress event either.
    DailyMissionsManager::OnCoinCollect(0);
    DailyMissionsManager::OnCoinCollect(-50);
    DailyMissionsManager::OnLevelComplete(); // no Levels mission today
    EXPECT_EQ(toasts, 0);

    DailyMissionsManager::OnCoinCollect(1500);
    const DailyMission* coins = DailyMissionsManager::GetMission(1);
    EXPECT_TRUE(coins->completed);
    EXPECT_EQ(coins->progress, 1000) << "shown at the target";
    EXPECT_EQ(store().GetInt("daily-mission-progress-1"), 1500) << "stored as counted";
    // Slot 3 was stored with 0, so the finished coins mission brings it to 1. The login was
    // restored as already done and isn't counted a second time.
    EXPECT_EQ(DailyMissionsManager::GetMission(3)->progress, 1);
    DailyMissionsManager::OnCoinCollect(10);
    EXPECT_EQ(store().GetInt("daily-mission-progress-1"), 1500) << "a completed mission ignores progress";

    // Kills: one count per monster, by its object name, case-sensitive.
    GameObject* archer = scene().CreateObject("skeleton-archer");
    GameObject* capital = scene().CreateObject("Skeleton");
    DailyMissionsManager::OnMonsterDead(archer);
    DailyMissionsManager::OnMonsterDead(archer);
    DailyMissionsManager::OnMonsterDead(capital);
    EXPECT_EQ(DailyMissionsManager::GetMission(2)->progress, 1);

    // The hook is added to the level hub once, however often the level loader asks.
    Event<Ref<GameObject>> monsterDead;
    // Stands in for the level's event hub: it wraps the given handler and returns the subscription
    // to the manager.
    LevelHooks::subscribeMonsterDead = [&](LevelHooks::MonsterDeadHandler h) {
        return monsterDead.Add([h](Ref<GameObject> m) { h(m); });
    };
    DailyMissionsManager::Subcribe();
    DailyMissionsManager::Subcribe();
    // The kill count alone wouldn't reveal a double subscription, because the same monster counts
    // only once, so the subscribers are counted directly.
    EXPECT_EQ(monsterDead.SubscriberCount(), 1u);
    monsterDead.Raise(scene().CreateObject("skeleton"));
    EXPECT_EQ(DailyMissionsManager::GetMission(2)->progress, 2);
}

TEST_F(DailyMissionsManagerTest, SkipDrawsAKindNoSlotHoldsAndSlotsAreBoundsChecked) {
    StoreSlots("Stars", "KillScout");
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::Seed(seed);
        // Claiming first gives SkipMission a stored claim to clear, which the checks on the
        // claimed flag below depend on.
        DailyMissionsManager::OnMissionClaimed(2);
        DailyMissionsManager::SkipMission(2);
        DailyMissionType drawn = DailyMissionsManager::GetMission(2)->type;
        EXPECT_GE(int(drawn), int(DailyMissionType::KillBonepig));
        EXPECT_LE(int(drawn), int(DailyMissionType::KillPlinky));
        // The kind is stored by its enum name and not by its number, so renaming an enumerator
        // changes what saved games must match.
        EXPECT_EQ(store().GetString("daily-mission-type-2"), EnumName(drawn));
        EXPECT_EQ(store().GetInt("daily-mission-claimed-2"), 0) << "the new mission starts unclaimed";
        EXPECT_FALSE(DailyMissionsManager::GetMission(2)->claimed);
    }
    DailyMissionsManager::SkipMission(1);
    int general = int(DailyMissionsManager::GetMission(1)->type);
    EXPECT_TRUE(general >= 2 && general <= 7 && general != int(DailyMissionType::Stars));

    // One below the range, one just past the last slot and one far outside: lookups return null or
    // false, and the claim and skip calls do nothing.
    for (int slot : {-1, 4, 99}) {
        EXPECT_EQ(DailyMissionsManager::GetMission(slot), nullptr);
        EXPECT_FALSE(DailyMissionsManager::CheckCompleted(slot));
        DailyMissionsManager::OnMissionClaimed(slot);
        DailyMissionsManager::SkipMission(slot);
    }
    EXPECT_EQ(DailyMissionsManager::missions.size(), 4u);
}
