#pragma once
// Culture-invariant date and countdown texts (ASCII digits, fixed widths) and calendar-day tests.
#include "platform/device/WallClock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::DateFormat {

// "yyyy-MM-dd HH:mm:ss", e.g. "2024-03-01 06:30:00".
std::string FormatDateTime(const LocalDateTime& at);
// Exactly that shape with a real date and time; anything else gives none.
std::optional<LocalDateTime> ParseDateTime(std::string_view text);

// "MM/dd/yyyy", e.g. "03/01/2024".
std::string FormatDate(const LocalDateTime& at);
// Exactly that shape with a real date; the time of the result is 00:00:00.
std::optional<LocalDateTime> ParseDate(std::string_view text);

// Countdown texts. Seconds are truncated to whole seconds; negative or non-finite spans show as zero.
// "hh:mm:ss" with the hours of the day only: whole days are dropped (90061 -> "01:01:01").
std::string FormatSpanHms(double seconds);
// "Nd Nh" from one day up (190800 -> "2d 5h"), else "hh:mm:ss".
std::string FormatSpanDaysOrHms(double seconds);
// "mm:ss" with the minutes wrapping at 60 (3600 -> "00:00").
std::string FormatSpanMs(double seconds);
// "h:mm:ss" with all the hours from one hour up (3600 -> "1:00:00"), else "mm:ss".
std::string FormatSpanMsOrHms(double seconds);

// Another calendar day: the year or the day of the year differs (midnight separates days, not 24 hours).
bool IsNewDay(const LocalDateTime& earlier, const LocalDateTime& later);
// Civil seconds from `from` to `to`, read as wall-clock times (no zone or daylight-saving shift).
int64_t SecondsBetween(const LocalDateTime& from, const LocalDateTime& to);
// At least 24 hours from `from` to `to` (the daily mission roll).
bool HasFullDayPassed(const LocalDateTime& from, const LocalDateTime& to);

} // namespace platform::DateFormat
