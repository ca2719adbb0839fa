#pragma once
// Keeps the PolygonCollider2D on its object shaped like a skeleton's bounding box: each time the
// SkeletonBoundingBoxFollower on the same object reports a changed outline (after a skeleton update), the
// collider takes it in this object's local space. While the follower has no shape the collider is switched
// off; it comes back with the shape.
#include <vector>

#include "platform/event/Event.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

class SkeletonBoundingBoxCollider final : public Component {
public:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Takes the follower's outline now (when it differs from the last one taken).
    void Sync();
    // Outlines given to the collider so far.
    int ShapeChanges() const { return m_changes; }

private:
    Subscription m_subscription;
    std::vector<Vec2> m_last;
    int m_changes = 0;
};

} // namespace platform
