#pragma once
// The interstitial interval table: for ranges of running level numbers, the least number of seconds
// between two interstitials. Arrives from the remote configuration as JSON text:
// {"data": [{"level_start": 0, "level_end": 20, "time": 90}, ...]}.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/template/FieldVisitor.h"

struct InterstitialConfig {
    int level_start = 0; // inclusive
    int level_end = 0;   // inclusive
    int time = 0;        // seconds

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("level_start", level_start);
        v.Field("level_end", level_end);
        v.Field("time", time);
    }
};

struct InterstitialTimeConfig {
    // Seconds between interstitials for a level no row holds.
    static constexpr int DEFAULT_TIME = 60;

    std::vector<InterstitialConfig> data;

    void VisitFields(platform::FieldVisitor& v) { v.Field("data", data); }

    // The time of the first row, in list order, whose range holds `level`.
    int GetTime(int level) const;

    // The table of a JSON text; none (with a log line naming `source`) when the text is not a valid table.
    static std::optional<InterstitialTimeConfig> Parse(std::string_view text, std::string_view source);
};
