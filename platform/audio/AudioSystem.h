#pragma once
// Keeps the mixer in step with the scene: each frame every source's volume, distance to the listener and
// pause state reach its voice. Without an open device it also advances the mixer by the frame's real time,
// so sounds end and loops run even in silence (headless runs, tests).
#include "platform/app/Engine.h"

namespace platform {

class AudioSystem : public EngineSystem {
public:
    // Idempotent.
    static AudioSystem& Install();
    static AudioSystem* Instance();

    void PreFrame(float unscaledDt) override;
    void PostUpdate(float dt, float unscaledDt) override;
    // Stops every sound and lifts the listener pause.
    void Reset() override;

    // Pushes every source's state to the mixer now (the frame loop does it after Update).
    void Refresh();

private:
    double m_pendingFrames = 0; // fraction of a frame carried to the next advance
};

// Registers AudioSource and AudioListener.
void RegisterAudioComponents();

} // namespace platform
