/*
 * Drives the particle systems of the scene once per frame in three passes: list the running ones,
 * simulate them, then collect and apply their stop actions. The passes hold Refs and check them
 * again before use, because an earlier step may have removed an object. One shared instance is
 * created by Install.
 */
#include "platform/particles/ParticleSystemManager.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
std::shared_ptr<ParticleSystemManager>& Installed() {
    static std::shared_ptr<ParticleSystemManager> s;
    return s;
}
} // namespace

ParticleSystemManager& ParticleSystemManager::Install() {
    auto& s = Installed();
    if (!s)
        s = std::make_shared<ParticleSystemManager>();
    Engine::AddSystem(s);
    return *s;
}

// Null until Install has run.
ParticleSystemManager* ParticleSystemManager::Instance() {
    return Installed().get();
}

void ParticleSystemManager::PostUpdate(float dt, float unscaledDt) {
    // Real time is limited to the longest permitted frame, so a long stall does not throw unscaled
    // effects far ahead.
    const float real = std::clamp(unscaledDt, 0.0f, Time::kMaxFrameDelta);
    std::vector<Ref<ParticleSystem>> systems;
    Scene::Get().ForEach<ParticleSystem>([&systems](ParticleSystem& s) {
        if (s.isAwake() && s.isActiveAndEnabled() && !s.IsPendingDestroy())
            systems.emplace_back(&s);
    });
    for (auto& ref : systems)
        if (ParticleSystem* s = ref.Get())
            s->Simulate(s->useUnscaledTime ? real : dt);
    // Actions after every system has moved: children finish in the same frame as their parent, and switching
    // an object off cannot disturb the systems still to move.
    std::vector<std::pair<Ref<GameObject>, ParticleStopAction>> actions;
    // Taking an action disarms its system, so the actions are gathered here and carried out below,
    // when nothing is left to ask.
    for (auto& ref : systems) {
        ParticleSystem* s = ref.Get();
        if (!s || !s->isActiveAndEnabled())
            continue;
        ParticleStopAction a = s->TakeFinishedAction();
        if (a != ParticleStopAction::None)
            actions.emplace_back(&s->gameObject(), a);
    }
    for (auto& [object, action] : actions) {
        // An action applied earlier in this loop may already have removed this object.
        GameObject* g = object.Get();
        if (!g)
            continue;
        if (action == ParticleStopAction::Disable)
            g->SetActive(false);
        else
            Destroy(g);
    }
}

void RegisterParticleComponents() {
    ComponentRegistry::Add<ParticleSystem>("ParticleSystem")
        .Method("Play", &ParticleSystem::PlayAll)
        .Method("Stop", &ParticleSystem::StopAll)
        .Method("Clear", &ParticleSystem::ClearAll);
}

} // namespace platform
