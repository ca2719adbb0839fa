#pragma once
// Cutscene data: a timeline asset is a JSON file of tracks, each bound to a scene object by a path relative
// to the object that plays it. Times are seconds of game time.
//
// {"name": "boss-intro", "duration": 6.5,           // duration optional: the end of the last clip/key/marker
//  "tracks": [
//    {"type": "activation", "name": "vcam", "binding": "cameras/vcam-boss", "postPlayback": "Revert",
//     "clips": [{"start": 1, "duration": 2}]},
//    {"type": "animation", "binding": "boss", "clips": [{"start": 0, "duration": 3, "animation": "roar",
//     "speed": 1, "loop": true, "clipIn": 0}]},
//    {"type": "transform", "binding": "door", "keys": [{"time": 0, "position": [0, 0, 0]},
//     {"time": 2, "position": [0, 3, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1]}]},
//    {"type": "signal", "name": "signals", "markers": [{"time": 6.4, "signal": "cutscene-finish"}]},
//    {"type": "group", "name": "board", "children": [ ...tracks... ]}]}
//
// Bindings: absent or null = unbound; "" or "." = the playing object; "a/b" = a path of children below it;
// "/root/child" = a path from a root object of the scene. Any track but a group may carry markers; markers of
// an unbound track go to the playing object. postPlayback: Revert | Active | Inactive | LeaveAsIs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Vector.h"

namespace platform {

enum class TrackKind { Group, Activation, Animation, Transform, Signal };

// What an activation track leaves its object as when playback stops.
enum class PostPlaybackState {
    Revert, // as it was before the timeline first drove it
    Active,
    Inactive,
    LeaveAsIs,
};

struct TimelineClip {
    double start = 0, duration = 0;
    double speed = 1;      // animation seconds per timeline second
    double clipIn = 0;     // animation seconds skipped at the clip's start
    std::string animation; // animation tracks
    bool loop = true;      // animation tracks: wrap past the animation's end

    double end() const { return start + duration; }
    bool Contains(double t) const { return t >= start && t < end(); }
};

struct TimelineMarker {
    double time = 0;
    std::string signal;
};

struct Vec3Key {
    double time = 0;
    Vec3 value;
};

struct TrackDefinition {
    TrackKind kind = TrackKind::Signal;
    std::string name;
    std::optional<std::string> binding;
    bool muted = false;
    PostPlaybackState postPlayback = PostPlaybackState::Revert;
    std::vector<TimelineClip> clips;     // by start time
    std::vector<TimelineMarker> markers; // by time
    // Transform tracks: local position, Euler degrees and scale, each its own channel.
    std::vector<Vec3Key> positionKeys, rotationKeys, scaleKeys;
    std::vector<TrackDefinition> children; // groups

    // Latest time anything of this track (and its children) happens.
    double ContentEnd() const;
};

struct TimelineAsset {
    std::string name;
    double duration = 0;
    std::vector<TrackDefinition> tracks;

    // Problems are logged with the file, the JSON path and the reason; the faulty part is left out.
    // Null only when nothing could be read (malformed JSON, not an object).
    static std::shared_ptr<TimelineAsset> FromJson(const nlohmann::json& document, std::string_view fileName);
    static std::shared_ptr<TimelineAsset> FromText(std::string_view text, std::string_view fileName);
};

// Loaded timelines by address. The asset system sets a resolver that loads an address on demand.
class TimelineLibrary {
public:
    using Resolver = std::function<std::shared_ptr<const TimelineAsset>(std::string_view address)>;
    static void SetResolver(Resolver resolver);
    static void Register(std::string address, std::shared_ptr<const TimelineAsset> asset);
    // Null (after the resolver had its chance) when unknown.
    static std::shared_ptr<const TimelineAsset> Get(std::string_view address);
    static void Clear();
};

} // namespace platform
