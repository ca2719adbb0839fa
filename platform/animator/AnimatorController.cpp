/*
 * Drives a layered state machine over shared, read-only graph data, keeping the parameter values
 * and layer states itself. Setters write a value by its parameter's index; Update asks Select for
 * a layer's first eligible transition and hands the target to Switch, which Play uses as well.
 * Switch runs the exit, play and enter callbacks, and since these may call Play again or destroy
 * the controller, a shared alive flag is checked after each one. Values and layers are sized once,
 * in the constructor, and match the data's arrays index for index.
 */
#include "platform/animator/AnimatorController.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace platform {
namespace {
const std::string EMPTY_NAME;
// Play() requests chained from callbacks give up after this many in one call (a ping-pong in game code).
constexpr int MAX_CHAINED_SWITCHES = 8;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Trigger:
        return "trigger";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Float:
        return "float";
    }
    return "?";
}
} // namespace

AnimatorController::AnimatorController(std::shared_ptr<const AnimatorData> data) : m_data(std::move(data)) {
    // A null graph is replaced by a default one, so the rest of the class can use m_data without a
    // null check.
    if (!m_data)
        m_data = std::make_shared<const AnimatorData>();
    for (const AnimatorParameter& p : m_data->parameters) {
        Value v;
        // A trigger starts unset whatever default the data holds; only a Bool takes its flag from
        // defaultBool.
        v.flag = p.type == AnimatorParameterType::Bool && p.defaultBool;
        v.integer = p.defaultInt;
        v.real = p.defaultFloat;
        m_values.push_back(v);
    }
    for (const AnimatorLayer& l : m_data->layers) {
        LayerState s;
        s.weight = l.weight;
        m_layers.push_back(s);
    }
}

// Tells an Update or Switch still on the stack, through its own copy of the flag, that the members
// are gone.
AnimatorController::~AnimatorController() {
    *m_alive = false;
}

// Gives the parameter's index, valid for m_values too, or -1 when the name or type does not fit.
// The type check keeps SetFloat on an Int, for example, from writing a field that its conditions
// do not read.
int AnimatorController::Param(std::string_view name, AnimatorParameterType type, bool allowTrigger) const {
    int i = m_data->FindParameter(name);
    if (i < 0) {
        Log::Once("animator:" + m_data->name + ":param:" + std::string(name), LogLevel::Warn, "animator",
                  "animator '{0}' has no parameter '{1}'", m_data->name, name);
        return -1;
    }
    const AnimatorParameterType actual = m_data->parameters[size_t(i)].type;
    if (actual != type && !(allowTrigger && actual == AnimatorParameterType::Trigger)) {
        Log::Once("animator:" + m_data->name + ":type:" + std::string(name), LogLevel::Warn, "animator",
                  "animator '{0}' parameter '{1}' is a {2}, not a {3}", m_data->name, name, TypeName(actual),
                  TypeName(type));
        return -1;
    }
    return i;
}

void AnimatorController::SetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0)
        m_values[size_t(i)].flag = true;
}
void AnimatorController::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0)
        m_values[size_t(i)].flag = false;
}
bool AnimatorController::GetTrigger(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Trigger);
    return i >= 0 && m_values[size_t(i)].flag;
}
void AnimatorController::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool); i >= 0)
        m_values[size_t(i)].flag = value;
}
bool AnimatorController::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Bool);
    return i >= 0 && m_values[size_t(i)].flag;
}
void AnimatorController::SetInteger(std::string_view name, int value) {
    if (int i = Param(name, AnimatorParameterType::Int); i >= 0)
        m_values[size_t(i)].integer = value;
}
int AnimatorController::GetInteger(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Int);
    return i >= 0 ? m_values[size_t(i)].integer : 0;
}
void AnimatorController::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, AnimatorParameterType::Float); i >= 0)
        m_values[size_t(i)].real = value;
}
float AnimatorController::GetFloat(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Float);
    return i >= 0 ? m_values[size_t(i)].real : 0;
}

std::vector<std::string> AnimatorController::Parameters(AnimatorParameterType type) const {
    std::vector<std::string> out;
    for (const AnimatorParameter& p : m_data->parameters)
        if (p.type == type)
            out.push_back(p.name);
    return out;
}

void AnimatorController::ResetTriggers(const std::vector<std::string>& except) {
    for (size_t i = 0; i < m_data->parameters.size(); ++i) {
        const AnimatorParameter& p = m_data->parameters[i];
        if (p.type != AnimatorParameterType::Trigger)
            continue;
        if (std::find(except.begin(), except.end(), p.name) != except.end())
            continue;
        m_values[i].flag = false;
    }
}

