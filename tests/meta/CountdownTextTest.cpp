// The home screen's timers read the same everywhere: an offer switches to days at one day, a daily timer
// never shows more than a day, an expired timer reads zero.
#include <gtest/gtest.h>

#include "meta/CountdownText.h"

TEST(CountdownTextTest, EachTimerKindKeepsItsShape) {
    struct Case {
        double seconds;
        const char* offer;
        const char* clock;
        const char* minutes;
        const char* compact;
    } cases[] = {
        // An offer turns to days at one day; a daily clock never shows one; a short wait wraps at the hour.
        {86399, "23:59:59", "23:59:59", "59:59", "23:59:59"},
        {86400, "1d 0h", "00:00:00", "00:00", "24:00:00"},
        {-5, "00:00:00", "00:00:00", "00:00", "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountdownText(c.seconds), c.offer) << c.seconds;
        EXPECT_EQ(ClockText(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(MinutesSecondsText(c.seconds), c.minutes) << c.seconds;
        EXPECT_EQ(ShortCountdownText(c.seconds), c.compact) << c.seconds;
    }
}
