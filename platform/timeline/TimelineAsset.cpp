/*
 * Turns timeline JSON into track definitions and keeps loaded timelines by address. FromText
 * parses the text and passes the document to FromJson, which lets a Parser walk the tracks,
 * recursing through groups, and then works out the duration from what was read. A faulty part is
 * logged and left out while its siblings stay, so a partly broken file still gives an asset. The
 * library is one shared map plus a resolver: Get looks in the map first, asks the resolver on a
 * miss and keeps what it returns.
 */
#include "platform/timeline/TimelineAsset.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/event/Event.h"
#include "platform/log/Log.h"
#include "platform/util/JsonNumbers.h"

namespace platform {
namespace {
using json = nlohmann::json;

// Holds only the file name; the JSON path is passed down and grows with each level, so a log line
// names the exact node, such as /tracks/2/clips/0/start. Number, Text and Bool share one contract:
// an absent key counts as success and leaves out untouched, so the caller's default survives,
// while a wrong type is logged and returns false.
class Parser {
public:
    explicit Parser(std::string_view file) : m_file(file) {}

    void Problem(const std::string& path, const std::string& reason) const {
        Log::Error("timeline", "{0}: {1}: {2}", m_file, path.empty() ? "/" : path, reason);
    }
    void Warning(const std::string& path, const std::string& reason) const {
        Log::Warn("timeline", "{0}: {1}: {2}", m_file, path.empty() ? "/" : path, reason);
    }

    // Warns about keys a node does not use (usually a misspelling).
    void CheckKeys(const json& node, const std::string& path,
                   std::initializer_list<const char*> known) const {
        // Iterator keys exist only for objects, so callers check is_object before coming here.
        // Unknown keys are reported but do not reject the node.
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok)
                Warning(path + "/" + it.key(), "unknown key");
        }
    }

