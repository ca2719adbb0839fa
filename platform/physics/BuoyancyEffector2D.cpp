/*
 * Floats bodies by estimating how much of each lies below a level surface line. Collider boxes
 * merge into one box per body, whose submerged share scales lift, drag and flow alike. Bodies
 * wholly above the line are left alone.
 */
#include "platform/physics/BuoyancyEffector2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Transform.h"

namespace platform {

void BuoyancyEffector2D::ApplyForces(float) {
    std::vector<Target> targets;
    Targets(targets);
    if (targets.empty())
        return;
    float surface = transform().TransformPoint({0, surfaceLevel, 0}).y;
    Vec2 g = PhysicsWorld::Get().gravity();
    float gravity = g.Magnitude();
    for (const Target& t : targets) {
        b2Body* b = t.body->m_body;
        // The submerged part from the body's box: area below the line, lifted at that part's middle.
        bool any = false;
        // Meaningless until the first solid collider sets them, which is what the flag tracks.
        Vec2 lo, hi;
        float area = 0;
        for (Collider2D* c : t.body->m_colliders) {
            if (c->isTrigger() || c->m_fixtures.empty())
                continue;
            Bounds2D bb = c->bounds();
            lo = any ? Vec2{std::min(lo.x, bb.min().x), std::min(lo.y, bb.min().y)} : bb.min();
            hi = any ? Vec2{std::max(hi.x, bb.max().x), std::max(hi.y, bb.max().y)} : bb.max();
            area += c->Area();
            any = true;
        }
        if (!any || surface <= lo.y)
            continue;
        float height = hi.y - lo.y;
        // A box from y = 0 to 2 with the surface at 0.5 is a quarter submerged and is lifted at y
        // = 0.25. A box without height counts as fully submerged, avoiding a division by zero.
        float fraction = height > 1e-6f ? std::clamp((surface - lo.y) / height, 0.f, 1.f) : 1.f;
        float top = std::min(surface, hi.y);
        b2Vec2 point((lo.x + hi.x) * 0.5f, (lo.y + top) * 0.5f);
        // Area is the sum of the collider areas, not that of the box: density 2, fraction 0.25,
        // area 4 and gravity 9.81 give 19.62 N. Lift points up the world's y axis whatever the
        // direction of gravity.
        PushAt(*b, b2Vec2(0, density * fraction * area * gravity), point);
        if (linearDrag > 0)
            Push(*b, -linearDrag * fraction * b->GetMass() * b->GetLinearVelocity());
        if (angularDrag > 0)
            Twist(*b, -angularDrag * fraction * b->GetInertia() * b->GetAngularVelocity());
        float flow = flowMagnitude + Vary(flowVariation);
        if (flow != 0) {
            float a = flowAngle * DEG_TO_RAD;
            Push(*b, flow * fraction * b2Vec2(std::cos(a), std::sin(a)));
        }
    }
}

void BuoyancyEffector2D::VisitFields(FieldVisitor& v) {
    Effector2D::VisitFields(v);
    v.Field("surfaceLevel", surfaceLevel);
    v.Field("density", density);
    v.Field("linearDrag", linearDrag);
    v.Field("angularDrag", angularDrag);
    v.Field("flowAngle", flowAngle);
    v.Field("flowMagnitude", flowMagnitude);
    v.Field("flowVariation", flowVariation);
}

} // namespace platform
