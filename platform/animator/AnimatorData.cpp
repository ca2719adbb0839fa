/*
 * Turns an animator's JSON text into checked graph data in which names are resolved to indices.
 * LoadFile reads a file and passes its text to Parse, which runs AnimatorLoader inside
 * JsonReader::Guard; a refused document gives null, so a half-filled graph is not handed out. The
 * loader reads the parameters, then the auto-clear list, then the layers, because the later parts
 * look parameters up by name. Several places index right after a Fail check and so rely on Fail
 * not returning.
 */
#include "platform/animator/AnimatorData.h"

#include "platform/anim/JsonReader.h"
#include "platform/log/Log.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {
using Json = JsonReader::Json;
using R = JsonReader;

// Exact, case-sensitive match; gives the first hit, or -1 when there is none or the list is empty.
// A second item of the same name could not be reached, which is why the loader refuses duplicates.
template <class T> int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name)
            return int(i);
    return -1;
}

// An empty state name could not be told apart from the "" that CurrentState gives before a layer's
// first evaluation.
std::string RequiredName(const Json& j, const std::string& path) {
    std::string n = R::RequiredString(j, "name", path);
    if (n.empty())
        R::Fail(R::Key(path, "name"), "empty name");
    return n;
}

// Null means the key is absent, which callers treat as an empty list. R::Array is called for its
// type check alone; its result is not used.
const Json* OptionalArray(const Json& j, std::string_view key, const std::string& path) {
    const Json* v = R::Find(j, key);
    if (v)
        R::Array(*v, R::Key(path, key));
    return v;
}

// Zero is accepted. The fallback passes through the same check, so it must not be negative either.
float NonNegative(const Json& j, std::string_view key, const std::string& path, float fallback) {
    float v = R::Float(j, key, path, fallback);
    if (v < 0)
        R::Fail(R::Key(path, key), "must not be negative");
    return v;
}

// Fills data owned by the caller, which must outlive the loader. Load appends to the lists, so it
// expects a fresh AnimatorData, as Parse gives it.
class AnimatorLoader {
public:
    explicit AnimatorLoader(AnimatorData& data) : d(data) {}

    void Load(const Json& root) {
        R::Object(root, "");
        // The name may be left out; Parse then puts the source in its place.
        d.name = R::String(root, "name", "", "");
        ReadParameters(root);
        ReadAutoClear(root);
        const Json* layers = R::Find(root, "layers");
        if (!layers)
            R::Fail("layers", "missing");
        R::Array(*layers, "layers");
        if (layers->empty())
            R::Fail("layers", "an animator needs at least one layer");
        for (size_t i = 0; i < layers->size(); ++i)
            d.layers.push_back(ReadLayer((*layers)[i], R::Index("layers", i)));
    }

private:
    AnimatorData& d;

    void ReadParameters(const Json& root) {
        const Json* params = OptionalArray(root, "parameters", "");
        if (!params)
            return;
        for (size_t i = 0; i < params->size(); ++i) {
            const std::string path = R::Index("parameters", i);
            const Json& j = R::Object((*params)[i], path);
            AnimatorParameter p;
            p.name = RequiredName(j, path);
            // Compared with the parameters read so far, as p is added only at the end of the loop:
            // in the list speed, jump, speed it is the third entry that fails.
            if (d.FindParameter(p.name) >= 0)
                R::Fail(R::Key(path, "name"), "duplicate parameter '" + p.name + "'");
            const std::string type = R::RequiredString(j, "type", path);
            if (type == "trigger") {
                // A trigger takes no default, so a "default" key on it is not read; the controller
                // starts it unset.
                p.type = AnimatorParameterType::Trigger;
            } else if (type == "bool") {
                p.type = AnimatorParameterType::Bool;
                p.defaultBool = R::Bool(j, "default", path, false);
            } else if (type == "int") {
                p.type = AnimatorParameterType::Int;
                p.defaultInt = R::Int(j, "default", path, 0);
            } else if (type == "float") {
                p.type = AnimatorParameterType::Float;
                p.defaultFloat = R::Float(j, "default", path, 0);
            } else {
                R::Fail(R::Key(path, "type"),
                        "unknown parameter type '" + type + "' (trigger, bool, int, float)");
            }
            d.parameters.push_back(std::move(p));
        }
    }

