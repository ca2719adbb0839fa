#pragma once
// What game code asks of a cutscene player. PlayableDirector plays timeline assets in the scene; FakeDirector
// plays tracks built in code, on a clock a test moves by hand.
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/Event.h"

namespace platform {

class TimelineTrack;

enum class PlayState { Stopped, Playing, Paused };

// What happens when playback reaches the end.
enum class DirectorWrapMode {
    None, // stops (time back to 0, post-playback states applied) and raises onStopped
    Hold, // stays on the last frame, still playing
    Loop, // starts over; markers at 0 fire again
};

class IDirector {
public:
    virtual ~IDirector() = default;

    // From Stopped: starts at the current time (markers at that time fire on the first evaluation). From
    // Paused: resumes.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Ends playback: time back to 0, activation tracks apply their post-playback state, onStopped is raised
    // when it was playing or paused.
    virtual void Stop() = 0;

    // Seconds into the timeline.
    virtual double time() const = 0;
    // Jumps without firing the markers jumped over (nor one exactly at the target).
    virtual void SetTime(double seconds) = 0;
    virtual double duration() const = 0;
    virtual PlayState state() const = 0;
    virtual const std::string& assetName() const = 0;

    // Speed of the whole timeline (1 normal, 3 fast-forward), and a pause of it that leaves state() alone.
    virtual void SetRootSpeed(double speed) = 0;
    virtual double RootSpeed() const = 0;
    virtual void PauseRoot() = 0;
    virtual void PlayRoot() = 0;
    virtual bool IsRootPaused() const = 0;

    // Tracks that do something, depth-first in asset order, with their markers.
    virtual std::vector<TimelineTrack*> OutputTracks() const = 0;
    // Top-level tracks, and the first of them with this name (null when none).
    virtual std::vector<TimelineTrack*> RootTracks() const = 0;
    virtual TimelineTrack* RootTrack(std::string_view name) const = 0;
    // Applies mutes and rebinds; keeps the time and the play state.
    virtual void RebuildGraph() = 0;

    Event<IDirector&> onStopped;
};

} // namespace platform
