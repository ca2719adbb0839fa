/*
 * Formats and parses dates at fixed positions and turns second counts into countdown texts.
 * Parsers check the shape before reading digits, then leave the validity of the values to
 * LocalDateTime::Make. Every countdown passes through WholeSeconds first, so the divisions and
 * remainders work on non-negative whole numbers.
 */
#include "platform/util/DateFormat.h"

#include <cmath>
#include <cstdio>

namespace platform::DateFormat {
namespace {
constexpr int64_t DAY = 86400;
constexpr int64_t HOUR = 3600;

// Infinity gives 0, like NaN and negatives. The cap lies just under the int64_t limit because
// casting a double beyond that range is undefined.
int64_t WholeSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return seconds >= 9.2e18 ? INT64_MAX : int64_t(seconds);
}

// The number in text[at, at + width); the shape check has already seen digits there.
int Number(std::string_view text, size_t at, size_t width) {
    int value = 0;
    for (size_t i = at; i < at + width; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Checks that `text` has `shape`'s separators where `shape` has them and a digit wherever it has '9'.
bool HasShape(std::string_view text, std::string_view shape) {
    // Equal length is what keeps the fixed offsets given to Number inside the text.
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '9' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}

// Values must match the format's types exactly, hence the int and long long casts in the callers.
// Text beyond 63 characters would be cut.
std::string Printf(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}
} // namespace

std::string FormatDateTime(const LocalDateTime& at) {
    return Printf("%04d-%02d-%02d %02d:%02d:%02d", at.year, at.month, at.day, at.hour, at.minute, at.second);
}

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
    if (!HasShape(text, "9999-99-99 99:99:99"))
        return std::nullopt;
    return LocalDateTime::Make(Number(text, 0, 4), Number(text, 5, 2), Number(text, 8, 2),
                               Number(text, 11, 2), Number(text, 14, 2), Number(text, 17, 2));
}

std::string FormatDate(const LocalDateTime& at) {
    return Printf("%02d/%02d/%04d", at.month, at.day, at.year);
}

std::optional<LocalDateTime> ParseDate(std::string_view text) {
    if (!HasShape(text, "99/99/9999"))
        return std::nullopt;
    // The text puts the month first, while Make takes year, month, day: "03/01/2024" is read as
    // 2024, 3, 1.
    return LocalDateTime::Make(Number(text, 6, 4), Number(text, 0, 2), Number(text, 3, 2));
}

std::string FormatSpanHms(double seconds) {
    int64_t s = WholeSeconds(seconds);
    // For 90061, the remainder of a day is 3661, giving hour 1; the remainder of an hour is 61,
    // giving minute 1 and second 1.
    return Printf("%02d:%02d:%02d", int(s % DAY / HOUR), int(s % HOUR / 60), int(s % 60));
}

std::string FormatSpanDaysOrHms(double seconds) {
    int64_t s = WholeSeconds(seconds);
    if (s < DAY)
        return FormatSpanHms(seconds);
    // 190800 holds 2 days with 18000 seconds left, which is 5 hours; remaining minutes are
    // dropped.
    return Printf("%lldd %dh", static_cast<long long>(s / DAY), int(s % DAY / HOUR));
}

std::string FormatSpanMs(double seconds) {
    int64_t s = WholeSeconds(seconds);
    return Printf("%02d:%02d", int(s % HOUR / 60), int(s % 60));
}

std::string FormatSpanMsOrHms(double seconds) {
    int64_t s = WholeSeconds(seconds);
    if (s < HOUR)
        return FormatSpanMs(seconds);
    // Hours are not wrapped at a day: 90061 gives "25:01:01".
    return Printf("%lld:%02d:%02d", static_cast<long long>(s / HOUR), int(s % HOUR / 60), int(s % 60));
}

bool IsNewDay(const LocalDateTime& earlier, const LocalDateTime& later) {
    return earlier.year != later.year || earlier.dayOfYear != later.dayOfYear;
}

int64_t SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return to.CivilSeconds() - from.CivilSeconds();
}

bool HasFullDayPassed(const LocalDateTime& from, const LocalDateTime& to) {
    // From 23:00 to 01:00 the next day is 7200 seconds: IsNewDay is true there, but this is false.
    // A `to` before `from` is false as well.
    return SecondsBetween(from, to) >= DAY;
}

} // namespace platform::DateFormat
