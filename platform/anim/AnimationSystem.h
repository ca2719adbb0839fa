#pragma once
// Advances every animator graph and skeleton once per frame, after Update and routines and before
// LateUpdate: animators first (a state change plays its animation this frame), then skeletons in creation
// order (several skeletons of one object move in lockstep), then after-images, bone followers and
// bounding boxes, which read the fresh poses. Scaled time unless a component asks for real time.
#include "platform/app/Engine.h"

namespace platform {

class AnimationSystem : public EngineSystem {
public:
    // Adds the system to the engine once; later calls return the same one.
    static AnimationSystem& Install();
    static AnimationSystem* Instance();

    void PostUpdate(float dt, float unscaledDt) override;
};

// Registers the skeleton, follower, after-image and animator components.
void RegisterAnimationComponents();

} // namespace platform
