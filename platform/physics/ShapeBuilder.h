#pragma once
// Turns collider outlines (already mapped into a body's frame) into Box2D fixtures, skipping pieces that are
// degenerate or smaller than the smallest size the world simulates.
#include <cmath>
#include <span>
#include <vector>

#include <box2d/box2d.h>

#include "platform/math/Vector.h"

namespace platform {

// Shapes smaller than this (metres, after scaling) get no fixture.
constexpr float MIN_SHAPE_SIZE = 1e-4f;

// 2D affine map: x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2 From(const float m[6]) { return {m[0], m[1], m[2], m[3], m[4], m[5]}; }
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    float Det() const { return a * d - b * c; }
    // Lengths the map gives the local x and y axes.
    float ScaleX() const { return std::hypot(a, c); }
    float ScaleY() const { return std::hypot(b, d); }
};

class ShapeBuilder {
public:
    ShapeBuilder(b2Body& body, const b2FixtureDef& def, std::vector<b2Fixture*>& out)
        : m_body(body), m_def(def), m_out(out) {}
    // Reshaping: instead of adding fixtures, the shapes are written over `out`'s existing fixtures in order,
    // which keeps their contacts (a platform that grows under a rider still carries it). Fails (see
    // reshaped()) when the shapes do not match the fixtures one for one in kind.
    static ShapeBuilder Reshaping(b2Body& body, std::vector<b2Fixture*>& existing) {
        ShapeBuilder b(body, b2FixtureDef{}, existing);
        b.m_reshape = true;
        return b;
    }
    bool reshaped() const { return m_reshape && m_ok && m_next == m_out.size(); }

    // A convex outline of at most eight corners in body space, either winding.
    bool Polygon(std::span<const Vec2> corners);
    bool Circle(Vec2 center, float radius);
    bool Edge(Vec2 a, Vec2 b);
    // Square metres of the solid shapes built so far.
    float area() const { return m_area; }

private:
    b2Fixture* Add(const b2Shape& shape);
    b2Fixture* Overwrite(const b2Shape& shape);
    bool m_reshape = false;
    bool m_ok = true;
    size_t m_next = 0;
    b2Body& m_body;
    b2FixtureDef m_def;
    std::vector<b2Fixture*>& m_out;
    float m_area = 0;
};

// Splits a simple outline (either winding) into convex counter-clockwise pieces of at most `maxCorners`
// corners. Degenerate outlines give no pieces.
std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> outline, int maxCorners);

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

} // namespace platform
