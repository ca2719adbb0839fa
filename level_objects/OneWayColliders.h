#pragma once
// Level geometry the hero can jump through from below and stand on from above. The level gives such objects
// a one-way platform effector; these components make the edges it acts on when the level starts:
// - PlatformOneWayCollider: one edge along the top of the object's drawn bounds;
// - ShapeOneWayCollider: one edge for each run of upward-facing, nearly flat outline segments of the
//   object's sprite shape;
// - ShapeCircle: a level-building tool that lays a sprite shape out as a circle.
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/SpriteShape.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

class PlatformOneWayCollider : public platform::Component {
public:
    platform::Vec2 m_offset{};

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
};

class ShapeOneWayCollider : public platform::Component {
public:
    platform::Vec2 m_offset{};

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;

    // Runs of top segments over the spline taken as a closed outline, each a list of point indices.
    static std::vector<std::vector<int>> GetPaths(const std::vector<platform::SplinePoint>& spline);
    // Signed angle from a to b in degrees, counter-clockwise positive.
    static float MirrorAngle(platform::Vec2 a, platform::Vec2 b);
};

class ShapeCircle : public platform::Component {
public:
    float m_radius = 5;
    int m_piceCut = 1;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ShapeCircle>& b);
    void UpdateCirCle();
};
