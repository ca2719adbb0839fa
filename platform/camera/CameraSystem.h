#pragma once
// The camera module's part of the frame: evaluates every CameraBrain before anything draws, and clears the
// module's shared state (live shakes, activation order) on reset.
#include "platform/app/Engine.h"

namespace platform {

class CameraSystem final : public EngineSystem {
public:
    // Adds the system once; later calls do nothing.
    static void Install();
    // Evaluates every active brain that has not yet run this frame. A renderer that draws before this
    // system's Render hook calls it first.
    static void EvaluateBrains();

    void PostLateUpdate(float dt, float unscaledDt) override;
    void Render(Renderer& renderer) override;
    void Reset() override;
};

// Registers Camera, VirtualCamera, CameraBrain, Confiner2D, ImpulseSource and ImpulseListener.
void RegisterCameraComponents();

} // namespace platform
