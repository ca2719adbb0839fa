/*
 * Samples the object's position in LateUpdate into a deque ordered oldest first, and turns the
 * samples into a tapered, colour-blended polyline. DropOld trims the front by age. Draw and Bounds
 * both go through DrawnPoints, which works out width and colour from each point's age at the
 * moment of the call, so no styled points are stored.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/render/MeshBuilder.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
// A trail keeps at most this many points (a long time with a tiny vertex distance).
constexpr size_t MAX_POINTS = 4096;

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

void TrailRenderer::Clear() {
    m_points.clear();
}

// Points kept from before a disable would otherwise be joined to the new position by a straight
// streak.
void TrailRenderer::OnEnable() {
    m_points.clear();
}

// Points are pushed in time order, so the loop can stop at the first one still young enough.
void TrailRenderer::DropOld(double now) {
    while (!m_points.empty() && now - m_points.front().born >= double(time))
        m_points.pop_front();
}

void TrailRenderer::LateUpdate(float) {
    const double now = Time::time();
    DropOld(now);
    if (!emitting)
        return;
    const Vec2 here = transform().position().xy();
    if (m_points.empty() || Vec2::Distance(m_points.back().position, here) >= minVertexDistance) {
        m_points.push_back({here, now});
        if (m_points.size() > MAX_POINTS)
            m_points.pop_front();
    }
}

std::vector<LinePoint> TrailRenderer::DrawnPoints() const {
    std::vector<LinePoint> out;
    if (m_points.empty())
        return out;
    const double now = Time::time();
    const Vec2 here = transform().position().xy();
    auto point = [&](Vec2 p, double age) {
        // With time 5, an age of 2 gives t = 0.4 and the default widths give 0.2 - 0.2 * 0.4 =
        // 0.12. A time of 0 takes the end values instead of dividing by zero.
        const float t = time > 0 ? std::clamp(float(age / double(time)), 0.0f, 1.0f) : 1.0f;
        out.push_back({p, startWidth + (endWidth - startWidth) * t, Lerp(startColor, endColor, t) * color});
    };
    for (const Point& p : m_points)
        point(p.position, now - p.born);
    // The head follows the object between kept points, while emitting.
    if (emitting && m_points.back().position != here)
        point(here, 0);
    return out;
}

void TrailRenderer::Draw(Renderer& r) {
    std::vector<LinePoint> points = DrawnPoints();
    if (points.size() < 2)
        return;
    r.DrawPolyline(screenSpace ? DrawSpace::Screen : DrawSpace::World, points);
}

Rect TrailRenderer::Bounds() const {
    std::vector<LinePoint> points = DrawnPoints();
    return BoundsOf(std::span<const LinePoint>(points));
}

void TrailRenderer::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("emitting", emitting);
    v.Field("time", time);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("minVertexDistance", minVertexDistance);
}

} // namespace platform
