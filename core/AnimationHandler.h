#pragma once
// Beside the hero's animator: plays the skeletal animation mapped to each animator state (one of several at
// random), inserts a transition animation between given pairs, and tells listeners by message which state
// was entered or left ("OnStateEnter" / "OnStateExit" with the state name).
#include <string>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

struct StateNameToAnimationReference {
    std::string stateName;               // the animator state's name
    std::vector<std::string> animations; // one is played, chosen at random
    bool loop = false;
    float mixTime = 0; // seconds; 0 keeps the skeleton's default mix
    void VisitFields(platform::FieldVisitor& v);
};

// When the track changes from `from` to `to`, `transition` plays in between.
struct AnimationTransition {
    std::string from;
    std::string to;
    std::string transition;
    void VisitFields(platform::FieldVisitor& v);
};

class AnimationHandler : public platform::Component {
public:
    // Seconds of the empty animation queued on a layer above 0 whose state has no animation.
    static constexpr float EMPTY_LAYER_MIX = 0.1f;

    platform::Ref<platform::GameObject> m_stateEnter; // receives "OnStateEnter"
    platform::Ref<platform::GameObject> m_stateExit;  // receives "OnStateExit"
    platform::Ref<platform::SkeletonAnimation> m_spine;
    std::vector<StateNameToAnimationReference> m_statesAndAnimations;
    std::vector<AnimationTransition> m_stateTransitions;

    // Called by StateMachineHandler with the state's name; the layer index is the track played on.
    void OnStateEnter(const std::string& stateName, int layerIndex);
    void OnStateExit(const std::string& stateName, int layerIndex);

    void VisitFields(platform::FieldVisitor& v) override;

private:
    const StateNameToAnimationReference* Find(const std::string& stateName) const;
    void PlayAnimation(int track, const std::string& animation, const StateNameToAnimationReference& entry,
                       const std::string& stateName);
};