    // The key's presence turns auto-clear on, even when its object has no "ignore" list. The
    // parameters must have been read already, since the ignored names are checked against them.
    void ReadAutoClear(const Json& root) {
        const Json* clear = R::Find(root, "triggerAutoClear");
        if (!clear)
            return;
        R::Object(*clear, "triggerAutoClear");
        d.triggerAutoClear = true;
        const Json* ignore = OptionalArray(*clear, "ignore", "triggerAutoClear");
        if (!ignore)
            return;
        for (size_t i = 0; i < ignore->size(); ++i) {
            const std::string path = R::Index("triggerAutoClear.ignore", i);
            if (!(*ignore)[i].is_string())
                R::Fail(path, "expected a string");
            std::string name = (*ignore)[i].get<std::string>();
            int p = d.FindParameter(name);
            // Only trigger names are accepted, because ResetTriggers skips other parameter types
            // and listing one would have no effect.
            if (p < 0 || d.parameters[size_t(p)].type != AnimatorParameterType::Trigger)
                R::Fail(path, "no trigger parameter '" + name + "'");
            d.ignoreTriggerAutoClear.push_back(std::move(name));
        }
    }

    // Builds one layer in two passes over its states, then reads the Any State transitions and the
    // default state, both of which need the full state list.
    AnimatorLayer ReadLayer(const Json& value, const std::string& path) const {
        const Json& j = R::Object(value, path);
        AnimatorLayer layer;
        layer.name = R::String(j, "name", path, "");
        layer.weight = R::Float(j, "weight", path, 1);
        // The same range that SetLayerWeight clamps to, but here a value outside it refuses the
        // file.
        if (layer.weight < 0 || layer.weight > 1)
            R::Fail(R::Key(path, "weight"), "must be within 0..1");
        const Json* states = R::Find(j, "states");
        const std::string statesPath = R::Key(path, "states");
        if (!states)
            R::Fail(statesPath, "missing");
        R::Array(*states, statesPath);
        if (states->empty())
            R::Fail(statesPath, "a layer needs at least one state");
        // Names first, so transitions may point at states declared later.
        for (size_t i = 0; i < states->size(); ++i) {
            const std::string spath = R::Index(statesPath, i);
            const Json& s = R::Object((*states)[i], spath);
            AnimatorState st;
            st.name = RequiredName(s, spath);
            if (layer.FindState(st.name) >= 0)
                R::Fail(R::Key(spath, "name"), "duplicate state '" + st.name + "'");
            st.animation = R::String(s, "animation", spath, "");
            st.speed = NonNegative(s, "speed", spath, 1);
            st.loop = R::Bool(s, "loop", spath, true);
            layer.states.push_back(std::move(st));
        }
        // The first pass added one state per array entry, so i is the same state in both lists. If
        // state 0 is "idle" with a transition to "run" declared as state 1, FindState can now
        // resolve it to 1.
        for (size_t i = 0; i < states->size(); ++i) {
            const std::string spath = R::Index(statesPath, i);
            layer.states[i].transitions = ReadTransitions((*states)[i], "transitions", spath, layer);
        }
        layer.anyState = ReadTransitions(j, "anyState", path, layer);
        // Without the key, defaultState keeps its initial value, and the controller uses state 0
        // if that is out of range. A name that is given must exist.
        if (R::Find(j, "defaultState")) {
            std::string name = R::String(j, "defaultState", path, "");
            layer.defaultState = layer.FindState(name);
            if (layer.defaultState < 0)
                R::Fail(R::Key(path, "defaultState"), "unknown state '" + name + "'");
        }
        return layer;
    }

