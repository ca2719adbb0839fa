/*
 * Holds a list of points and turns it into a polyline whose width and colour run along its length.
 * Draw and Bounds both start from DrawnPoints, so they agree on where the points lie. Setting and
 * reading single points is tolerant: a bad index or count never reaches the vector.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/render/MeshBuilder.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
namespace {
// Lines longer than this are drawn as their first points only (a runaway SetPositionCount).
constexpr int MAX_POSITIONS = 10000;

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

// A negative count empties the line. Growing keeps the present points and adds default ones at the
// end.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(size_t(std::clamp(count, 0, MAX_POSITIONS)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < int(positions.size()))
        positions[size_t(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < int(positions.size()) ? positions[size_t(index)] : Vec3{};
}

std::vector<LinePoint> LineRenderer::DrawnPoints() const {
    std::vector<LinePoint> out;
    // SetPositions and direct writes to the vector don't pass through SetPositionCount, so the
    // limit is applied here too.
    const size_t n = std::min(positions.size(), size_t(MAX_POSITIONS));
    if (n < 2)
        return out;
    const Mat34 m = useWorldSpace ? Mat34{} : transform().localToWorldMatrix();
    out.reserve(n);
    // Width and colour are placeholders until the total length is known.
    for (size_t i = 0; i < n; ++i)
        out.push_back({m.MultiplyPoint(positions[i]).xy(), 0, {}});
    // Width and colour follow the length travelled, as a designer's gradient over the line does.
    std::vector<float> along(n, 0);
    // Points at x = 0, 1 and 4 give 0, 1 and 4 here, so t becomes 0, 0.25 and 1; a width from 0.1
    // to 0.5 is then 0.2 at the middle point.
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + Vec2::Distance(out[i - 1].position, out[i].position);
    const float total = along.back();
    for (size_t i = 0; i < n; ++i) {
        // When the points all coincide there is no length to divide by, so the index shares out
        // the range. n is at least 2 here, which keeps n - 1 above zero.
        const float t = total > 0 ? along[i] / total : float(i) / float(n - 1);
        out[i].width = startWidth + (endWidth - startWidth) * t;
        out[i].color = Lerp(startColor, endColor, t) * color;
    }
    return out;
}

void LineRenderer::Draw(Renderer& r) {
    std::vector<LinePoint> points = DrawnPoints();
    if (points.size() < 2)
        return;
    // The closing segment of a loop isn't part of the measured length; it blends from the end
    // values back to the start values.
    r.DrawPolyline(screenSpace ? DrawSpace::Screen : DrawSpace::World, points, loop);
}

Rect LineRenderer::Bounds() const {
    std::vector<LinePoint> points = DrawnPoints();
    return BoundsOf(std::span<const LinePoint>(points));
}

void LineRenderer::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("positions", positions);
    v.Field("useWorldSpace", useWorldSpace);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("loop", loop);
}

} // namespace platform
