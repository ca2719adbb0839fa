/*
 * Checks how DateFormat turns LocalDateTime values into text and back, how it writes countdowns,
 * and how it decides that a day has gone by. Fixed tables cover the text layouts, the strict
 * parsing and the day rules. The last test joins these parts: it formats the time of a faked
 * WallClock, moves that clock on, parses the stored text and applies the day rules to the result.
 * The fake is shared static state, so it has to be dropped when that test ends.
 */
#include "platform/util/DateFormat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {
// The result of Make is dereferenced unchecked, so pass only dates and times that exist.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *LocalDateTime::Make(y, mo, d, h, mi, s);
}
} // namespace

TEST(DateFormatTest, DateTimeTextsRoundTripAndParseStrictly) {
    LocalDateTime leap = At(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(DateFormat::FormatDateTime(leap), "2024-02-29 23:59:59");
    EXPECT_EQ(DateFormat::ParseDateTime("2024-02-29 23:59:59"), leap);
    // A three-digit year is padded to four digits, which keeps the text at the fixed width that
    // the strict parser accepts.
    EXPECT_EQ(DateFormat::FormatDateTime(At(987, 3, 1, 6, 5, 4)), "0987-03-01 06:05:04");
    EXPECT_EQ(DateFormat::ParseDateTime("0987-03-01 06:05:04"), At(987, 3, 1, 6, 5, 4));
    // A rejected text must give nullopt, never a date rolled over to a neighbour: 24:00:00 does
    // not become the next midnight, and February 29 of 2023 does not become March 1.
    for (const char* bad :
         {"", "2024-2-29 23:59:59", "2023-02-29 00:00:00", "2024-02-29T23:59:59", "2024-02-29 24:00:00",
          "2024-02-29 23:60:00", " 2024-02-29 23:59:59", "2024-02-29 23:59:59 ", "2024-02-29",
          "+024-02-29 23:59:59", "2024-13-01 00:00:00", "2024/02/29 23:59:59", "02/29/2024 23:59:59"}) {
        EXPECT_EQ(DateFormat::ParseDateTime(bad), std::nullopt) << "'" << bad << "'";
    }
}

TEST(DateFormatTest, DateTextsRoundTripAndParseStrictly) {
    // The 18:30 is dropped from the text, so parsing it back gives midnight of the same day.
    EXPECT_EQ(DateFormat::FormatDate(At(2024, 3, 1, 18, 30)), "03/01/2024");
    std::optional<LocalDateTime> parsed = DateFormat::ParseDate("03/01/2024");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, At(2024, 3, 1));
    // Parsing also fills in the day of the year: 31 + 29 + 1 = 61 in a leap year.
    EXPECT_EQ(parsed->dayOfYear, 61);
    for (const char* bad : {"", "3/1/2024", "13/01/2024", "02/30/2024", "03-01-2024", "03/01/24",
                            "2024-03-01", "03/01/2024 ", "00/10/2024", "10/00/2024"}) {
        EXPECT_EQ(DateFormat::ParseDate(bad), std::nullopt) << "'" << bad << "'";
    }
}

