/*
 * Holds the registered systems and the queue of posted callbacks in one lazily made state, and
 * drives a frame over them. Tick sets the clocks first, since what runs after reads them, then
 * drains the queue and takes scene, routines and systems through their phases in a fixed order.
 * Only the posted queue is guarded by a mutex; the system list has no lock, so threads other than
 * the main one should go through Post.
 */
#include "platform/app/Engine.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/event/Event.h"
#include "platform/log/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
struct EngineState {
    std::vector<std::shared_ptr<EngineSystem>> systems;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
};
EngineState& E() {
    static EngineState e;
    return e;
}
} // namespace

void Engine::AddSystem(std::shared_ptr<EngineSystem> system) {
    auto& s = E().systems;
    if (std::find(s.begin(), s.end(), system) == s.end())
        s.push_back(std::move(system));
}

void Engine::RemoveSystem(const EngineSystem* system) {
    std::erase_if(E().systems,
                  [system](const std::shared_ptr<EngineSystem>& s) { return s.get() == system; });
}

// The pointer is into the live vector, so it holds only until a system is added or removed.
std::shared_ptr<EngineSystem> const* Engine::Systems(size_t& count) {
    count = E().systems.size();
    return E().systems.data();
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(E().postMutex);
    E().posted.push_back(std::move(fn));
}

void Engine::Tick(float realDt, Renderer* renderer) {
    auto& fs = Time::State();
    Scene& scene = Scene::Get();
    // The copy also keeps a system removed mid-frame alive; it still gets its remaining calls, and
    // an added one starts next frame.
    auto systems = E().systems; // a system may add or remove systems

    if (realDt < 0)
        realDt = 0;
    ++fs.frameCount;
    fs.unscaledDeltaTime = realDt;
    fs.unscaledTime += realDt;
    fs.deltaTime = std::min(realDt, Time::kMaxFrameDelta) * TimeScale::Effective();
    fs.time += fs.deltaTime;

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(E().postMutex);
        // Swapping lets the callbacks run without the lock, so one may call Post itself; its
        // callback waits for the next frame.
        posted.swap(E().posted);
    }
    for (auto& fn : posted)
        fn();
    for (auto& s : systems)
        s->PreFrame(realDt);

    scene.RunStartPass();

    const float step = Time::kFixedStep;
    fs.fixedAccumulator += fs.deltaTime;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum a hair short. With a step
    // of 0.02, 0.05 s runs two steps and carries 0.01 over.
    while (fs.fixedAccumulator >= step - 1e-7 && steps < Time::kMaxFixedStepsPerFrame) {
        fs.inFixedStep = true;
        scene.RunFixedUpdate(step);
        bool moved = false;
        // The call stands before the || so that every system steps even once moved is true.
        for (auto& s : systems)
            moved = s->FixedStep(step) || moved;
        fs.inFixedStep = false;
        if (moved)
            Routines::ResumeAfterPhysicsStep();
        fs.fixedAccumulator -= step;
        ++steps;
    }
    // After a capped frame at most one step of backlog is kept, so a slow frame doesn't burden the
    // following ones.
    if (steps == Time::kMaxFixedStepsPerFrame && fs.fixedAccumulator > step)
        fs.fixedAccumulator = step;
    if (fs.fixedAccumulator < 0)
        fs.fixedAccumulator = 0;

    bool stepped = false;
    for (auto& s : systems)
        stepped = s->FrameStep(fs.deltaTime) || stepped;
    if (stepped)
        Routines::ResumeAfterPhysicsStep();

    scene.RunUpdate(fs.deltaTime);
    Routines::ResumeFramePhase();
    for (auto& s : systems)
        s->PostUpdate(fs.deltaTime, realDt);
    scene.RunLateUpdate(fs.deltaTime);
    for (auto& s : systems)
        s->PostLateUpdate(fs.deltaTime, realDt);
    scene.RunDestroyPass();
    Routines::EndOrphaned();
    if (renderer)
        for (auto& s : systems)
            s->Render(*renderer);
    Routines::ResumeEndOfFrame();
}

void Engine::ResetForTests() {
    Scene::Get().Reset();
    Routines::ResetForTests();
    // Systems stay registered; callbacks still queued are dropped without running.
    for (auto& s : E().systems)
        s->Reset();
    {
        std::lock_guard<std::mutex> lock(E().postMutex);
        E().posted.clear();
    }
    Templates::ResetForTests();
    Statics::ResetAll();
    Time::ResetForTests();
    TimeScale::ResetForTests();
    Layers::ResetToDefaults();
    Log::ResetForTests();
}

} // namespace platform
