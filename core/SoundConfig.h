#pragma once
// The sound configuration the designers edit: the clip table (every clip name the game may play, effect or
// music) and the minimum replay interval of the clips that must not pile up.
//
// {"clips": [{"name": "collect-coin"}, {"name": "music-home", "kind": "Music"}],
//  "replayInterval": {"collect-coin": 0.1}}
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"

struct SoundConfig {
    static constexpr const char* FILE_NAME = "sound-config.json";

    struct Clip {
        std::string name;
        platform::ClipKind kind = platform::ClipKind::Effect;
    };
    std::vector<Clip> clips;
    // Seconds of game time per clip name.
    std::unordered_map<std::string, float> replayInterval;

    // The shipped file; a missing or broken one logs and leaves the built-in intervals with no clips.
    static SoundConfig LoadDefault();
    static SoundConfig LoadFile(const std::string& path);
    // A bad document logs "file: place: reason" and gives the built-in intervals with no clips.
    static SoundConfig Parse(const nlohmann::json& document, std::string_view fileName);
    // {"collect-coin": 0.1}
    static SoundConfig BuiltIn();

    // Puts every clip into the engine's clip table.
    void RegisterClips() const;
};
