#pragma once
// The one calendar clock of the game (offer timers, daily rewards, mission rolls, notifications). Tests
// replace it with a fake "now" and a fixed time-zone offset; nothing else reads the system clock for dates.
#include <cstdint>
#include <optional>

namespace platform {

// A broken-down local date and time. month 1..12, day 1..31, dayOfYear 1..366, hour 0..23.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, dayOfYear = 1;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;

    // A checked date-time with its dayOfYear filled in; none for an impossible date (Feb 30, hour 24, ...).
    static std::optional<LocalDateTime> Make(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    // Seconds of this civil time counted as if it were UTC (no zone, no daylight saving).
    int64_t CivilSeconds() const;
    static LocalDateTime FromCivilSeconds(int64_t seconds);
};

class WallClock {
public:
    // Seconds since 1970-01-01 00:00:00 UTC.
    static double UtcNowSeconds();
    static LocalDateTime LocalNow();
    // The local date-time of a UTC instant (the fake offset, or the system time zone).
    static LocalDateTime ToLocal(double utcSeconds);
    // The UTC instant of today's `hour`:`minute` local time (the evening notification).
    static double TodayAtLocal(int hour, int minute);

    // Tests: the clock stands at `utcSeconds` in a zone `utcOffsetSeconds` east of UTC until cleared.
    static void SetFake(double utcSeconds, int utcOffsetSeconds = 0);
    // Moves the fake forward (or back, when negative); no effect on the system clock.
    static void Advance(double seconds);
    static void ClearFake();
    static bool IsFake();
};

} // namespace platform
