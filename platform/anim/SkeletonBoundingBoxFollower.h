#pragma once
// The world outline of a skeleton's bounding-box attachment, recomputed every frame after the skeleton moves:
// hit boxes that swing with a limb. The physics module feeds these points into a polygon collider.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"

namespace platform {

class SkeletonBoundingBoxFollower : public Component {
public:
    // Null: the SkeletonAnimation on this object or its nearest parent.
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string slotName;
    // "": the first bounding box of the slot in the skeleton's skin, else in "default".
    std::string attachmentName;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

    // Recomputes the outline; the animation system calls it after every skeleton update.
    void Refresh();

    // World points (metres, counter-clockwise even under a mirrored skeleton) at the last refresh; empty when
    // the skeleton, slot or bounding box is missing (logged once).
    const std::vector<Vec2>& WorldPoints() const { return m_world; }
    // The same outline in this object's local space, as a collider on this object wants it.
    std::vector<Vec2> LocalPoints() const;
    bool HasShape() const { return m_world.size() >= 3; }
    // The attachment followed ("" when none was found).
    const std::string& FollowedAttachment() const { return m_attachment; }
    // Bumped by every refresh.
    uint64_t Version() const { return m_version; }
    Event<SkeletonBoundingBoxFollower&> onPointsChanged;

private:
    bool Resolve();
    Ref<SkeletonAnimation> m_skeleton;
    std::string m_resolvedSlot, m_resolvedName;
    const SkeletonData* m_resolvedData = nullptr; // the attachment was looked up in this data
    std::string m_attachment;
    std::vector<Vec2> m_world;
    uint64_t m_version = 0;
};

} // namespace platform
