/*
 * Passes the loop request to the skeleton's animation state, and skips it when there is none.
 */
#include "level/TutorialHand.h"

#include "platform/anim/AnimationState.h"
#include "platform/ui/SkeletonGraphic.h"

void TutorialHand::PlayLoop(platform::SkeletonGraphic& hand, std::string_view animation) {
    if (platform::AnimationState* state = hand.animationState())
        state->SetAnimation(0, animation, true);
}