    // Reads an optional number; false (with a log line) when present but not a number.
    bool Number(const json& node, const char* key, const std::string& path, double& out) const {
        auto it = node.find(key);
        if (it == node.end())
            return true;
        auto v = JsonDouble(*it);
        if (!v) {
            Problem(path + "/" + key, "expected a number within float range");
            return false;
        }
        out = *v;
        return true;
    }
    bool Text(const json& node, const char* key, const std::string& path, std::string& out) const {
        auto it = node.find(key);
        if (it == node.end())
            return true;
        if (!it->is_string()) {
            Problem(path + "/" + key, "expected a text");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    bool Bool(const json& node, const char* key, const std::string& path, bool& out) const {
        auto it = node.find(key);
        if (it == node.end())
            return true;
        if (!it->is_boolean()) {
            Problem(path + "/" + key, "expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    bool Vector(const json& j, const std::string& path, Vec3& out) const {
        // The size test comes first and every element must convert, so the optionals read below
        // hold values. Two elements are accepted with z as 0: [1, 2] becomes (1, 2, 0).
        if (!j.is_array() || j.size() < 2 || j.size() > 3 ||
            !std::all_of(j.begin(), j.end(), [](const json& e) { return JsonFloat(e).has_value(); })) {
            Problem(path, "expected [x, y, z]");
            return false;
        }
        out = {*JsonFloat(j[0]), *JsonFloat(j[1]), j.size() > 2 ? *JsonFloat(j[2]) : 0.f};
        return true;
    }

    // Gives nothing only when the node is not an object or its type is unusable; faults further in
    // cost just the part they sit in. Calls itself for the children of a group.
    std::optional<TrackDefinition> Track(const json& node, const std::string& path) const {
        if (!node.is_object()) {
            Problem(path, "expected a track object");
            return std::nullopt;
        }
        static const std::map<std::string, TrackKind, std::less<>> kinds = {
            {"group", TrackKind::Group},
            {"activation", TrackKind::Activation},
            {"animation", TrackKind::Animation},
            {"transform", TrackKind::Transform},
            {"signal", TrackKind::Signal}};
        TrackDefinition t;
        std::string type;
        if (!Text(node, "type", path, type))
            return std::nullopt;
        auto kind = kinds.find(type);
        // A missing type arrives here too, because Text succeeds on an absent key and leaves type
        // empty. No kind has an empty name, so the lookup fails and the message tells the two
        // cases apart.
        if (kind == kinds.end()) {
            Problem(path + "/type",
                    type.empty() ? "missing track type" : "unknown track type \"" + type + "\"");
            return std::nullopt;
        }
        t.kind = kind->second;
        CheckKeys(
            node, path,
            {"type", "name", "binding", "muted", "postPlayback", "clips", "markers", "keys", "children"});
        Text(node, "name", path, t.name);
        Bool(node, "muted", path, t.muted);
        if (auto b = node.find("binding"); b != node.end()) {
            if (b->is_string())
                t.binding = b->get<std::string>();
            else if (!b->is_null())
                Problem(path + "/binding", "expected a path or null");
        }
        if (auto p = node.find("postPlayback"); p != node.end()) {
            static const std::map<std::string, PostPlaybackState, std::less<>> states = {
                {"Revert", PostPlaybackState::Revert},
                {"Active", PostPlaybackState::Active},
                {"Inactive", PostPlaybackState::Inactive},
                {"LeaveAsIs", PostPlaybackState::LeaveAsIs}};
            // A value that is not a text takes the same failure branch, since get<std::string>()
            // would throw on it.
            auto s = p->is_string() ? states.find(p->get<std::string>()) : states.end();
            if (s == states.end())
                Problem(path + "/postPlayback", "expected Revert, Active, Inactive or LeaveAsIs");
            else
                t.postPlayback = s->second;
        }

        // Groups return early, so their own clips, markers and keys are never read and their
        // length comes from the children alone.
        if (t.kind == TrackKind::Group) {
            for (const char* k : {"clips", "markers", "keys"})
                if (node.contains(k))
                    Warning(path + "/" + k, "a group track holds only child tracks");
            // Paths use the index in the file, not in t.children: if the second of three children
            // is faulty, the third is logged as /children/2 but stored at index 1.
            if (auto c = node.find("children"); c != node.end()) {
                if (!c->is_array())
                    Problem(path + "/children", "expected a list of tracks");
                else
                    for (size_t i = 0; i < c->size(); ++i)
                        if (auto child = Track((*c)[i], path + "/children/" + std::to_string(i)))
                            t.children.push_back(std::move(*child));
            }
            return t;
        }
        if (node.contains("children"))
            Warning(path + "/children", "only group tracks have children");
        if (auto c = node.find("clips"); c != node.end()) {
            if (t.kind == TrackKind::Signal || t.kind == TrackKind::Transform)
                Warning(path + "/clips", "this track kind plays no clips");
            else if (!c->is_array())
                Problem(path + "/clips", "expected a list of clips");
            else
                for (size_t i = 0; i < c->size(); ++i)
                    if (auto clip = Clip((*c)[i], path + "/clips/" + std::to_string(i), t.kind))
                        t.clips.push_back(std::move(*clip));
        }
        if (auto m = node.find("markers"); m != node.end()) {
            if (!m->is_array())
                Problem(path + "/markers", "expected a list of markers");
            else
                for (size_t i = 0; i < m->size(); ++i)
                    if (auto marker = Marker((*m)[i], path + "/markers/" + std::to_string(i)))
                        t.markers.push_back(std::move(*marker));
        }
        if (auto k = node.find("keys"); k != node.end()) {
            if (t.kind != TrackKind::Transform)
                Warning(path + "/keys", "only transform tracks have keys");
            else if (!k->is_array())
                Problem(path + "/keys", "expected a list of keys");
            else
                for (size_t i = 0; i < k->size(); ++i)
                    Key((*k)[i], path + "/keys/" + std::to_string(i), t);
        }
        // Files may list entries in any order. KeysEnd relies on the last key being the latest,
        // and the stable sorts keep file order among entries with equal times.
        auto byStart = [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; };
        auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
        std::stable_sort(t.clips.begin(), t.clips.end(), byStart);
        std::stable_sort(t.markers.begin(), t.markers.end(), byTime);
        for (auto* keys : {&t.positionKeys, &t.rotationKeys, &t.scaleKeys})
            std::stable_sort(keys->begin(), keys->end(), byTime);
        return t;
    }

    std::optional<TimelineClip> Clip(const json& node, const std::string& path, TrackKind kind) const {
        if (!node.is_object()) {
            Problem(path, "expected a clip object");
            return std::nullopt;
        }
        CheckKeys(node, path, {"start", "duration", "speed", "clipIn", "animation", "loop"});
        TimelineClip c;
        // Number accepts an absent key, so the two required ones are tested here; otherwise a clip
        // without a start would begin at 0 unnoticed.
        if (!node.contains("start") || !node.contains("duration")) {
            Problem(path, "a clip needs a start and a duration");
            return std::nullopt;
        }
        // The chain stops at the first wrong type, so one clip logs at most one such problem, and
        // the whole clip is dropped rather than kept with a default.
        if (!Number(node, "start", path, c.start) || !Number(node, "duration", path, c.duration) ||
            !Number(node, "speed", path, c.speed) || !Number(node, "clipIn", path, c.clipIn) ||
            !Text(node, "animation", path, c.animation) || !Bool(node, "loop", path, c.loop))
            return std::nullopt;
        // A zero duration is refused because Contains is true for start <= t < end: with start 1
        // and duration 0 no time would match.
        if (c.start < 0 || c.duration <= 0) {
            Problem(path, "a clip needs a start of at least 0 and a positive duration");
            return std::nullopt;
        }
        if (kind == TrackKind::Animation && c.animation.empty()) {
            Problem(path + "/animation", "an animation clip names its animation");
            return std::nullopt;
        }
        return c;
    }

    std::optional<TimelineMarker> Marker(const json& node, const std::string& path) const {
        if (!node.is_object()) {
            Problem(path, "expected a marker object");
            return std::nullopt;
        }
        CheckKeys(node, path, {"time", "signal"});
        TimelineMarker m;
        if (!node.contains("time") || !node.contains("signal")) {
            Problem(path, "a marker needs a time and a signal");
            return std::nullopt;
        }
        if (!Number(node, "time", path, m.time) || !Text(node, "signal", path, m.signal))
            return std::nullopt;
        if (m.time < 0 || m.signal.empty()) {
            Problem(path, "a marker needs a time of at least 0 and a signal name");
            return std::nullopt;
        }
        return m;
    }

    // Splits one key object into up to three channels. With time 2, a position and a rotation, it
    // adds an entry at 2 to positionKeys and to rotationKeys and leaves scaleKeys alone, so each
    // channel can have its own set of times. A malformed vector loses only its own channel.
    void Key(const json& node, const std::string& path, TrackDefinition& t) const {
        if (!node.is_object()) {
            Problem(path, "expected a key object");
            return;
        }
        CheckKeys(node, path, {"time", "position", "rotation", "scale"});
        double time = 0;
        if (!node.contains("time") || !Number(node, "time", path, time)) {
            if (!node.contains("time"))
                Problem(path, "a key needs a time");
            return;
        }
        bool any = false;
        for (auto [key, channel] :
             {std::pair{"position", &t.positionKeys}, std::pair{"rotation", &t.rotationKeys},
              std::pair{"scale", &t.scaleKeys}}) {
            auto it = node.find(key);
            if (it == node.end())
                continue;
            Vec3 v;
            if (Vector(*it, path + "/" + key, v)) {
                channel->push_back({time, v});
                any = true;
            }
        }
        // A channel that is present but malformed was logged by Vector, so this warning is kept
        // for keys that name no channel at all.
        if (!any && !node.contains("position") && !node.contains("rotation") && !node.contains("scale"))
            Warning(path, "a key without position, rotation or scale does nothing");
    }

private:
    std::string m_file;
};

// Expects keys sorted by time, as Track leaves them, and reads only the last one. An empty channel
// counts as 0.
double KeysEnd(const std::vector<Vec3Key>& keys) {
    return keys.empty() ? 0 : keys.back().time;
}

// Assets are held by shared pointer, so a caller that fetched one keeps it after Clear or a
// replacement.
struct LibraryState {
    std::map<std::string, std::shared_ptr<const TimelineAsset>, std::less<>> assets;
    TimelineLibrary::Resolver resolver;
};
// Creates the state on first use and, once, registers Clear with Statics. The state is declared
// before the registration, so it exists by the time the callback can reach this function again.
LibraryState& L() {
    static LibraryState s;
    static bool registered = [] {
        Statics::Register([] { TimelineLibrary::Clear(); });
        return true;
    }();
    (void)registered;
    return s;
}
} // namespace

// Recurses through groups and starts from 0, so an empty track ends at 0. A clip from 1 lasting 2
// and a marker at 6.4 give max(3, 6.4) = 6.4.
double TrackDefinition::ContentEnd() const {
    double end = 0;
    for (auto& c : clips)
        end = std::max(end, c.end());
    for (auto& m : markers)
        end = std::max(end, m.time);
    end = std::max({end, KeysEnd(positionKeys), KeysEnd(rotationKeys), KeysEnd(scaleKeys)});
    for (auto& c : children)
        end = std::max(end, c.ContentEnd());
    return end;
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const json& doc, std::string_view fileName) {
    Parser p(fileName);
    if (!doc.is_object()) {
        p.Problem("", "expected a timeline object");
        return nullptr;
    }
    auto asset = std::make_shared<TimelineAsset>();
    p.CheckKeys(doc, "", {"name", "duration", "tracks"});
    p.Text(doc, "name", "", asset->name);
    if (auto t = doc.find("tracks"); t != doc.end()) {
        if (!t->is_array())
            p.Problem("/tracks", "expected a list of tracks");
        else
            for (size_t i = 0; i < t->size(); ++i)
                if (auto track = p.Track((*t)[i], "/tracks/" + std::to_string(i)))
                    asset->tracks.push_back(std::move(*track));
    }
    double content = 0;
    for (auto& t : asset->tracks)
        content = std::max(content, t.ContentEnd());
    // -1 stands for no usable duration. An absent, non-numeric or negative value leaves it there,
    // and the end of the content is taken instead; an explicit 0 is kept.
    double duration = -1;
    if (doc.contains("duration") && p.Number(doc, "duration", "", duration) && duration < 0) {
        p.Problem("/duration", "a duration cannot be negative");
        duration = -1;
    }
    asset->duration = duration >= 0 ? duration : content;
    // The given duration wins over the content: with 5 in the file and a marker at 6.4 the asset
    // lasts 5. The definitions past the end stay in the tracks.
    if (asset->duration < content)
        p.Warning("/duration",
                  "content runs past the duration and is cut off at " + std::to_string(asset->duration));
    return asset;
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromText(std::string_view text, std::string_view fileName) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        Log::Error("timeline", "{0}: malformed JSON: {1}", fileName, e.what());
        return nullptr;
    }
    return FromJson(doc, fileName);
}

void TimelineLibrary::SetResolver(Resolver resolver) {
    L().resolver = std::move(resolver);
}

void TimelineLibrary::Register(std::string address, std::shared_ptr<const TimelineAsset> asset) {
    L().assets[std::move(address)] = std::move(asset);
}

std::shared_ptr<const TimelineAsset> TimelineLibrary::Get(std::string_view address) {
    auto& s = L();
    if (auto it = s.assets.find(address); it != s.assets.end())
        return it->second;
    if (!s.resolver)
        return nullptr;
    auto asset = s.resolver(address);
    // A failed load is not stored, so the next Get for the address asks the resolver again.
    if (asset)
        s.assets[std::string(address)] = asset;
    return asset;
}

void TimelineLibrary::Clear() {
    // The resolver goes too, so until SetResolver is called again Get finds only what Register has
    // added since.
    L().assets.clear();
    L().resolver = {};
}

} // namespace platform
