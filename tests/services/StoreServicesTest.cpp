// The daily notification's fire time around midnight and in other time zones, its one-time creation; the
// review and update flows with their failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/CoreFixture.h"
#include "core/MainController.h"
#include "core/SystemController.h"
#include "platform/device/Device.h"
#include "platform/device/WallClock.h"
#include "platform/log/Log.h"
#include "platform/sdk/LocalServices.h"
#include "platform/sdk/Sdk.h"
#include "services/FakeServices.h"
#include "services/InAppReviewManager.h"
#include "services/InAppUpdateManager.h"
#include "services/NotificationManager.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {
// Seconds since 1970 UTC of a local civil time in a zone `offset` seconds east of UTC.
double Utc(int y, int mo, int d, int h, int mi, int offset) {
    // CivilSeconds counts the local reading as if it were UTC, so subtracting the zone's offset
    // gives the real instant: 00:30 on 11 December at +9 h becomes 15:30 UTC on the 10th. Make's
    // result is dereferenced unchecked, so pass only dates that exist.
    return double(LocalDateTime::Make(y, mo, d, h, mi)->CivilSeconds() - offset);
}
} // namespace

class StoreServicesTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Device::ResetForTests();
        // The process id keeps test programs running side by side apart. Tests in one process
        // share the name, so the folder is emptied before each of them.
        dir = std::filesystem::temp_directory_path() / ("emberfall-store-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // One test switches the platform to Android, which must not carry over into the next.
        Device::ResetForTests();
        std::filesystem::remove_all(dir);
        CoreFixture::TearDown();
    }
    std::filesystem::path dir;
};

