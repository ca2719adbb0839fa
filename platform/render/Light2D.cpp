/*
 * Draws a light as an additive fan of triangles whose alpha fades outwards and sideways, and
 * answers the same gradient as a number for a world point. Draw puts AngularFalloff into the
 * corners of the fan and lets interpolation between the rings make the radial fade, while Falloff
 * multiplies AngularFalloff by RadialFalloff. Both work in the object's local space, so a change
 * to one gradient has to be made in the other as well. Intensity and colour count only in Draw.
 */
#include "platform/render/Light2D.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshBuilder.h"
#include "platform/template/FieldVisitor.h"

EMBER_ENUM_NAMES(platform::Light2DType, {"Point", 0}, {"Spot", 1})

namespace platform {
namespace {
constexpr float DEG = 3.14159265f / 180.0f;
// Degrees per corner of the drawn fan, and at least this many corners for a narrow spot.
constexpr float DEGREES_PER_SEGMENT = 5;
constexpr int MIN_SEGMENTS = 8;
} // namespace

void Light2D::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("lightType", lightType);
    v.Field("intensity", intensity);
    v.Field("innerRadius", innerRadius);
    v.Field("outerRadius", outerRadius);
    v.Field("innerAngle", innerAngle);
    v.Field("outerAngle", outerAngle);
}

// Linear fade between the half angles, the same on both sides of up. With innerAngle 30 and
// outerAngle 90 the halves are 15 and 45, so 30 degrees from up gives (45 - 30) / 30 = 0.5.
float Light2D::AngularFalloff(float fromUp) const {
    if (IsFullCircle())
        return 1;
    const float halfOuter = std::max(0.0f, outerAngle) / 2;
    // An inner cone wider than the outer one is cut to it, which leaves a hard edge instead of a
    // fade.
    const float halfInner = std::clamp(innerAngle / 2, 0.0f, halfOuter);
    const float a = std::abs(fromUp);
    if (a <= halfInner)
        return 1;
    if (a >= halfOuter || halfOuter <= halfInner)
        return 0;
    return (halfOuter - a) / (halfOuter - halfInner);
}

// Linear between the radii: with inner 1 and outer 3, a distance of 2 gives 0.5.
float Light2D::RadialFalloff(float d) const {
    const float outer = std::max(0.0f, outerRadius);
    const float inner = std::clamp(innerRadius, 0.0f, outer);
    if (d <= inner)
        return d <= outer ? 1.0f : 0.0f;
    if (d >= outer)
        return 0;
    return (outer - d) / (outer - inner);
}

float Light2D::Falloff(Vec2 worldPoint) const {
    // The light's own z puts the point in its plane, and going to local space makes scale and
    // rotation count as they do for the drawn mesh.
    const Vec2 local = transform().InverseTransformPoint(Vec3(worldPoint, transform().position().z)).xy();
    const float d = local.Magnitude();
    // Angle from local up, positive to the left (counter-clockwise).
    const float fromUp = d > 0 ? std::atan2(-local.x, local.y) / DEG : 0;
    return RadialFalloff(d) * AngularFalloff(fromUp);
}

void Light2D::Draw(Renderer& r) {
    const float outer = std::max(0.0f, outerRadius);
    // Written as negated comparisons so that a NaN also ends here.
    if (!(outer > 0) || !(intensity > 0) || !(color.a > 0))
        return;
    const float inner = std::clamp(innerRadius, 0.0f, outer);
    const bool full = IsFullCircle();
    const float span = full ? 360.0f : std::clamp(outerAngle, 0.0f, 360.0f);
    if (!(span > 0))
        return;
    // A full circle gets 72 segments; a 30 degree spot would get 6 and is raised to 8.
    const int segments = std::max(MIN_SEGMENTS, int(std::ceil(span / DEGREES_PER_SEGMENT)));
    // Intensity brightens the colour channels up to 1 and leaves alpha alone, as alpha carries the
    // fade.
    const Color lit{std::min(1.0f, color.r * intensity), std::min(1.0f, color.g * intensity),
                    std::min(1.0f, color.b * intensity), color.a};

    // Rings at the centre, the inner radius and the outer radius; each corner carries the angular strength so
    // a spot fades sideways as well as outwards.
    MeshBuilder mesh(transform().localToWorldMatrix());
    const float radii[3] = {0, inner, outer};
    const float radial[3] = {1, 1, 0};
    const int rings = inner > 0 ? 3 : 2;
    // Without an inner radius the middle ring would fall on the centre, so ring 1 then stands for
    // the outer radius, entry 2.
    auto ring = [&](int k) { return rings == 3 ? k : (k == 0 ? 0 : 2); };
    for (int i = 0; i <= segments; ++i) {
        // Runs to `segments` inclusive; a full circle therefore has its first and last spokes in
        // the same place.
        const float fromUp = -span / 2 + span * float(i) / float(segments);
        const float angular = AngularFalloff(fromUp);
        // Local up lies at 90 degrees from the x axis.
        const float a = (90 + fromUp) * DEG;
        const Vec2 dir{std::cos(a), std::sin(a)};
        for (int k = 0; k < rings; ++k) {
            const int ri = ring(k);
            Color c = lit;
            c.a *= radial[ri] * angular;
            mesh.Vertex(dir * radii[ri], c);
        }
    }
    for (int i = 0; i < segments; ++i) {
        for (int k = 0; k + 1 < rings; ++k) {
            // Each spoke adds `rings` vertices in a row: with 3 rings, spoke 2 and ring 1 is
            // vertex 7, and its neighbour on the next spoke is 10.
            const int a = i * rings + k, b = (i + 1) * rings + k;
            mesh.AddTriangle(a, b, b + 1);
            mesh.AddTriangle(a, b + 1, a + 1);
        }
    }
    // The blend mode is renderer state that later draws share, so the old one is put back
    // afterwards.
    const BlendMode before = r.GetBlendMode();
    r.SetBlendMode(BlendMode::Additive);
    mesh.Draw(r, screenSpace ? DrawSpace::Screen : DrawSpace::World);
    r.SetBlendMode(before);
}

// Boxes the square around the whole outer circle, even for a spot. All four corners are
// transformed because a rotation can make any of them the extreme one.
Rect Light2D::Bounds() const {
    const float o = std::max(0.0f, outerRadius);
    const Mat34 m = transform().localToWorldMatrix();
    Vec2 corners[4] = {{-o, -o}, {o, -o}, {o, o}, {-o, o}};
    for (Vec2& c : corners)
        c = m.MultiplyPoint(Vec3(c)).xy();
    return BoundsOf(corners);
}

} // namespace platform
