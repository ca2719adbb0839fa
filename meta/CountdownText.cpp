#include "meta/CountdownText.h"

#include "platform/util/DateFormat.h"

// Seconds are truncated to whole seconds; negative or non-finite spans read as zero (the engine's rule).

std::string CountdownText(double seconds) {
    return platform::DateFormat::FormatSpanDaysOrHms(seconds);
}

std::string ClockText(double seconds) {
    return platform::DateFormat::FormatSpanHms(seconds);
}

std::string MinutesSecondsText(double seconds) {
    return platform::DateFormat::FormatSpanMs(seconds);
}

std::string ShortCountdownText(double seconds) {
    return platform::DateFormat::FormatSpanMsOrHms(seconds);
}
