/*
 * Tells the time and converts between UTC seconds and local calendar fields. One shared FakeClock
 * decides the source: while it is active, the time and a fixed offset come from it; otherwise the
 * system clock and the C library's time zone rules answer. LocalNow and TodayAtLocal go through
 * UtcNowSeconds and ToLocal, so a fake reaches them too.
 */
#include "platform/device/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {
namespace {
using namespace std::chrono;

struct FakeClock {
    bool active = false;
    double utcSeconds = 0;
    int offsetSeconds = 0;
};
FakeClock& Fake() {
    static FakeClock f;
    return f;
}

int64_t WholeSeconds(double seconds) {
    return int64_t(std::floor(seconds));
}

LocalDateTime FromTm(const std::tm& t) {
    // std::tm counts years from 1900 and months and days of the year from 0, so 124, 0 and 0
    // become 2024, 1 and 1.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_yday + 1, t.tm_hour, t.tm_min, t.tm_sec};
}

LocalDateTime SystemLocal(int64_t utcSeconds) {
    std::time_t t = std::time_t(utcSeconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    return FromTm(parts);
}
} // namespace

std::optional<LocalDateTime> LocalDateTime::Make(int year, int month, int day, int hour, int minute,
                                                 int second) {
    // Ranges first: the calendar types keep only the low byte of a month or day.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    year_month_day date{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                        std::chrono::day(unsigned(day))};
    // Catches days that pass the range check but not the calendar, such as 29 February 2023.
    if (!date.ok())
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    auto firstOfYear = sys_days{date.year() / January / 1};
    // The difference is 0 on 1 January, hence the 1 added: 1 March is day 61 in 2024 and day 60 in
    // 2023.
    int dayOfYear = int((sys_days{date} - firstOfYear).count()) + 1;
    return LocalDateTime{year, month, day, dayOfYear, hour, minute, second};
}

// dayOfYear is not read, so it may be stale here. 2 January 1970 01:00:05 gives 86400 + 3600 + 5 =
// 90005.
int64_t LocalDateTime::CivilSeconds() const {
    year_month_day date{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                        std::chrono::day(unsigned(day))};
    int64_t days = sys_days{date}.time_since_epoch().count();
    return days * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
}

LocalDateTime LocalDateTime::FromCivilSeconds(int64_t seconds) {
    // floor keeps the time of day from going negative: -1 falls on 31 December 1969 with 86399
    // seconds left, which is 23:59:59.
    auto dayStart = floor<days>(sys_seconds{std::chrono::seconds{seconds}});
    year_month_day date{dayStart};
    hh_mm_ss clock{sys_seconds{std::chrono::seconds{seconds}} - dayStart};
    auto firstOfYear = sys_days{date.year() / January / 1};
    return {int(date.year()),
            int(unsigned(date.month())),
            int(unsigned(date.day())),
            int((dayStart - firstOfYear).count()) + 1,
            int(clock.hours().count()),
            int(clock.minutes().count()),
            int(clock.seconds().count())};
}

double WallClock::UtcNowSeconds() {
    if (Fake().active)
        return Fake().utcSeconds;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime WallClock::LocalNow() {
    return ToLocal(UtcNowSeconds());
}

LocalDateTime WallClock::ToLocal(double utcSeconds) {
    if (Fake().active)
        return LocalDateTime::FromCivilSeconds(WholeSeconds(utcSeconds) + Fake().offsetSeconds);
    return SystemLocal(WholeSeconds(utcSeconds));
}

// The date is today's even when that time has passed, so the result can lie before now.
double WallClock::TodayAtLocal(int hour, int minute) {
    LocalDateTime today = LocalNow();
    if (Fake().active) {
        LocalDateTime at = today;
        at.hour = hour;
        at.minute = minute;
        at.second = 0;
        // Takes away the offset that ToLocal adds: at 25200 seconds east, 20:00 local is 13:00
        // UTC.
        return double(at.CivilSeconds() - Fake().offsetSeconds);
    }
    std::tm parts{};
    parts.tm_year = today.year - 1900;
    parts.tm_mon = today.month - 1;
    parts.tm_mday = today.day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_isdst = -1; // let the zone rules say whether daylight saving applies at that hour
    return double(std::mktime(&parts));
}

void WallClock::SetFake(double utcSeconds, int utcOffsetSeconds) {
    Fake() = {true, utcSeconds, utcOffsetSeconds};
}
void WallClock::Advance(double seconds) {
    // Without an active fake this changes a number UtcNowSeconds does not read, and SetFake
    // overwrites it.
    Fake().utcSeconds += seconds;
}
void WallClock::ClearFake() {
    Fake() = {};
}
bool WallClock::IsFake() {
    return Fake().active;
}

} // namespace platform