    // Reads a state's own list as well as the layer's "anyState" list. The layer passed in must
    // already hold all its states, because targets are stored as indices into it.
    std::vector<AnimatorTransition> ReadTransitions(const Json& owner, std::string_view key,
                                                    const std::string& ownerPath,
                                                    const AnimatorLayer& layer) const {
        std::vector<AnimatorTransition> out;
        const Json* list = OptionalArray(owner, key, ownerPath);
        if (!list)
            return out;
        const std::string listPath = R::Key(ownerPath, key);
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = R::Index(listPath, i);
            const Json& j = R::Object((*list)[i], path);
            AnimatorTransition t;
            std::string to = R::RequiredString(j, "to", path);
            t.to = layer.FindState(to);
            if (t.to < 0)
                R::Fail(R::Key(path, "to"), "unknown state '" + to + "'");
            t.hasExitTime = R::Bool(j, "hasExitTime", path, false);
            // Counted in passes of the animation, so it may exceed 1: 2.5 waits for two and a half
            // passes. It has no effect unless hasExitTime is set.
            t.exitTime = NonNegative(j, "exitTime", path, 1);
            t.duration = NonNegative(j, "duration", path, 0);
            // The controller checks this for Any State transitions only; a state's own transition
            // back to itself is taken without it.
            t.canTransitionToSelf = R::Bool(j, "canTransitionToSelf", path, false);
            if (const Json* conditions = OptionalArray(j, "conditions", path)) {
                for (size_t c = 0; c < conditions->size(); ++c)
                    t.conditions.push_back(
                        ReadCondition((*conditions)[c], R::Index(R::Key(path, "conditions"), c)));
            }
            out.push_back(std::move(t));
        }
        return out;
    }

    // Resolves the mode first, since it decides whether a parameter is needed and which types it
    // may have.
    AnimatorCondition ReadCondition(const Json& value, const std::string& path) const {
        const Json& j = R::Object(value, path);
        AnimatorCondition c;
        const std::string mode = R::RequiredString(j, "mode", path);
        static const std::pair<const char*, AnimatorConditionMode> MODES[] = {
            {"If", AnimatorConditionMode::If},
            {"IfNot", AnimatorConditionMode::IfNot},
            {"Greater", AnimatorConditionMode::Greater},
            {"Less", AnimatorConditionMode::Less},
            {"Equals", AnimatorConditionMode::Equals},
            {"NotEqual", AnimatorConditionMode::NotEqual},
            {"StateDone", AnimatorConditionMode::StateDone},
        };
        bool known = false;
        // The spelling must match exactly: "if" in place of "If" is refused as unknown.
        for (const auto& [n, m] : MODES) {
            if (mode == n) {
                c.mode = m;
                known = true;
            }
        }
        if (!known)
            R::Fail(R::Key(path, "mode"), "unknown condition mode '" + mode +
                                              "' (If, IfNot, Greater, Less, Equals, NotEqual, StateDone)");
        // StateDone tests the layer rather than a parameter, so a "parameter" or "threshold" key
        // beside it is not read.
        if (c.mode == AnimatorConditionMode::StateDone)
            return c;
        std::string param = R::RequiredString(j, "parameter", path);
        c.parameter = d.FindParameter(param);
        if (c.parameter < 0)
            R::Fail(R::Key(path, "parameter"), "unknown parameter '" + param + "'");
        const AnimatorParameterType type = d.parameters[size_t(c.parameter)].type;
        const bool logical = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
        const bool flagType = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        // If and IfNot go with bools and triggers, the comparisons with ints and floats. If on an
        // int gives true against false and fails; Greater on a float gives false on both sides and
        // passes.
        if (logical != flagType)
            R::Fail(R::Key(path, "mode"), "mode '" + mode + "' does not apply to parameter '" + param + "'");
        // Defaults to 0, so Greater without a threshold means above zero. It is read for If and
        // IfNot too, but Holds does not use it there.
        c.threshold = R::Float(j, "threshold", path, 0);
        return c;
    }
};
} // namespace

int AnimatorLayer::FindState(std::string_view n) const {
    return IndexByName(states, n);
}

int AnimatorData::FindParameter(std::string_view n) const {
    return IndexByName(parameters, n);
}

// The source labels the errors and stands in for a missing name, so it should tell the user which
// graph is meant.
std::shared_ptr<const AnimatorData> AnimatorData::Parse(std::string_view json, std::string_view source) {
    auto data = std::make_shared<AnimatorData>();
    // Parsing and loading both run inside the guard, so malformed text and a bad graph end the
    // same way, with ok false.
    bool ok = JsonReader::Guard("animator", source, [&] {
        Json root = JsonReader::ParseText(json);
        AnimatorLoader(*data).Load(root);
    });
    // The partly filled data is dropped here with the last pointer to it.
    if (!ok)
        return nullptr;
    if (data->name.empty())
        data->name = std::string(source); // log lines name the kind by its file then
    return data;
}

// Gives null both for a file that cannot be opened and for one that Parse refuses. The open
// failure is logged here because it happens before Parse sets up its guard.
std::shared_ptr<const AnimatorData> AnimatorData::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("animator", "{0}: cannot open the animator file", path);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path is passed as the source, so a graph without a name of its own is called by its file
    // path.
    return Parse(text.str(), path);
}

} // namespace platform
