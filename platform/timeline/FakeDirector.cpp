/*
 * Adds call counters and hand-made bindings to the shared timeline playback. The overrides of
 * Play, Stop and SetTime record the call first and then pass it on, so the real playback behaviour
 * still runs.
 */
#include "platform/timeline/FakeDirector.h"

#include "platform/scene/GameObject.h"

namespace platform {

FakeDirector::FakeDirector(std::string name, double duration, std::vector<TrackDefinition> tracks) {
    SetTracks(std::move(tracks), duration, std::move(name));
}

bool FakeDirector::SetBinding(std::string_view trackName, GameObject* target) {
    for (TimelineTrack* t : OutputTracks()) {
        if (t->name() == trackName) {
            t->SetBoundObject(target);
            return true;
        }
    }
    return false;
}

void FakeDirector::Play() {
    ++playCalls;
    TimelinePlayback::Play();
}

void FakeDirector::Stop() {
    ++stopCalls;
    TimelinePlayback::Stop();
}

void FakeDirector::SetTime(double seconds) {
    ++setTimeCalls;
    lastSetTime = seconds;
    TimelinePlayback::SetTime(seconds);
}

// The default receiver steps in only when the track yields no object. A bound object awaiting
// destruction gives null instead of falling back.
GameObject* FakeDirector::MarkerReceiver(TimelineTrack& track) {
    GameObject* g = track.BoundObject();
    if (!g)
        g = m_defaultReceiver.Get();
    return g && !g->IsPendingDestroy() ? g : nullptr;
}

} // namespace platform
