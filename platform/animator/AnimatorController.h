#pragma once
// Runs an animator graph: holds the parameter values and, once per frame, moves each layer along the first
// transition whose conditions hold. It plays nothing itself; a driver (the skeleton animator component)
// receives onPlay and feeds back how far the state's animation has got.
//
// Rules kept:
// - The default state of each layer is entered on the first Update after construction, not before; that
//   entry is the layer's change for that frame.
// - Per layer and frame at most one transition: Any State transitions first, then the current state's, each
//   in authored order. A transition into the current state from Any State needs canTransitionToSelf.
// - A trigger stays set until a transition using it is taken (which consumes it once every layer has been
//   evaluated, so one trigger can move several layers in the same frame) or it is reset; with
//   auto-clear in the data, every trigger outside the ignore list is reset after a frame that changed state.
// - A change raises onStateExit(old), then onPlay(new), then onStateEnter(new), in the same call. A Play()
//   requested from inside those callbacks is carried out right after them.
#include "platform/animator/AnimatorData.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnimatorController {
public:
    using StateCallback = std::function<void(int layer, const std::string& state)>;
    // `duration` is the transition's crossfade in seconds (0 for Play and the first entry).
    using PlayCallback = std::function<void(int layer, const AnimatorState& state, float duration)>;
    // How many passes of the current state's animation have played on a layer (1 = first completion).
    using NormalizedTimeSource = std::function<float(int layer)>;

    explicit AnimatorController(std::shared_ptr<const AnimatorData> data);
    ~AnimatorController();
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const AnimatorData& Data() const { return *m_data; }

    // False stops evaluation (the layers keep their states).
    bool enabled = true;
    StateCallback onStateEnter, onStateExit;
    PlayCallback onPlay;

    // Parameters by name. An unknown name or a parameter of another type is logged once: setters change
    // nothing, getters give false / 0.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Names of the parameters of one kind, in authored order.
    std::vector<std::string> Parameters(AnimatorParameterType type) const;
    // Resets every trigger not named in `except`.
    void ResetTriggers(const std::vector<std::string>& except = {});

    // Evaluates every layer once. Without a source, a state counts as one full pass once NotifyStateDone was
    // called for its layer, and as 0 before.
    void Update(float dt, const NormalizedTimeSource& normalizedTime = {});
    // Switches a layer to a state at once. An unknown state or layer is logged and changes nothing.
    bool Play(std::string_view state, int layer = 0);
    // The driver's report that the current state's animation finished (for "StateDone" conditions).
    void NotifyStateDone(int layer);

    // "" before the layer's first evaluation.
    const std::string& CurrentState(int layer) const;
    // Null before the first evaluation or for an unknown layer.
    const AnimatorState* CurrentStateData(int layer) const;
    // Seconds since the layer entered its state.
    float TimeInState(int layer) const;
    int LayerCount() const { return int(m_layers.size()); }
    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

private:
    struct Value {
        bool flag = false; // bools and triggers
        int integer = 0;
        float real = 0;
    };
    struct LayerState {
        int state = -1;
        float time = 0;
        bool done = false;
        float weight = 1;
        bool switching = false;
        int pending = -1;
    };

    int Param(std::string_view name, AnimatorParameterType type, bool allowTrigger = false) const;
    bool Holds(const AnimatorCondition& c, const LayerState& layer) const;
    const AnimatorTransition* Select(int layer, float normalizedTime) const;
    // False when this controller was destroyed by a callback.
    bool Switch(int layer, int state, float duration);
    bool ValidLayer(int layer) const;

    std::shared_ptr<const AnimatorData> m_data;
    std::vector<Value> m_values;
    std::vector<LayerState> m_layers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
