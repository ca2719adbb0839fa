/*
 * Turns animator state changes into skeletal animation calls and messages. Entering a state looks
 * it up in the mapped list, plays on the track numbered by the layer and then messages the enter
 * listener; leaving one only sends the exit message. A callback on the played entry closes the
 * loop by telling the animator that the state is done. States missing from the list are ignored in
 * both directions.
 */
#include "core/AnimationHandler.h"

#include <any>

#include "platform/animator/Animator.h"
#include "platform/math/MathUtil.h"
#include "platform/message/Message.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void StateNameToAnimationReference::VisitFields(FieldVisitor& v) {
    v.Field("stateName", stateName);
    v.Field("animations", animations);
    v.Field("loop", loop);
    v.Field("mixTime", mixTime);
}

void AnimationTransition::VisitFields(FieldVisitor& v) {
    v.Field("from", from);
    v.Field("to", to);
    v.Field("transition", transition);
}

void AnimationHandler::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_stateEnter", m_stateEnter);
    v.Field("m_stateExit", m_stateExit);
    v.Field("m_spine", m_spine);
    v.Field("m_statesAndAnimations", m_statesAndAnimations);
    v.Field("m_stateTransitions", m_stateTransitions);
}

// The first match wins when a name is listed twice. The pointer aims into the vector, so it is
// good only until the list changes.
const StateNameToAnimationReference* AnimationHandler::Find(const std::string& stateName) const {
    for (const StateNameToAnimationReference& e : m_statesAndAnimations)
        if (e.stateName == stateName)
            return &e;
    return nullptr;
}

void AnimationHandler::OnStateEnter(const std::string& stateName, int layerIndex) {
    const StateNameToAnimationReference* found = Find(stateName);
    if (!found)
        return;
    // A copy: a listener of the play below may change the list.
    const StateNameToAnimationReference entry = *found;
    // Playing may run listeners that destroy this component; the Ref is tested afterwards, before
    // any member is touched again.
    Ref<AnimationHandler> self(this);
    if (!entry.animations.empty()) {
        const int pick = Random::RangeInt(0, int(entry.animations.size()));
        PlayAnimation(layerIndex, entry.animations[size_t(pick)], entry, stateName);
    } else if (layerIndex != 0) {
        // A higher layer is blended out rather than left with its last animation; layer 0 simply
        // keeps what it plays.
        if (SkeletonAnimation* spine = m_spine.Get())
            spine->AddEmptyAnimation(layerIndex, EMPTY_LAYER_MIX, 0);
    }
    if (!self)
        return;
    if (GameObject* receiver = m_stateEnter.Get())
        SendMessage(*receiver, "OnStateEnter", std::any(stateName));
}

void AnimationHandler::OnStateExit(const std::string& stateName, int layerIndex) {
    if (!Find(stateName))
        return;
    if (GameObject* receiver = m_stateExit.Get())
        SendMessage(*receiver, "OnStateExit", std::any(stateName));
}

void AnimationHandler::PlayAnimation(int track, const std::string& animation,
                                     const StateNameToAnimationReference& entry,
                                     const std::string& stateName) {
    SkeletonAnimation* spine = m_spine.Get();
    if (!spine)
        return;
    const std::string current = spine->CurrentAnimationName(track);
    const AnimationTransition* between = nullptr;
    if (!current.empty()) {
        for (const AnimationTransition& t : m_stateTransitions) {
            if (t.from == current && t.to == animation) {
                between = &t;
                break;
            }
        }
    }
    TrackEntryHandle played;
    if (between) {
        // Copied because SetAnimation may run listeners that change the list `between` points
        // into.
        const std::string transition = between->transition;
        spine->SetAnimation(track, transition, false);
        // The queued target, not the transition, becomes `played`, so the end of the transition
        // does not finish the state.
        played = spine->AddAnimation(track, animation, entry.loop, 0);
    } else {
        played = spine->SetAnimation(track, animation, entry.loop);
        if (played && !Math::Approximately(entry.mixTime, 0))
            played->mixDuration = entry.mixTime;
    }
    // The animator's clipless state is done when its mapped animation completes ("StateDone" conditions).
    if (!played)
        return;
    Ref<Animator> animator(GetComponent<Animator>());
    if (!animator)
        return;
    played->onComplete = [animator, track, stateName](TrackEntry&) {
        Animator* a = animator.Get();
        // By then the layer may have moved on; a late completion must not finish a different
        // state.
        if (a && a->CurrentState(track) == stateName)
            a->NotifyStateDone(track);
    };
}