// The fire time is 18:00 of the local start day even when that has passed; the repeat interval
// then carries it forward. Starting at 20:00 on the 10th gives a fire time two hours back and a
// next delivery at 18:00 on the 11th.
TEST_F(StoreServicesTest, TheDailyNotificationFiresAtSixInTheEveningOfTheStartDayThenEveryDay) {
    struct Case {
        const char* what;
        int offset;             // seconds east of UTC
        int day, hour, minute;  // local start time, December 2026 (31 = new year's eve)
        int fireDay;            // local day of the first fire time, 18:00
        int nextMonth, nextDay; // the first delivery still to come
    };
    const Case cases[] = {
        {"afternoon: this evening", 0, 10, 15, 0, 10, 12, 10},
        {"evening after six: today's time, delivered tomorrow", 0, 10, 20, 0, 10, 12, 11},
        {"just before midnight on new year's eve", 0, 31, 23, 59, 31, 1, 1},
        {"just after midnight: the new day's evening", 0, 11, 0, 1, 11, 12, 11},
        {"a zone east of UTC, just after local midnight", 9 * 3600, 11, 0, 30, 11, 12, 11},
        {"a zone west of UTC, late evening", -5 * 3600, 10, 23, 30, 10, 12, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double now = Utc(2026, 12, c.day, c.hour, c.minute, c.offset);
        WallClock::SetFake(now, c.offset);
        LocalNotification n = NotificationManager::DailyNotification();
        // Compared as local time, because the UTC date can differ: 23:30 on the 10th at -5 h is
        // already 04:30 UTC on the 11th, yet the fire day must stay the 10th.
        EXPECT_EQ(WallClock::ToLocal(n.fireTime), *LocalDateTime::Make(2026, 12, c.fireDay, 18, 0));
        EXPECT_DOUBLE_EQ(n.repeatInterval, 24 * 3600.0);
        const LocalDateTime next = WallClock::ToLocal(LocalNotifications::NextDelivery(n, now));
        // Only the new year's eve case has month 1, so the month alone decides the year.
        EXPECT_EQ(next, *LocalDateTime::Make(c.nextMonth == 1 ? 2027 : 2026, c.nextMonth, c.nextDay, 18, 0));
    }
}

TEST_F(StoreServicesTest, TheNotificationIsCreatedOnceOnAndroidAndNeverElsewhere) {
    // At 20:00 the day's fire time has passed, and the status must still read Scheduled.
    WallClock::SetFake(Utc(2026, 12, 10, 20, 0, 0), 0);
    SdkSettings settings;
    settings.dataDir = dir;
    Sdk::Configure(settings);

    scene().CreateObject("desktop")->AddComponent<NotificationManager>();
    EXPECT_EQ(Sdk::Notifications().Status(NotificationManager::ID_18H), NotificationStatus::Unknown);

    Device::SetPlatform(PlatformKind::Android);
    scene().CreateObject("first")->AddComponent<NotificationManager>();
    ASSERT_EQ(Sdk::Notifications().Status(NotificationManager::ID_18H), NotificationStatus::Scheduled);

    // The next start reads what the service kept and creates nothing new.
    Sdk::Configure(settings);
    // A kept notification and a newly created one have the same status, so the log has to tell
    // them apart. Capturing starts here to leave out the first creation's messages.
    LogCapture log;
    scene().CreateObject("second")->AddComponent<NotificationManager>();
    EXPECT_EQ(Sdk::Notifications().Status(NotificationManager::ID_18H), NotificationStatus::Scheduled);
    EXPECT_FALSE(log.Contains("notifications: 1000"));
}

// The successful run must come last. Nothing here sets analyticsReady, so a raised event stays
// queued, and a failed run after it would still find the impression at the back.
TEST_F(StoreServicesTest, AFailedReviewOpensTheStorePageAndASuccessfulOneIsReported) {
    std::vector<SentEvent> sent;
    Sdk::SetAds(std::make_shared<FakeAdNetwork>());
    Sdk::SetAnalytics(std::make_shared<FakeAnalytics>(sent));
    Sdk::SetAttribution(std::make_shared<FakeAttribution>(sent));
    std::vector<bool> loading;
    auto sub = MainController::activeLoadingEvent.Add([&](bool active, int) { loading.push_back(active); });
    for (const char* failure : {"request", "launch", ""}) {
        SCOPED_TRACE(failure);
        // One subscription serves all three runs, so the list is emptied to hold a single show and
        // hide pair.
        loading.clear();
        Sdk::SetReview(std::make_shared<LocalReview>(failure));
        auto* review = scene().CreateObject("review")->AddComponent<InAppReviewManager>();
        LogCapture log;
        review->Rate();
        Step(3);
        EXPECT_EQ(loading, (std::vector<bool>{true, false})) << "the indicator hides on every path";
        const bool failed = *failure != '\0';
        EXPECT_EQ(log.Contains("InAppReviewManager - Android review fail:"), failed);
        EXPECT_EQ(log.Contains("Opening the store page"), failed);
        // The facade is made by the first event, so it may not exist yet in the failed runs; that
        // counts as not reported.
        const auto* tracking = TrackingManager::Instance();
        const bool reported = tracking && !tracking->AnalyticsQueue().empty() &&
                              tracking->AnalyticsQueue().back().name == "IMPRESSION_IN_APP_REVIEW";
        EXPECT_EQ(reported, !failed);
    }
}

TEST_F(StoreServicesTest, TheUpdateCheckSetsTheFlagOnlyWhenAnUpdateIsThereAndConfirmingClearsIt) {
    scene().CreateObject("update")->AddComponent<InAppUpdateManager>();
    struct Case {
        bool available, fails, ready;
    };
    // The second case has an update but a failing check, which must leave the flag down and log
    // the failure. The case that finds an update stays last, since the confirm below depends on
    // its settings.
    for (Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        // Lowered by hand so that a true value can only come from this check.
        SystemVariable::updateReady = false;
        SdkSettings s;
        s.updateAvailable = c.available;
        s.updateCheckFails = c.fails;
        Sdk::Configure(s);
        LogCapture log;
        SystemController::InitInappUpdate();
        Step(2);
        EXPECT_EQ(SystemVariable::updateReady, c.ready);
        EXPECT_EQ(log.Contains("InAppUpdateManager - Check update fail:"), c.fails);
    }
    // The last check found one: the update popup's confirm starts it.
    LogCapture log;
    SystemController::DoUpdate();
    // Read before any frame is stepped, so DoUpdate itself must have cleared the flag; the finish
    // message is looked for only after the frames that follow.
    EXPECT_FALSE(SystemVariable::updateReady) << "cleared before the update starts";
    Step(3);
    EXPECT_TRUE(log.Contains("InAppUpdateManager - finish update"));
}
