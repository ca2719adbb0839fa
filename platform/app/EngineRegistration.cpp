#include "platform/app/EngineRegistration.h"

#include "platform/asset/AssetSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/particles/ParticleSystemManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/timeline/TimelineSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/tween/TransformTweens.h"

namespace platform {

void RegisterEngineComponents() {
    RegisterRenderComponents();
    RegisterCameraComponents();
    RegisterTimelineComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
    RegisterAnimationComponents();
    RegisterParticleComponents();
    AssetSystem::Install();
    AudioSystem::Install();
    // Cameras settle after late update; drawing comes after them.
    CameraSystem::Install();
    TimelineSystem::Install();
    RenderSystem::Install();
    UiSystem::Install();
    TweenSystem::Install();
    AnimationSystem::Install();
    ParticleSystemManager::Install();
}

} // namespace platform
