#pragma once
// A director for tests of game code: tracks built in code, bound by hand, on a clock the test moves with
// Advance(). It plays, pauses, seeks, mutes and fires markers exactly as a PlayableDirector does, but drives
// no objects (no activation, animation or transform output) and needs no scene object of its own.
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/timeline/TimelinePlayback.h"

namespace platform {

class FakeDirector final : public TimelinePlayback {
public:
    FakeDirector(std::string name, double duration, std::vector<TrackDefinition> tracks = {});

    // Binds the first output track with this name; false when there is none.
    bool SetBinding(std::string_view trackName, GameObject* target);
    // Receives the markers of unbound tracks.
    void SetDefaultReceiver(GameObject* receiver) { m_defaultReceiver = receiver; }

    // One frame of `dt` seconds of game time.
    void Advance(double dt) { TimelinePlayback::Advance(dt); }

    // Calls seen, for assertions.
    int playCalls = 0, stopCalls = 0, setTimeCalls = 0;
    double lastSetTime = -1;

    void Play() override;
    void Stop() override;
    void SetTime(double seconds) override;

protected:
    GameObject* MarkerReceiver(TimelineTrack& track) override;

private:
    Ref<GameObject> m_defaultReceiver;
};

} // namespace platform
