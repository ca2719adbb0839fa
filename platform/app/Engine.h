#pragma once
// The frame loop. Per frame: queued main-thread callbacks, the start pass, fixed steps (FixedUpdate, the
// physics step with its contacts, after-step routines), Update, routines, tweens and animation, LateUpdate,
// deferred destruction, drawing, end-of-frame routines.
#include <functional>
#include <memory>

namespace platform {

class Renderer;

// An engine module that takes part in the frame (physics, tweens, animation, drawing...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PreFrame(float unscaledDt) {}
    // Once per fixed step, after the components' FixedUpdate; returns true when it advanced the physics
    // world.
    virtual bool FixedStep(float dt) { return false; }
    // Once per frame after the fixed steps; returns true when it advanced the physics world.
    virtual bool FrameStep(float dt) { return false; }
    // After Update and routines: tweens, skeletons, animators.
    virtual void PostUpdate(float dt, float unscaledDt) {}
    // After every LateUpdate, before deferred destruction: cameras settle on what moved this frame.
    virtual void PostLateUpdate(float dt, float unscaledDt) {}
    virtual void Render(Renderer& renderer) {}
    // Tests and scene resets.
    virtual void Reset() {}
};

class Engine {
public:
    static void AddSystem(std::shared_ptr<EngineSystem> system);
    static void RemoveSystem(const EngineSystem* system);
    template <class T> static T* FindSystem();

    // Runs one frame that took `realDt` seconds of real time. Draws when a renderer is given.
    static void Tick(float realDt, Renderer* renderer = nullptr);
    // Runs `fn` at the start of the next frame on the main thread (safe to call from any thread).
    static void Post(std::function<void()> fn);

    // Everything back to a fresh start: the scene, clocks, routines, statics, systems' state.
    static void ResetForTests();

private:
    static std::shared_ptr<EngineSystem> const* Systems(size_t& count);
};

template <class T> T* Engine::FindSystem() {
    size_t n = 0;
    auto* s = Systems(n);
    for (size_t i = 0; i < n; ++i)
        if (auto* t = dynamic_cast<T*>(s[i].get()))
            return t;
    return nullptr;
}

} // namespace platform
