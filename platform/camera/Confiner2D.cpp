/*
 * Limits a camera position so that its view stays within a box, taken from a bounding object or
 * from fixed bounds. Confine rebuilds the allowed range of centres when the cache is invalid or
 * the aspect has changed, then clamps to it. The shape provider is shared by all confiners, and
 * setting it does not invalidate their caches.
 */
#include "platform/camera/Confiner2D.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
namespace {
Confiner2D::ShapeProvider& Provider() {
    static Confiner2D::ShapeProvider p;
    return p;
}
} // namespace

void Confiner2D::SetShapeProvider(ShapeProvider provider) {
    Provider() = std::move(provider);
}

void Confiner2D::SetShape(const Rect& b) {
    // Shape() prefers a bounding object over the fixed bounds, so the object must be cleared for
    // the new box to count.
    m_boundingShape.Reset();
    m_boundsMin = {b.x, b.y};
    m_boundsMax = {b.xMax(), b.yMax()};
    InvalidateCache();
}

void Confiner2D::SetShapeObject(GameObject* shapeObject) {
    m_boundingShape = shapeObject;
    InvalidateCache();
}

std::optional<Rect> Confiner2D::Shape() const {
    if (m_boundingShape.IsSet()) {
        GameObject* g = m_boundingShape.Get();
        // A reference that is set but no longer resolves means no box; it does not fall back to
        // the fixed bounds.
        if (!g || !Provider())
            return std::nullopt;
        return Provider()(*g);
    }
    if (m_boundsMax.x > m_boundsMin.x && m_boundsMax.y > m_boundsMin.y)
        return Rect{m_boundsMin.x, m_boundsMin.y, m_boundsMax.x - m_boundsMin.x,
                    m_boundsMax.y - m_boundsMin.y};
    return std::nullopt;
}

void Confiner2D::RebuildCache(Vec2 half) {
    // Valid even when no shape is found: the absence is cached too, and a shape that turns up
    // later needs InvalidateCache().
    m_cacheValid = true;
    m_cachedLens = half.y;
    m_cachedAspect = half.y > 0 ? half.x / half.y : 0;
    std::optional<Rect> shape = Shape();
    m_cacheHasShape = shape.has_value();
    if (!shape)
        return;
    auto axis = [](float lo, float hi, float h, float& outMin, float& outMax) {
        // For a box from 0 to 20, a half extent of 5 allows centres 5 to 15, while 12 needs 24 and
        // pins the centre at 10. The minimum therefore never exceeds the maximum, as std::clamp
        // requires.
        if (hi - lo <= 2 * h) {
            outMin = outMax = (lo + hi) / 2; // the view is larger than the box: centre on it
        } else {
            outMin = lo + h;
            outMax = hi - h;
        }
    };
    axis(shape->x, shape->xMax(), half.x, m_centreMin.x, m_centreMax.x);
    axis(shape->y, shape->yMax(), half.y, m_centreMin.y, m_centreMax.y);
}

Vec3 Confiner2D::Confine(Vec3 p, Vec2 half) {
    float aspect = half.y > 0 ? half.x / half.y : 0;
    // A lens change keeps the old inset box until the cache is invalidated.
    if (!m_cacheValid || aspect != m_cachedAspect) {
        // With a cached lens of 5 and new half extents (12, 6), the aspect is 2 and the rebuild
        // uses (10, 5).
        RebuildCache(m_cacheValid ? Vec2{m_cachedLens * aspect, m_cachedLens} : half);
    }
    if (!m_cacheHasShape)
        return p;
    return {std::clamp(p.x, m_centreMin.x, m_centreMax.x), std::clamp(p.y, m_centreMin.y, m_centreMax.y),
            p.z};
}

void Confiner2D::PostProcess(VirtualCamera&, CameraState& state, Vec2 half) {
    state.position = Confine(state.position, half);
}

void Confiner2D::VisitFields(FieldVisitor& v) {
    VirtualCameraExtension::VisitFields(v);
    v.Field("boundingShape", m_boundingShape);
    v.Field("boundsMin", m_boundsMin);
    v.Field("boundsMax", m_boundsMax);
}

} // namespace platform
