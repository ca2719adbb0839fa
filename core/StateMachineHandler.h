#pragma once
// The behaviour on the hero animator's states: reports each state entry and exit to the AnimationHandler on
// the animator's object, and on entry resets every trigger except the ignored ones.
#include <string>
#include <vector>

#include "core/AnimationHandler.h"
#include "platform/animator/Animator.h"

class StateMachineHandler : public platform::AnimatorStateBehaviour {
public:
    std::vector<std::string> m_ignoreTriggerAutoClear; // triggers that survive a state entry

    void OnStateEnter(platform::Animator& animator, const std::string& stateName, int layerIndex) override;
    void OnStateExit(platform::Animator& animator, const std::string& stateName, int layerIndex) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    // The handler on the animator's object, looked up while none is cached; null (logged once) when missing.
    AnimationHandler* Handler(platform::Animator& animator);

    platform::Ref<AnimationHandler> m_animationHandler;
    bool m_reportedMissing = false;
};
