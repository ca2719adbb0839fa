/*
 * Checks UTC and local time twice: through a fake clock with a fixed offset from UTC, and through
 * the system's own time zone. The fake clock and the TZ variable both outlive a test, so the
 * fixture clears the one and ZoneGuard restores the other. The date validation at the end needs no
 * clock and uses a plain test.
 */
#include "platform/device/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using namespace platform;

namespace {
class WallClockTest : public ::testing::Test {
protected:
    void TearDown() override { WallClock::ClearFake(); }
};

// Runs the test body in another system time zone and puts the old one back.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        // Copied because the pointer from getenv may stop being valid once setenv changes the
        // variable.
        if (m_had)
            m_old = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again.
        tzset();
    }
    // A variable that was absent is removed, not set to empty text, since an empty TZ means UTC
    // and not the system's default zone.
    ~ZoneGuard() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};
} // namespace

TEST_F(WallClockTest, FakeClockGivesLocalDateInItsZone) {
    struct Case {
        double utc;
        int offset;
        // Year, month, day, day of the year, hour, minute, second.
        LocalDateTime local;
    } cases[] = {
        // 2024-02-29 23:30:00 UTC
        {1709249400, 0, {2024, 2, 29, 60, 23, 30, 0}},
        {1709249400, 7 * 3600, {2024, 3, 1, 61, 6, 30, 0}},
        {1709249400.75, -5 * 3600, {2024, 2, 29, 60, 18, 30, 0}},
        // 2023-12-31 16:59:59 UTC, a second before midnight in UTC+7
        {1704041999, 7 * 3600, {2023, 12, 31, 365, 23, 59, 59}},
        {1704042000, 7 * 3600, {2024, 1, 1, 1, 0, 0, 0}},
        // 2024-12-31 12:00:00 UTC, the 366th day of a leap year
        {1735646400, 0, {2024, 12, 31, 366, 12, 0, 0}},
    };
    // The fraction in 1709249400.75 stays in the UTC value but is dropped from the local time,
    // which holds whole seconds.
    for (auto& c : cases) {
        WallClock::SetFake(c.utc, c.offset);
        EXPECT_EQ(WallClock::UtcNowSeconds(), c.utc);
        EXPECT_EQ(WallClock::LocalNow(), c.local) << std::fixed << c.utc << " " << c.offset;
    }
}

TEST_F(WallClockTest, AdvanceMovesTheFakeAndTodayAtLocalUsesItsZone) {
    WallClock::SetFake(1704041999, 7 * 3600);
    // One second carries the local date from day 365 of 2023 to day 1 of 2024.
    WallClock::Advance(1);
    EXPECT_EQ(WallClock::LocalNow().dayOfYear, 1);
    // 1704042000 is local midnight of 2024-01-01 in UTC+7; 18:00 comes 18 hours later.
    EXPECT_EQ(WallClock::TodayAtLocal(18, 0), 1704042000.0 + 18 * 3600);
    WallClock::ClearFake();
    EXPECT_FALSE(WallClock::IsFake());
    EXPECT_GT(WallClock::UtcNowSeconds(), 1704042000.0);
}

TEST_F(WallClockTest, SystemZoneConversionsAgree) {
    for (const char* zone : {"UTC0", "Asia/Ho_Chi_Minh", "America/New_York"}) {
        ZoneGuard guard(zone);
        // No fake is set in this test, so the conversions go through the zone the guard has just
        // chosen.
        double at = WallClock::TodayAtLocal(18, 0);
        LocalDateTime local = WallClock::ToLocal(at);
        LocalDateTime today = WallClock::LocalNow();
        EXPECT_EQ(local.hour, 18) << zone;
        EXPECT_EQ(local.minute, 0) << zone;
        EXPECT_EQ(local.dayOfYear, today.dayOfYear) << zone;
    }
}

TEST(LocalDateTimeTest, MakeRejectsImpossibleDates) {
    // Both are day 60: 31 + 29 in the leap year, 31 + 28 + 1 in the other.
    EXPECT_EQ(LocalDateTime::Make(2024, 2, 29)->dayOfYear, 60);
    EXPECT_EQ(LocalDateTime::Make(2023, 3, 1)->dayOfYear, 60);
    struct Case {
        int y, mo, d, h, mi, s;
    } bad[] = {
        {2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},  {2024, 0, 1, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0}, {2024, 1, 257, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
        {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},  {0, 1, 1, 0, 0, 0},
    };
    // Day 257 would turn into day 1 if it were narrowed to eight bits before the check.
    for (auto& c : bad) {
        EXPECT_EQ(LocalDateTime::Make(c.y, c.mo, c.d, c.h, c.mi, c.s), std::nullopt)
            << c.y << "-" << c.mo << "-" << c.d;
    }
}
