/*
 * Applies wind-like forces to the bodies that Targets reports. The direction is worked out once
 * per call, while strength and drag are computed body by body.
 */
#include "platform/physics/AreaEffector2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Transform.h"

namespace platform {

void AreaEffector2D::ApplyForces(float) {
    std::vector<Target> targets;
    Targets(targets);
    if (targets.empty())
        return;
    // A forceAngle of 90 on an object turned by 30 pushes towards 120 degrees, or towards 90 with
    // the global angle.
    float angle = (forceAngle + (useGlobalAngle ? 0.f : PlanarAngle(transform().rotation()))) * DEG_TO_RAD;
    b2Vec2 dir(std::cos(angle), std::sin(angle));
    for (const Target& t : targets) {
        b2Body* b = t.body->m_body;
        float magnitude = forceMagnitude + Vary(forceVariation);
        if (magnitude != 0)
            Push(*b, magnitude * dir);
        // Drag as a force proportional to mass, so it slows every body alike.
        if (drag > 0)
            Push(*b, -drag * b->GetMass() * b->GetLinearVelocity());
        // Scaling by inertia cancels out in the spin: angularDrag 2 slows any body by 2 rad/s² per
        // rad/s.
        if (angularDrag > 0)
            Twist(*b, -angularDrag * b->GetInertia() * b->GetAngularVelocity());
    }
}

void AreaEffector2D::VisitFields(FieldVisitor& v) {
    Effector2D::VisitFields(v);
    v.Field("forceAngle", forceAngle);
    v.Field("useGlobalAngle", useGlobalAngle);
    v.Field("forceMagnitude", forceMagnitude);
    v.Field("forceVariation", forceVariation);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
}

} // namespace platform
