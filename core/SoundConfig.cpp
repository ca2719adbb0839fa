/*
 * Turns the sound configuration's JSON into a table of replay intervals per clip name. LoadDefault
 * builds the path, LoadFile reads the file and parses its text, and Parse checks the values; a
 * failure at any of these stages ends in BuiltIn.
 */
#include "core/SoundConfig.h"
#include "platform/util/ContentPaths.h"

#include <fstream>
#include <sstream>

#include "platform/anim/JsonReader.h"
#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

using namespace platform;

SoundConfig SoundConfig::BuiltIn() {
    SoundConfig c;
    c.replayInterval = {{"collect-coin", 0.1f}};
    return c;
}

SoundConfig SoundConfig::Parse(const nlohmann::json& document, std::string_view fileName) {
    SoundConfig c;
    bool ok = JsonReader::Guard("sound", fileName, [&] {
        const auto& root = JsonReader::Object(document, "");
        if (const auto* intervals = JsonReader::Find(root, "replayInterval")) {
            const auto& table = JsonReader::Object(*intervals, "replayInterval");
            for (auto it = table.begin(); it != table.end(); ++it) {
                float seconds = JsonReader::ToFloat(it.value(), JsonReader::Key("replayInterval", it.key()));
                // Zero passes: an elapsed time is not below it, so such a clip is not held back.
                if (seconds < 0)
                    JsonReader::Fail(JsonReader::Key("replayInterval", it.key()), "negative interval");
                c.replayInterval[it.key()] = seconds;
            }
        }
    });
    // Entries read before the failure go with c: {"a": 0.2, "b": -1} gives the built-in table, not
    // one holding only "a". A document without replayInterval is valid and gives an empty table.
    return ok ? c : BuiltIn();
}

SoundConfig SoundConfig::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("sound", "Cannot read the sound configuration {0}", path);
        return BuiltIn();
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    if (!JsonReader::Guard("sound", path, [&] { doc = JsonReader::ParseText(text.str()); }))
        return BuiltIn();
    return Parse(doc, path);
}

SoundConfig SoundConfig::LoadDefault() {
    return LoadFile(std::string(platform::LooseContentDir()) + "/" + AudioClip::TABLE_FILE);
}