bool AnimatorController::Holds(const AnimatorCondition& c, const LayerState& layer) const {
    // StateDone reads the layer's flag and needs no parameter, so it is answered before the index
    // check.
    if (c.mode == AnimatorConditionMode::StateDone)
        return layer.done;
    if (c.parameter < 0 || size_t(c.parameter) >= m_values.size())
        return false;
    const Value& v = m_values[size_t(c.parameter)];
    const bool isInt = m_data->parameters[size_t(c.parameter)].type == AnimatorParameterType::Int;
    // Ints are compared as floats because the threshold is one: a value of 3 with a threshold of
    // 2.5 passes Greater.
    const float number = isInt ? float(v.integer) : v.real;
    switch (c.mode) {
    case AnimatorConditionMode::If:
        return v.flag;
    case AnimatorConditionMode::IfNot:
        return !v.flag;
    case AnimatorConditionMode::Greater:
        return number > c.threshold;
    case AnimatorConditionMode::Less:
        return number < c.threshold;
    case AnimatorConditionMode::Equals:
        return number == c.threshold;
    case AnimatorConditionMode::NotEqual:
        return number != c.threshold;
    case AnimatorConditionMode::StateDone:
        break;
    }
    return false;
}

// The layer must have entered a state, since state.state indexes the state list; Update enters the
// default state before it gets here. The result points into the shared data and stays valid while
// m_data is held.
const AnimatorTransition* AnimatorController::Select(int layerIndex, float normalizedTime) const {
    const AnimatorLayer& layer = m_data->layers[size_t(layerIndex)];
    const LayerState& state = m_layers[size_t(layerIndex)];
    auto eligible = [&](const AnimatorTransition& t) {
        // The time is compared without wrapping: with an exitTime of 0.75, 0.5 passes played block
        // the transition, while 0.75 and 2.25 both let it through.
        if (t.hasExitTime && normalizedTime < t.exitTime)
            return false;
        // With no conditions the transition is eligible as soon as its exit time allows, or at
        // once if it has none.
        for (const AnimatorCondition& c : t.conditions)
            if (!Holds(c, state))
                return false;
        return true;
    };
    for (const AnimatorTransition& t : layer.anyState) {
        // Without this skip, a transition whose condition stays true, such as a Bool, would
        // restart its own target on every frame.
        if (t.to == state.state && !t.canTransitionToSelf)
            continue;
        if (eligible(t))
            return &t;
    }
    for (const AnimatorTransition& t : layer.states[size_t(state.state)].transitions)
        if (eligible(t))
            return &t;
    return nullptr;
}

