/*
 * Copies the follower's outline into the polygon collider, once at Start and then on each change
 * event while the subscription made in OnEnable lasts. Every path runs through Sync, which
 * compares with the last outline taken to avoid needless SetPoints calls.
 */
#include "platform/physics/SkeletonBoundingBoxCollider.h"

#include "platform/anim/SkeletonBoundingBoxFollower.h"
#include "platform/physics/PolygonCollider2D.h"

namespace platform {

void SkeletonBoundingBoxCollider::OnEnable() {
    if (auto* follower = GetComponent<SkeletonBoundingBoxFollower>())
        m_subscription = follower->onPointsChanged.Add([this](SkeletonBoundingBoxFollower&) { Sync(); });
}

void SkeletonBoundingBoxCollider::Start() {
    // The follower took its first outline when it woke, before anyone listened.
    Sync();
}

void SkeletonBoundingBoxCollider::OnDisable() {
    m_subscription.Disconnect();
}

void SkeletonBoundingBoxCollider::Sync() {
    auto* follower = GetComponent<SkeletonBoundingBoxFollower>();
    auto* collider = GetComponent<PolygonCollider2D>();
    if (!follower || !collider)
        return;
    if (!follower->HasShape()) {
        if (collider->enabled())
            collider->SetEnabled(false);
        // Forgetting the outline makes a returning shape count as new, even with the same points
        // as before.
        m_last.clear();
        return;
    }
    std::vector<Vec2> points = follower->LocalPoints();
    if (!collider->enabled())
        collider->SetEnabled(true);
    if (points == m_last)
        return;
    m_last = points;
    collider->SetPoints(std::move(points));
    ++m_changes;
}

} // namespace platform
