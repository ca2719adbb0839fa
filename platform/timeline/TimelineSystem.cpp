/*
 * Advances directors in two passes each frame: it first collects handles to those playing, then
 * ticks the survivors. Its Reset empties the timeline library.
 */
#include "platform/timeline/TimelineSystem.h"

#include <memory>

#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/SignalReceiver.h"

namespace platform {

void TimelineSystem::Install() {
    if (!Engine::FindSystem<TimelineSystem>())
        Engine::AddSystem(std::make_shared<TimelineSystem>());
}

void TimelineSystem::PostUpdate(float dt, float) {
    // Handles: a signal receiver may destroy or disable another director meanwhile.
    std::vector<Ref<PlayableDirector>> directors;
    for (PlayableDirector* d : Scene::Get().FindObjectsOfType<PlayableDirector>())
        if (d->state() == PlayState::Playing)
            directors.emplace_back(d);
    // Each handle is resolved and checked again right before its tick, because an earlier tick may
    // have removed that director. One that starts playing during this loop is not in the list and
    // waits for the next frame.
    for (auto& r : directors)
        if (PlayableDirector* d = r.Get(); d && d->isActiveAndEnabled() && !d->IsPendingDestroy())
            d->Tick(dt);
}

void TimelineSystem::Reset() {
    TimelineLibrary::Clear();
}

void RegisterTimelineComponents() {
    ComponentRegistry::Add<PlayableDirector>("PlayableDirector");
    ComponentRegistry::Add<SignalReceiver>("SignalReceiver");
}

} // namespace platform
