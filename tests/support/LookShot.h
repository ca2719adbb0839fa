#pragma once
// A frame to look at: with EMBERFALL_SHOTS naming a folder, the next frame is drawn at 1280x720 into
// <folder>/<name>.png; without it nothing is drawn and the frame is not stepped.
#include <cstdlib>
#include <string>

#include "platform/app/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"

inline void LookShot(const std::string& name) {
    const char* folder = std::getenv("EMBERFALL_SHOTS");
    if (!folder)
        return;
    auto renderer = platform::SdlRenderer::CreateOffscreen({1280, 720});
    if (!renderer)
        return;
    renderer->BeginFrame(platform::RenderSystem::Install().clearColor);
    platform::Engine::Tick(1.f / 60, renderer.get());
    renderer->SaveScreenshot(std::string(folder) + "/" + name + ".png");
    renderer->EndFrame();
}
