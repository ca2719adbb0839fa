#pragma once
// Remaining-time texts shown by the home screen's offers, chests, wheels and missions. One place decides
// which shape each kind of timer shows, so every popup reads the same.
#include <string>

// Offers with a lifetime (the combo, timed deals): under a day two-digit hours, minutes and seconds
// ("05:07:09"); from a day on whole days and the hours left over ("2d 5h").
std::string CountdownText(double seconds);

// Daily timers (missions, the daily reward, the free spin): "23:59:59", the hours of the day only.
std::string ClockText(double seconds);

// Short waits (the idle chest): "04:30", the minutes field wrapping at 60.
std::string MinutesSecondsText(double seconds);

// Compact waits: "1:05:09" from an hour on, else "04:30".
std::string ShortCountdownText(double seconds);