void AnimatorController::Update(float dt, const NormalizedTimeSource& normalizedTime) {
    if (!enabled)
        return;
    // The member goes away with the controller, so this copy is what can still be read after a
    // callback.
    const std::shared_ptr<bool> alive = m_alive;
    bool changed = false;
    std::vector<int> consumed;
    for (int li = 0; li < int(m_layers.size()); ++li) {
        LayerState& layer = m_layers[size_t(li)];
        const AnimatorLayer& data = m_data->layers[size_t(li)];
        if (data.states.empty())
            continue; // only hand-built data can have an empty layer
        // A layer that Play moved before the first Update already has a state and does not enter
        // the default one.
        if (layer.state < 0) {
            changed = true;
            // A default index outside the list falls back to the first state.
            const int first = data.defaultState >= 0 && size_t(data.defaultState) < data.states.size()
                                  ? data.defaultState
                                  : 0;
            if (!Switch(li, first, 0))
                return;
            continue;
        }
        // A zero or negative dt adds no time, but the transitions below are still tested.
        if (dt > 0)
            layer.time += dt;
        const float passes = normalizedTime ? normalizedTime(li) : (layer.done ? 1.0f : 0.0f);
        // The time source is the caller's code and may destroy the controller as well.
        if (!*alive)
            return;
        const AnimatorTransition* t = Select(li, passes);
        if (!t)
            continue;
        // A taken transition consumes the triggers it tested, after every layer has seen them this frame.
        for (const AnimatorCondition& c : t->conditions) {
            if (c.parameter >= 0 &&
                m_data->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
                consumed.push_back(c.parameter);
        }
        changed = true;
        if (!Switch(li, t->to, t->duration))
            return;
    }
    // An index can be listed twice when two layers tested the same trigger; clearing it again
    // changes nothing.
    for (int p : consumed)
        m_values[size_t(p)].flag = false;
    // Done after the loop, so that a change on layer 0 cannot wipe a trigger that layer 1 has yet
    // to test.
    if (changed && m_data->triggerAutoClear)
        ResetTriggers(m_data->ignoreTriggerAutoClear);
}

bool AnimatorController::ValidLayer(int layer) const {
    if (layer >= 0 && layer < int(m_layers.size()))
        return true;
    Log::Once("animator:" + m_data->name + ":layer:" + std::to_string(layer), LogLevel::Warn, "animator",
              "animator '{0}' has no layer {1}", m_data->name, layer);
    return false;
}

bool AnimatorController::Play(std::string_view stateName, int layer) {
    if (!ValidLayer(layer))
        return false;
    int state = m_data->layers[size_t(layer)].FindState(stateName);
    if (state < 0) {
        Log::Once("animator:" + m_data->name + ":state:" + std::string(stateName), LogLevel::Warn, "animator",
                  "animator '{0}' has no state '{1}'", m_data->name, stateName);
        return false;
    }
    // False means a callback destroyed the controller, so no member may be read any more; the
    // state was found, so the answer is still true. A request that was only queued also returns
    // true.
    if (!Switch(layer, state, 0))
        return true;
    if (m_data->triggerAutoClear)
        ResetTriggers(m_data->ignoreTriggerAutoClear);
    return true;
}

// Makes the change and then any change its callbacks asked for. If the enter callback of A calls
// Play for B, the nested call finds switching set, stores B in pending and returns; the loop here
// then runs exit(A), play(B), enter(B). Of several requests during one change the last one wins.
bool AnimatorController::Switch(int layerIndex, int state, float duration) {
    LayerState& layer = m_layers[size_t(layerIndex)];
    if (layer.switching) {
        layer.pending = state; // asked from a callback of the change in progress
        return true;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const AnimatorLayer& data = m_data->layers[size_t(layerIndex)];
    for (int chained = 0; chained < MAX_CHAINED_SWITCHES && state >= 0; ++chained) {
        layer.switching = true;
        layer.pending = -1;
        if (layer.state >= 0 && onStateExit) {
            // A copy is called, so a callback that replaces onStateExit or destroys the controller
            // does not destroy the function that is running.
            StateCallback exit = onStateExit;
            exit(layerIndex, data.states[size_t(layer.state)].name);
            if (!*alive)
                return false;
        }
        // Set between exit and play: the exit callback still sees the old state as current, the
        // next two see the new one. Clearing done before onPlay lets a NotifyStateDone made from
        // there count for the new state.
        layer.state = state;
        layer.time = 0;
        layer.done = false;
        const AnimatorState& s = data.states[size_t(state)];
        if (onPlay) {
            PlayCallback play = onPlay;
            play(layerIndex, s, duration);
            if (!*alive)
                return false;
        }
        if (onStateEnter) {
            StateCallback enter = onStateEnter;
            enter(layerIndex, s.name);
            if (!*alive)
                return false;
        }
        layer.switching = false;
        state = layer.pending;
        // Only the first change uses the transition's crossfade; queued ones switch at once, as
        // Play does.
        duration = 0;
    }
    // Drops a request made during the last change the limit allows, so it cannot linger in the
    // layer.
    layer.pending = -1;
    return true;
}

// The flag lasts until the layer's next change. With no time source it also makes Update count one
// pass, which meets an exitTime of 1.
void AnimatorController::NotifyStateDone(int layer) {
    if (ValidLayer(layer))
        m_layers[size_t(layer)].done = true;
}

const std::string& AnimatorController::CurrentState(int layer) const {
    const AnimatorState* s = CurrentStateData(layer);
    // EMPTY_NAME is at namespace scope, so the returned reference outlives the call.
    return s ? s->name : EMPTY_NAME;
}

// A bad layer gives null without a log, unlike Play and the setters that go through ValidLayer.
const AnimatorState* AnimatorController::CurrentStateData(int layer) const {
    if (layer < 0 || layer >= int(m_layers.size()) || m_layers[size_t(layer)].state < 0)
        return nullptr;
    return &m_data->layers[size_t(layer)].states[size_t(m_layers[size_t(layer)].state)];
}

float AnimatorController::TimeInState(int layer) const {
    return layer >= 0 && layer < int(m_layers.size()) ? m_layers[size_t(layer)].time : 0;
}

float AnimatorController::LayerWeight(int layer) const {
    return layer >= 0 && layer < int(m_layers.size()) ? m_layers[size_t(layer)].weight : 0;
}

// Out-of-range weights are clamped rather than refused: 1.5 is stored as 1 and -0.2 as 0.
void AnimatorController::SetLayerWeight(int layer, float weight) {
    if (ValidLayer(layer))
        m_layers[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

} // namespace platform
