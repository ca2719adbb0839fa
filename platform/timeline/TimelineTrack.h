#pragma once
// One track of a timeline as a director plays it: the asset's data plus this director's binding and mute
// state. Muting is per director and takes effect when the director rebuilds its graph.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/timeline/TimelineAsset.h"

namespace platform {

class GameObject;

class TimelineTrack {
public:
    // Builds the track and its children; `definition.children` become child tracks.
    explicit TimelineTrack(TrackDefinition definition, TimelineTrack* parent = nullptr);
    TimelineTrack(const TimelineTrack&) = delete;
    TimelineTrack& operator=(const TimelineTrack&) = delete;

    const std::string& name() const { return m_def.name; }
    TrackKind kind() const { return m_def.kind; }
    const TrackDefinition& definition() const { return m_def; }
    const std::vector<TimelineClip>& Clips() const { return m_def.clips; }
    const std::vector<TimelineMarker>& Markers() const { return m_def.markers; }
    PostPlaybackState postPlayback() const { return m_def.postPlayback; }

    TimelineTrack* Parent() const { return m_parent; }
    std::vector<TimelineTrack*> Children() const;

    // The flag as set; the director reads it (and its groups' flags) at RebuildGraph().
    bool IsMuted() const { return m_muted; }
    void SetMuted(bool muted) { m_muted = muted; }
    // Muted in the graph playing now (this track or a group above it was muted when the graph was built).
    bool IsMutedInGraph() const { return m_mutedInGraph; }

    GameObject* BoundObject() const { return m_binding.Get(); }
    void SetBoundObject(GameObject* object) { m_binding = object; }

    // Depth-first, in asset order: every track that is not a group (the tracks that do something).
    void CollectOutputs(std::vector<TimelineTrack*>& out);

private:
    friend class TimelinePlayback;
    friend class PlayableDirector;
    bool MutedBySelfOrGroup() const { return m_muted || (m_parent && m_parent->MutedBySelfOrGroup()); }

    TrackDefinition m_def;
    TimelineTrack* m_parent;
    std::vector<std::unique_ptr<TimelineTrack>> m_children;
    bool m_muted = false;
    bool m_mutedInGraph = false;
    Ref<GameObject> m_binding;

    // Activation tracks: the object's own active flag before the timeline first drove it.
    bool m_recorded = false;
    bool m_recordedActive = false;
    // Animation tracks: the last clip posed, and whether its end pose has been given.
    int m_lastClip = -1;
    bool m_lastClipEnded = false;
};

} // namespace platform
