#pragma once
// The timeline module's part of the frame: after Update and routines, before LateUpdate, every playing
// director on an active object advances by the frame's scaled time.
#include "platform/app/Engine.h"

namespace platform {

class TimelineSystem final : public EngineSystem {
public:
    // Adds the system once; later calls do nothing.
    static void Install();

    void PostUpdate(float dt, float unscaledDt) override;
    void Reset() override;
};

// Registers PlayableDirector and SignalReceiver.
void RegisterTimelineComponents();

} // namespace platform
