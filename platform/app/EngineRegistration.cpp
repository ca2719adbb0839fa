#include "platform/app/EngineRegistration.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/particles/ParticleSystemManager.h"
#include "platform/render/RenderSystem.h"

namespace platform {

void RegisterEngineComponents() {
    RegisterRenderComponents();
    RegisterAnimationComponents();
    RegisterParticleComponents();
    RenderSystem::Install();
    AnimationSystem::Install();
    ParticleSystemManager::Install();
}

} // namespace platform
