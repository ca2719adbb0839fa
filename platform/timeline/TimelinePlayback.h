#pragma once
// The clock and marker logic every director shares. Each frame of playback moves the time by dt x root
// speed, evaluates the tracks at the new time, then fires, in time order, every marker of an unmuted track
// with previous time < t <= new time (on the first evaluation after Play, t = previous time counts too). A
// receiver that pauses, stops or seeks the director ends that frame's firing.
#include <memory>
#include <vector>

#include "platform/timeline/IDirector.h"
#include "platform/timeline/TimelineTrack.h"

namespace platform {

class GameObject;

class TimelinePlayback : public IDirector {
public:
    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    double time() const override { return m_time; }
    void SetTime(double seconds) override;
    double duration() const override { return m_duration; }
    PlayState state() const override { return m_state; }
    const std::string& assetName() const override { return m_name; }
    void SetRootSpeed(double speed) override { m_rootSpeed = speed < 0 ? 0 : speed; }
    double RootSpeed() const override { return m_rootSpeed; }
    void PauseRoot() override { m_rootPaused = true; }
    void PlayRoot() override { m_rootPaused = false; }
    bool IsRootPaused() const override { return m_rootPaused; }
    std::vector<TimelineTrack*> OutputTracks() const override;
    std::vector<TimelineTrack*> RootTracks() const override;
    TimelineTrack* RootTrack(std::string_view name) const override;
    void RebuildGraph() override;

    DirectorWrapMode wrapMode() const { return m_wrap; }
    void SetWrapMode(DirectorWrapMode mode) { m_wrap = mode; }
    // Applies the tracks at the current time now, firing nothing.
    void Evaluate();

protected:
    // Replaces the tracks (the graph is rebuilt on next use); a playing director stops first.
    void SetTracks(std::vector<TrackDefinition> tracks, double duration, std::string name);
    // One frame of `dt` seconds of game time.
    void Advance(double dt);
    bool HasTracks() const { return m_hasContent; }
    // Changes whenever play, pause, stop, a seek or new tracks change the clock from outside.
    uint64_t Epoch() const { return m_epoch; }

    // Hooks for the director kinds.
    // Before Play builds a graph: a chance to load what is missing. Returns false to refuse playing.
    virtual bool PrepareToPlay() { return true; }
    virtual void Bind(TimelineTrack& track) {}
    virtual void EvaluateTracks(double time) {}
    // A track muted by a rebuild, and every track when playback stops.
    virtual void ReleaseTrack(TimelineTrack& track) {}
    // Where the markers of this track go (null: nowhere).
    virtual GameObject* MarkerReceiver(TimelineTrack& track) = 0;
    // Stop without releasing anything or raising onStopped (the director's object is going away).
    void StopQuietly();

private:
    void BuildGraph(bool rebuild);
    void Fire(double from, double to, bool includeFrom);

    std::vector<std::unique_ptr<TimelineTrack>> m_roots;
    std::vector<TimelineTrack*> m_outputs;
    std::string m_name;
    double m_duration = 0;
    bool m_hasContent = false;
    DirectorWrapMode m_wrap = DirectorWrapMode::None;
    PlayState m_state = PlayState::Stopped;
    double m_time = 0;
    double m_rootSpeed = 1;
    bool m_rootPaused = false;
    bool m_graphBuilt = false;
    bool m_includeStart = false;
    // Bumped by every outside change of the clock (play, pause, stop, seek): marker firing checks it.
    uint64_t m_epoch = 0;
};

} // namespace platform