TEST(DateFormatTest, CountdownTexts) {
    // The columns differ in what happens to whole days and hours. For 190800 s, which is 53 hours,
    // hms drops the two days (05:00:00), daysOrHms names them (2d 5h), ms drops all the hours
    // (00:00) and msOrHms keeps counting hours (53:00:00). Fractions are cut, not rounded, and
    // negative or NaN input reads as zero.
    struct Case {
        double seconds;
        const char* hms;
        const char* daysOrHms;
        const char* ms;
        const char* msOrHms;
    } cases[] = {
        {0, "00:00:00", "00:00:00", "00:00", "00:00"},
        {59.9, "00:00:59", "00:00:59", "00:59", "00:59"},
        {3599, "00:59:59", "00:59:59", "59:59", "59:59"},
        {3600, "01:00:00", "01:00:00", "00:00", "1:00:00"},
        {3661, "01:01:01", "01:01:01", "01:01", "1:01:01"},
        {18429, "05:07:09", "05:07:09", "07:09", "5:07:09"},
        {79200, "22:00:00", "22:00:00", "00:00", "22:00:00"},
        {86399, "23:59:59", "23:59:59", "59:59", "23:59:59"},
        {86400, "00:00:00", "1d 0h", "00:00", "24:00:00"},
        {90061, "01:01:01", "1d 1h", "01:01", "25:01:01"},
        {190800, "05:00:00", "2d 5h", "00:00", "53:00:00"},
        {-5, "00:00:00", "00:00:00", "00:00", "00:00"},
        {std::nan(""), "00:00:00", "00:00:00", "00:00", "00:00"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DateFormat::FormatSpanHms(c.seconds), c.hms);
        EXPECT_EQ(DateFormat::FormatSpanDaysOrHms(c.seconds), c.daysOrHms);
        EXPECT_EQ(DateFormat::FormatSpanMs(c.seconds), c.ms);
        EXPECT_EQ(DateFormat::FormatSpanMsOrHms(c.seconds), c.msOrHms);
    }
    // The daily-mission countdown is computed in single precision by its caller.
    EXPECT_EQ(DateFormat::FormatSpanHms(79200.0f), "22:00:00");
}

TEST(DateFormatTest, NewDayAndFullDayRules) {
    // A new day depends on the calendar date, a full day on 24 elapsed hours. Day 60 of 2023 is
    // March 1 and day 60 of 2024 is February 29, so comparing the day of the year alone would miss
    // that change.
    struct Case {
        const char* name;
        LocalDateTime earlier, later;
        bool newDay, fullDay;
    } cases[] = {
        {"23:59 to 00:01 the next day", At(2024, 3, 10, 23, 59), At(2024, 3, 11, 0, 1), true, false},
        {"the same day", At(2024, 3, 10, 0, 1), At(2024, 3, 10, 23, 59), false, false},
        {"exactly 24 h", At(2024, 3, 10, 8, 0), At(2024, 3, 11, 8, 0), true, true},
        {"23 h 59 m", At(2024, 3, 10, 8, 0), At(2024, 3, 11, 7, 59), true, false},
        {"new year's eve to new year", At(2023, 12, 31, 20, 0), At(2024, 1, 1, 20, 0), true, true},
        {"same day of the year, another year", At(2023, 3, 1), At(2024, 2, 29), true, true},
        {"across a month end", At(2024, 2, 28, 12, 0), At(2024, 3, 1, 11, 59, 59), true, true},
    };
    for (auto& c : cases) {
        EXPECT_EQ(DateFormat::IsNewDay(c.earlier, c.later), c.newDay) << c.name;
        EXPECT_EQ(DateFormat::HasFullDayPassed(c.earlier, c.later), c.fullDay) << c.name;
    }
}

// The whole daily path on the injected clock: store the launch time as text, read it back a day later.
TEST(DateFormatTest, FakeWallClockDrivesTheDailyRules) {
    // The destructor runs however the test is left, so later tests do not inherit the fake clock.
    struct ClearAtEnd {
        ~ClearAtEnd() { WallClock::ClearFake(); }
    } clearAtEnd;
    WallClock::SetFake(1709249400, 7 * 3600); // 2024-03-01 06:30:00 in UTC+7
    std::string lastLaunch = DateFormat::FormatDateTime(WallClock::LocalNow());
    EXPECT_EQ(lastLaunch, "2024-03-01 06:30:00");
    std::string rewardDay = DateFormat::FormatDate(WallClock::LocalNow());

    // One minute short of 24 hours, the clock reads 06:29 on March 2: the date has changed but the
    // full day is not over.
    WallClock::Advance(24 * 3600 - 60);
    EXPECT_FALSE(DateFormat::HasFullDayPassed(*DateFormat::ParseDateTime(lastLaunch), WallClock::LocalNow()));
    EXPECT_TRUE(DateFormat::IsNewDay(*DateFormat::ParseDate(rewardDay), WallClock::LocalNow()));
    // The last minute makes it exactly 24 hours, which already counts as a full day.
    WallClock::Advance(60);
    EXPECT_TRUE(DateFormat::HasFullDayPassed(*DateFormat::ParseDateTime(lastLaunch), WallClock::LocalNow()));
}
