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
    float angle = (forceAngle + (useGlobalAngle ? 0.f : PlanarAngle(transform().rotation()))) * DEG_TO_RAD;
    b2Vec2 dir(std::cos(angle), std::sin(angle));
    for (const Target& t : targets) {
        b2Body* b = t.body->m_body;
        float magnitude = forceMagnitude + Vary(forceVariation);
        if (magnitude != 0)
            b->ApplyForceToCenter(magnitude * dir, true);
        // Drag as a force proportional to mass, so it slows every body alike.
        if (drag > 0)
            b->ApplyForceToCenter(-drag * b->GetMass() * b->GetLinearVelocity(), true);
        if (angularDrag > 0)
            b->ApplyTorque(-angularDrag * b->GetInertia() * b->GetAngularVelocity(), true);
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
