#pragma once
// Runs an animator graph on a scene object each frame and plays its states on the skeleton beside it: a
// state's animation goes on the track numbered by the layer, with the state's loop flag and speed and the
// transition's crossfade; the entry's passes feed exit times, and its completion counts as the state being
// done. States without an animation play nothing (a bridge such as the hero's maps them itself).
//
// State changes raise onStateExit(old) then onStateEnter(new) in the same evaluation, and call the
// AnimatorStateBehaviour components of this object the same way. The default state is entered on the first
// evaluation after the component is created. Disabled: no evaluation; the layers keep their states.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/animator/AnimatorController.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

class Animator;
class SkeletonAnimation;

// Behaviour attached to an animator's states: a component on the animator's object whose callbacks run when
// one of its states is entered or left.
class AnimatorStateBehaviour : public Component {
public:
    // The states it is attached to; empty: every state of every layer.
    std::vector<std::string> states;

    virtual void OnStateEnter(Animator& animator, const std::string& stateName, int layerIndex) {}
    virtual void OnStateExit(Animator& animator, const std::string& stateName, int layerIndex) {}

    bool AppliesTo(const std::string& stateName) const;
    void VisitFields(FieldVisitor& v) override;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    AssetRef controller; // graph name: content/animators/<name>.json
    // Null: the SkeletonAnimation on this object, else the first one below it.
    Ref<SkeletonAnimation> skeletonAnimation;
    float speed = 1; // multiplies evaluation time and the played animations' speed
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

    // Uses this graph instead of the named one (null: the named one again), from its default states.
    void SetController(std::shared_ptr<const AnimatorData> data);
    bool IsValid() const { return m_controller != nullptr; }
    AnimatorController* Controller() { return m_controller.get(); }
    SkeletonAnimation* Skeleton() const;

    // Parameters by name (unknown names are logged once; getters then give false / 0).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    std::vector<std::string> Parameters(AnimatorParameterType type) const;
    void ResetTriggers(const std::vector<std::string>& except = {});

    // Switches a layer to a state at once (exit and enter callbacks run); false for an unknown state.
    bool Play(std::string_view state, int layer = 0);
    // Marks the layer's current state done ("StateDone" conditions), for bridges that play it themselves.
    void NotifyStateDone(int layer);
    const std::string& CurrentState(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const { return CurrentState(layer) == state; }
    float TimeInState(int layer = 0) const;
    int LayerCount() const;

    // One evaluation; the animation system calls it every frame with this animator's clock.
    void Evaluate(float dt);

    // (state name, layer)
    Event<const std::string&, int> onStateEnter, onStateExit;

private:
    void Build();
    void PlayState(int layer, const AnimatorState& state, float duration);
    void RaiseState(bool enter, int layer, const std::string& state);
    float Passes(int layer);

    struct Layer {
        TrackEntryHandle entry; // the entry this animator played for the current state
        const AnimatorState* state = nullptr;
        int generation = 0; // bumped by each state change, so a late completion cannot mark the next state
        float passes = 0;
    };
    std::shared_ptr<const AnimatorData> m_data;
    bool m_dataOverride = false;
    std::unique_ptr<AnimatorController> m_controller;
    std::vector<Layer> m_layers;
};

} // namespace platform
