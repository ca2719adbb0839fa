// The home screen's timers read the same everywhere: an offer switches to days at one day, a daily timer
// never shows more than a day, an expired or broken timer reads zero.
#include <gtest/gtest.h>

#include <limits>

#include "meta/CountdownText.h"

TEST(CountdownTextTest, EachTimerKindKeepsItsShape) {
    struct Case {
        double seconds;
        const char* offer;
        const char* clock;
        const char* minutes;
        const char* compact;
    } cases[] = {
        {0, "00:00:00", "00:00:00", "00:00", "00:00"},
        {59.9, "00:00:59", "00:00:59", "00:59", "00:59"},
        {18429, "05:07:09", "05:07:09", "07:09", "5:07:09"},
        {86399, "23:59:59", "23:59:59", "59:59", "23:59:59"},
        {86400, "1d 0h", "00:00:00", "00:00", "24:00:00"},
        {190800, "2d 5h", "05:00:00", "00:00", "53:00:00"},
        {-5, "00:00:00", "00:00:00", "00:00", "00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00", "00:00:00", "00:00", "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountdownText(c.seconds), c.offer) << c.seconds;
        EXPECT_EQ(ClockText(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(MinutesSecondsText(c.seconds), c.minutes) << c.seconds;
        EXPECT_EQ(ShortCountdownText(c.seconds), c.compact) << c.seconds;
    }
}
