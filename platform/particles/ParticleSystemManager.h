#pragma once
// Moves every running particle system once per frame after Update and routines (so emitters have been placed
// for the frame), each on its own clock, then carries out the stop actions of the systems that finished.
#include "platform/app/Engine.h"

namespace platform {

class ParticleSystemManager : public EngineSystem {
public:
    // Adds the manager to the engine once; later calls return the same one.
    static ParticleSystemManager& Install();
    static ParticleSystemManager* Instance();

    void PostUpdate(float dt, float unscaledDt) override;
};

void RegisterParticleComponents();

} // namespace platform
