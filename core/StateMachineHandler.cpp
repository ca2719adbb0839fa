/*
 * Passes animator state changes on to an AnimationHandler found through the animator. Both
 * callbacks go through Handler, which caches it; without one they do nothing, and an entry then
 * leaves the triggers as they are.
 */
#include "core/StateMachineHandler.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void StateMachineHandler::VisitFields(FieldVisitor& v) {
    AnimatorStateBehaviour::VisitFields(v);
    v.Field("m_ignoreTriggerAutoClear", m_ignoreTriggerAutoClear);
}

AnimationHandler* StateMachineHandler::Handler(Animator& animator) {
    if (!m_animationHandler)
        m_animationHandler = animator.GetComponent<AnimationHandler>();
    if (!m_animationHandler && !m_reportedMissing) {
        m_reportedMissing = true;
        Log::Warn("animator", "The animator on '{0}' has no AnimationHandler; its states play nothing",
                  animator.gameObject().name());
    }
    return m_animationHandler.Get();
}

void StateMachineHandler::OnStateEnter(Animator& animator, const std::string& stateName, int layerIndex) {
    AnimationHandler* handler = Handler(animator);
    if (!handler)
        return;
    // Handling the entry may destroy the animator. The guard is then empty, and the reset below is
    // skipped.
    Ref<Animator> guard(&animator);
    handler->OnStateEnter(stateName, layerIndex);
    if (!guard)
        return;
    // Comes after the handler, so triggers it set during the entry are cleared too unless listed.
    animator.ResetTriggers(m_ignoreTriggerAutoClear);
}

void StateMachineHandler::OnStateExit(Animator& animator, const std::string& stateName, int layerIndex) {
    if (AnimationHandler* handler = Handler(animator))
        handler->OnStateExit(stateName, layerIndex);
}
