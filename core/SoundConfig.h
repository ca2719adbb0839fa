#pragma once
// The sound configuration the designers edit, beside the engine's clip table in the same file: the minimum
// replay interval of the clips that must not pile up.
//
// {"clips": [...the clip table...], "replayInterval": {"collect-coin": 0.1}}
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

struct SoundConfig {
    // Seconds of game time per clip name.
    std::unordered_map<std::string, float> replayInterval;

    // The shipped file; a missing or broken one logs and gives the built-in intervals.
    static SoundConfig LoadDefault();
    static SoundConfig LoadFile(const std::string& path);
    // A bad document logs "file: place: reason" and gives the built-in intervals.
    static SoundConfig Parse(const nlohmann::json& document, std::string_view fileName);
    // {"collect-coin": 0.1}
    static SoundConfig BuiltIn();
};
