/*
 * Turns a track definition into a tree of owned track objects and flattens that tree into the list
 * of tracks that produce output.
 */
#include "platform/timeline/TimelineTrack.h"

#include "platform/scene/GameObject.h"

namespace platform {

TimelineTrack::TimelineTrack(TrackDefinition definition, TimelineTrack* parent)
    : m_def(std::move(definition)), m_parent(parent), m_muted(m_def.muted) {
    // The child definitions move into the child tracks, so m_def keeps none and
    // definition().children is empty afterwards.
    std::vector<TrackDefinition> children = std::move(m_def.children);
    m_def.children.clear();
    for (auto& c : children)
        m_children.push_back(std::make_unique<TimelineTrack>(std::move(c), this));
}

std::vector<TimelineTrack*> TimelineTrack::Children() const {
    std::vector<TimelineTrack*> out;
    for (auto& c : m_children)
        out.push_back(c.get());
    return out;
}

// Appends without clearing `out`; a group adds only its descendants.
void TimelineTrack::CollectOutputs(std::vector<TimelineTrack*>& out) {
    if (m_def.kind != TrackKind::Group)
        out.push_back(this);
    for (auto& c : m_children)
        c->CollectOutputs(out);
}

} // namespace platform
