#include "platform/app/EngineRegistration.h"

#include "platform/render/RenderSystem.h"

namespace platform {

void RegisterEngineComponents() {
    RegisterRenderComponents();
    RenderSystem::Install();
}

} // namespace platform
