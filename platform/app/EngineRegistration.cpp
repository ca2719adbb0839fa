#include "platform/app/EngineRegistration.h"

#include "platform/render/RenderSystem.h"
#include "platform/tween/TransformTweens.h"

namespace platform {

void RegisterEngineComponents() {
    RegisterRenderComponents();
    RenderSystem::Install();
    TweenSystem::Install();
}

} // namespace platform
