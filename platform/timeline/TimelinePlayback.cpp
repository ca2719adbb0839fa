/*
 * Moves a timeline's clock and, at each step, has the tracks evaluated at the new time before the
 * markers just passed are delivered. Binding, evaluation and release are left to hooks of the
 * derived class, and the graph is built before the first evaluation. Hooks and signal handlers may
 * call back into playback, so Play, Pause, Resume, Stop, SetTime and SetTracks raise m_epoch, and
 * Advance and Fire give up once it differs from the value they noted.
 */
#include "platform/timeline/TimelinePlayback.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/timeline/SignalReceiver.h"

namespace platform {

void TimelinePlayback::SetTracks(std::vector<TrackDefinition> tracks, double duration, std::string name) {
    // Stopping first releases the old tracks while they still exist; m_outputs points into
    // m_roots, so both are cleared together.
    if (m_state != PlayState::Stopped)
        Stop();
    ++m_epoch;
    m_roots.clear();
    m_outputs.clear();
    for (auto& t : tracks)
        m_roots.push_back(std::make_unique<TimelineTrack>(std::move(t)));
    for (auto& r : m_roots)
        r->CollectOutputs(m_outputs);
    m_duration = std::max(duration, 0.0);
    m_name = std::move(name);
    m_hasContent = true;
    m_graphBuilt = false;
    m_time = 0;
}

std::vector<TimelineTrack*> TimelinePlayback::OutputTracks() const {
    return m_outputs;
}

std::vector<TimelineTrack*> TimelinePlayback::RootTracks() const {
    std::vector<TimelineTrack*> out;
    for (auto& r : m_roots)
        out.push_back(r.get());
    return out;
}

TimelineTrack* TimelinePlayback::RootTrack(std::string_view name) const {
    for (auto& r : m_roots)
        if (r->name() == name)
            return r.get();
    return nullptr;
}

void TimelinePlayback::BuildGraph(bool rebuild) {
    for (TimelineTrack* t : m_outputs) {
        // The mute state is fixed here for Fire and Stop; a later change of mute counts only after
        // the next build.
        bool muted = t->MutedBySelfOrGroup();
        // A track muted now lets go of its object as if playback had ended for it.
        if (rebuild && muted && !t->m_mutedInGraph)
            ReleaseTrack(*t);
        t->m_mutedInGraph = muted;
        Bind(*t);
    }
    m_graphBuilt = true;
}

void TimelinePlayback::RebuildGraph() {
    if (m_hasContent)
        BuildGraph(m_graphBuilt);
}

void TimelinePlayback::Play() {
    if (m_state == PlayState::Paused) {
        Resume();
        return;
    }
    if (m_state == PlayState::Playing || !PrepareToPlay() || !m_hasContent)
        return;
    if (!m_graphBuilt)
        BuildGraph(false);
    m_state = PlayState::Playing;
    // Lets the first step fire a marker exactly at the start time, which the range in Fire would
    // otherwise leave out.
    m_includeStart = true;
    ++m_epoch;
}

void TimelinePlayback::Pause() {
    if (m_state != PlayState::Playing)
        return;
    m_state = PlayState::Paused;
    ++m_epoch;
}

void TimelinePlayback::Resume() {
    if (m_state != PlayState::Paused)
        return;
    m_state = PlayState::Playing;
    ++m_epoch;
}

void TimelinePlayback::Stop() {
    bool wasRunning = m_state != PlayState::Stopped;
    m_state = PlayState::Stopped;
    m_time = 0;
    m_includeStart = false;
    ++m_epoch;
    if (m_graphBuilt) {
        // Cleared before the releases, so a Stop called from one of them does not release the
        // tracks again.
        m_graphBuilt = false;
        for (TimelineTrack* t : m_outputs)
            if (!t->m_mutedInGraph)
                ReleaseTrack(*t);
    }
    if (wasRunning)
        onStopped.Raise(*this);
}

// Resets the clock and state without releasing tracks or raising onStopped.
void TimelinePlayback::StopQuietly() {
    m_state = PlayState::Stopped;
    m_time = 0;
    m_includeStart = false;
    m_graphBuilt = false;
    ++m_epoch;
}

void TimelinePlayback::SetTime(double seconds) {
    m_time = std::clamp(seconds, 0.0, m_duration);
    // A marker exactly at the time sought does not fire; the next step takes only later ones.
    m_includeStart = false;
    ++m_epoch;
}

void TimelinePlayback::Evaluate() {
    if (!m_hasContent)
        return;
    if (!m_graphBuilt)
        BuildGraph(false);
    EvaluateTracks(m_time);
}

void TimelinePlayback::Advance(double dt) {
    if (m_state != PlayState::Playing || !m_hasContent)
        return;
    if (!m_graphBuilt)
        BuildGraph(false);
    if (m_rootPaused)
        return; // holds; markers at the start still wait for the first real evaluation
    const uint64_t epoch = m_epoch;
    const double prev = m_time;
    const bool include = m_includeStart;
    m_includeStart = false;
    double next = prev + std::max(dt, 0.0) * m_rootSpeed;

    if (next < m_duration) {
        m_time = next;
        EvaluateTracks(next);
        if (epoch == m_epoch)
            Fire(prev, next, include);
        return;
    }
    if (m_wrap == DirectorWrapMode::Loop && m_duration > 0) {
        // With duration 6.5, a step from 6.3 by 0.4 reaches 6.7 and wraps to 0.2: markers in (6.3,
        // 6.5] fire, then those in [0, 0.2].
        double wrapped = std::fmod(next, m_duration);
        m_time = wrapped;
        EvaluateTracks(wrapped);
        if (epoch != m_epoch)
            return;
        Fire(prev, m_duration, include); // the rest of this pass, then the start of the next
        if (epoch == m_epoch)
            Fire(0, wrapped, true);
        return;
    }
    m_time = m_duration;
    EvaluateTracks(m_duration);
    if (epoch != m_epoch)
        return;
    Fire(prev, m_duration, include);
    // Hold stays in Playing at the end; further steps run from m_duration to m_duration and match
    // no marker.
    if (epoch == m_epoch && m_wrap == DirectorWrapMode::None)
        Stop();
}

void TimelinePlayback::Fire(double from, double to, bool includeFrom) {
    struct Hit {
        double time;
        TimelineTrack* track;
        const TimelineMarker* marker;
    };
    std::vector<Hit> hits;
    for (TimelineTrack* t : m_outputs) {
        if (t->m_mutedInGraph)
            continue;
        // The range excludes from and includes to, so a marker on the border of two steps fires
        // once.
        for (const TimelineMarker& m : t->Markers())
            if ((m.time > from || (includeFrom && m.time == from)) && m.time <= to)
                hits.push_back({m.time, t, &m});
    }
    if (hits.empty())
        return;
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.time < b.time; });
    const uint64_t epoch = m_epoch;
    for (const Hit& h : hits) {
        if (GameObject* receiver = MarkerReceiver(*h.track))
            SignalReceiver::Deliver(*receiver, h.marker->signal);
        // Checked before the next hit is touched, since SetTracks would have destroyed the tracks
        // and markers the hits point to.
        if (epoch != m_epoch)
            return; // paused, stopped, sought or replaced by a receiver
    }
}

} // namespace platform
