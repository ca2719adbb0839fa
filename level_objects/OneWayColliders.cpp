/*
 * Puts edge colliders for an effector along the tops of objects, and builds round spline outlines.
 * PlatformOneWayCollider makes one edge from the top of the drawn bounds, while
 * ShapeOneWayCollider has GetPaths pick the runs of spline points that form tops and makes one
 * edge per run. Both work once, in Start, so later changes to the picture or spline are not
 * followed.
 */
#include "level_objects/OneWayColliders.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Drawable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace {
constexpr float RAD_TO_DEG = 57.29578f;
// A segment within this many degrees of horizontal can be a top.
constexpr float FLAT_DEGREES = 20;

// Points that practically coincide give a zero vector instead of a direction made of rounding
// noise.
Vec2 UnitOrZero(Vec2 v) {
    return v.Magnitude() <= 1e-5f ? Vec2{} : v.Normalized();
}

void AddEdge(GameObject& g, std::vector<Vec2> points) {
    auto* edge = g.AddComponent<EdgeCollider2D>();
    edge->SetUsedByEffector(true);
    edge->SetPoints(std::move(points));
}
} // namespace

void PlatformOneWayCollider::VisitFields(FieldVisitor& v) {
    v.Field("m_offset", m_offset);
}

void PlatformOneWayCollider::Start() {
    const Drawable* renderer = GetComponent<Drawable>();
    if (!renderer)
        return;
    const Rect b = renderer->Bounds();
    // The bounds' corners are turned into local space before m_offset is added, so the offset is
    // in the object's own units.
    const Vec2 left = transform().InverseTransformPoint({b.x, b.yMax(), 0}).xy() + m_offset;
    const Vec2 right = transform().InverseTransformPoint({b.xMax(), b.yMax(), 0}).xy() + m_offset;
    AddEdge(gameObject(), {left, right});
}

void ShapeOneWayCollider::VisitFields(FieldVisitor& v) {
    v.Field("m_offset", m_offset);
}

void ShapeOneWayCollider::Start() {
    const auto* shape = GetComponent<SpriteShapeController>();
    if (!shape)
        return;
    for (const std::vector<int>& path : GetPaths(shape->spline)) {
        std::vector<Vec2> points;
        // Tangents are not used, so a curved stretch of the spline becomes straight lines between
        // its points.
        for (int i : path)
            points.push_back(shape->spline[size_t(i)].position);
        AddEdge(gameObject(), std::move(points));
    }
}

// The signed angle from a to b in degrees, positive counterclockwise: from (0, 1) to (1, 0) it is
// -90. A zero vector gives 0.
float ShapeOneWayCollider::MirrorAngle(Vec2 a, Vec2 b) {
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * RAD_TO_DEG;
}

// Walks the closed outline and gathers neighbouring top segments into runs of point indices. The
// points must go clockwise: at a square's top left corner alpha is 180 either way round, beta is
// 90 and f comes to 45, which passes. With the points in the opposite order the top segment gives
// 135 and is refused.
std::vector<std::vector<int>> ShapeOneWayCollider::GetPaths(const std::vector<SplinePoint>& spline) {
    std::vector<std::vector<int>> paths;
    const int n = int(spline.size());
    std::vector<int> current;
    auto append = [&](int i) {
        // Neighbouring segments share a point, which must go into the run only once.
        if (std::find(current.begin(), current.end(), i) == current.end())
            current.push_back(i);
    };
    auto close = [&] {
        if (current.size() >= 2)
            paths.push_back(current);
        current.clear();
    };
    for (int i = 0; i < n; ++i) {
        const int next = (i + 1) % n, prev = (i + n - 1) % n;
        const Vec2 p = spline[size_t(i)].position;
        const Vec2 d = UnitOrZero(spline[size_t(next)].position - p);
        const Vec2 e = UnitOrZero(spline[size_t(prev)].position - p);
        // Rounding can push d.x slightly past 1, where acos gives no number, hence the clamp.
        const float c = d == Vec2{} ? 0.f : std::acos(std::clamp(d.x, -1.f, 1.f)) * RAD_TO_DEG;
        const float alpha = MirrorAngle({0, 1}, e);
        const float beta = MirrorAngle(e, d);
        // The bisector of the angle swept clockwise from e to d, measured from up.
        float g = alpha + beta / 2 + (beta > 0 ? 180.f : 0.f);
        // fmod keeps the sign of g, so a negative remainder is lifted by a full turn: -45 becomes
        // 315.
        float f = std::fmod(g, 360.f);
        if (f < 0)
            f += 360;
        // c runs from 0 to 180, so both ends of that range are level: one for segments going
        // right, the other for those going left.
        const bool flat = c < FLAT_DEGREES || 180 - c < FLAT_DEGREES;
        if (flat && f > 0 && f < 90) {
            append(i);
            append(next);
        } else {
            close();
        }
    }
    // A run that reaches the last segment has no later segment to end it.
    close();
    return paths;
}

void ShapeCircle::VisitFields(FieldVisitor& v) {
    v.Field("m_radius", m_radius);
    v.Field("m_piceCut", m_piceCut);
}

void ShapeCircle::Reflect(TypeBuilder<ShapeCircle>& b) {
    b.Method("UpdateCirCle", &ShapeCircle::UpdateCirCle);
}

void ShapeCircle::UpdateCirCle() {
    auto* shape = GetComponent<SpriteShapeController>();
    // Written as a negation so that a radius that is not a number is turned away as well.
    if (!shape || !(m_radius > 0))
        return;
    // This comes to three points per unit of radius, rounded down: a radius of 2 gives 6 points,
    // and one of 0.3 gives none, so the old spline stays.
    const int count = int(360.f / (120.f / m_radius));
    if (count < 1)
        return;
    std::vector<Vec2> circle;
    for (int i = 0; i < count; ++i) {
        // The minus sign makes the points run clockwise, the order GetPaths relies on.
        const float theta = -float(i) * 360.f / float(count) / RAD_TO_DEG;
        circle.push_back({m_radius * std::cos(theta), m_radius * std::sin(theta)});
    }
    // An open outline loses m_piceCut - 1 points from its end: 6 points with a cut of 3 leave 4.
    // The clamp keeps a large or negative cut within the circle.
    const int kept = shape->isOpenEnded ? std::clamp(count - m_piceCut + 1, 0, count) : count;
    shape->spline.clear();
    // Neighbours come from the full circle, not the kept part, so the end points of an open arc
    // still get tangents that follow the curve.
    for (int i = 0; i < kept; ++i) {
        // A smooth point: its tangents lie along the line from the point before to the point after.
        const Vec2 before = circle[size_t((i + count - 1) % count)], after = circle[size_t((i + 1) % count)];
        const Vec2 along = (after - before) * (0.5f * 0.71f);
        SplinePoint p;
        p.position = circle[size_t(i)];
        p.mode = ShapeTangentMode::Continuous;
        p.leftTangent = along * -1.f;
        p.rightTangent = along;
        shape->spline.push_back(p);
    }
}
