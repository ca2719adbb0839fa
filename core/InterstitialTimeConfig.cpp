/*
 * Looks up the interstitial interval for a level, and builds the table from JSON, refusing the
 * text as a whole when it does not fit.
 */
#include "core/InterstitialTimeConfig.h"

#include "core/ConfigJson.h"
#include "platform/log/Log.h"

// With rows 0 to 20 at 90 seconds and 20 to 40 at 45, level 20 gives 90 and level 41 gives the
// default.
int InterstitialTimeConfig::GetTime(int level) const {
    for (const InterstitialConfig& row : data)
        if (row.level_start <= level && level <= row.level_end)
            return row.time;
    return DEFAULT_TIME;
}

std::optional<InterstitialTimeConfig> InterstitialTimeConfig::Parse(std::string_view text,
                                                                    std::string_view source) {
    nlohmann::json doc;
    if (!ConfigJson::Parse(text, source, doc))
        return std::nullopt;
    if (!doc.is_object() || !doc.contains("data") || !doc["data"].is_array()) {
        platform::Log::Error("config", "{0}: /data: expected a list of rows", source);
        return std::nullopt;
    }
    InterstitialTimeConfig table;
    // A result above zero discards the table, so GetTime never works on partly read rows.
    if (ConfigJson::Read(doc, table, source) > 0)
        return std::nullopt;
    return table;
}
