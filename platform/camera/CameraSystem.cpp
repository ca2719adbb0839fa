/*
 * Runs the camera brains at fixed points of the frame and registers the module's components. Both
 * the late-update hook and the render hook ask for evaluation; each brain's own frame guard makes
 * the second request harmless. Reset clears the state that lives outside the scene.
 */
#include "platform/camera/CameraSystem.h"

#include <memory>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/Confiner2D.h"
#include "platform/camera/ImpulseListener.h"
#include "platform/camera/ImpulseManager.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {

void CameraSystem::Install() {
    if (!Engine::FindSystem<CameraSystem>())
        Engine::AddSystem(std::make_shared<CameraSystem>());
}

void CameraSystem::EvaluateBrains() {
    for (CameraBrain* b : Scene::Get().FindObjectsOfType<CameraBrain>())
        if (b->enabled())
            b->EvaluateFrame();
}

void CameraSystem::PostLateUpdate(float, float) { EvaluateBrains(); }

void CameraSystem::Render(Renderer&) {
    // Catches brains that were created or enabled after the late-update pass; those already
    // evaluated this frame return at once.
    EvaluateBrains();
}

void CameraSystem::Reset() {
    ImpulseManager::ClearAll();
    // Activation stamps break priority ties, so restarting the counter makes a new run choose
    // cameras as the first did.
    VirtualCamera::ResetActivationCounter();
}

void RegisterCameraComponents() {
    ComponentRegistry::Add<Camera>("Camera");
    ComponentRegistry::Add<VirtualCamera>("VirtualCamera");
    ComponentRegistry::Add<CameraBrain>("CameraBrain");
    ComponentRegistry::Add<Confiner2D>("Confiner2D");
    ComponentRegistry::Add<ImpulseSource>("ImpulseSource");
    ComponentRegistry::Add<ImpulseListener>("ImpulseListener");
}

} // namespace platform
