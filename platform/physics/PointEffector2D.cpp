/*
 * Pushes each target body along the line from the effector collider's bounds centre to the body's
 * centre of mass, then brakes its motion and its spin. The targets come from the base class, and
 * all forces go out through its Push and Twist.
 */
#include "platform/physics/PointEffector2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

void PointEffector2D::ApplyForces(float) {
    std::vector<Target> targets;
    Targets(targets);
    for (const Target& t : targets) {
        b2Body* b = t.body->m_body;
        b2Vec2 source = {t.effectorCollider->bounds().center.x, t.effectorCollider->bounds().center.y};
        b2Vec2 d = b->GetWorldCenter() - source;
        float distance = d.Length();
        float magnitude = forceMagnitude + Vary(forceVariation);
        if (magnitude != 0 && distance > 1e-5f) {
            // The floor keeps the divisor above zero: with a distanceScale of 1, a body 0.0001
            // away divides by 0.001.
            float scaled = std::max(distance * distanceScale, 1e-3f);
            float f = magnitude;
            if (forceMode == EffectorForceMode2D::InverseLinear)
                f /= scaled;
            if (forceMode == EffectorForceMode2D::InverseSquared)
                f /= scaled * scaled;
            // Dividing by distance makes d a unit vector: d = (3, 4) with f = 10 pushes by (6, 8).
            Push(*b, (f / distance) * d);
        }
        // The mass factor makes the deceleration drag * v for light and heavy bodies alike.
        if (drag > 0)
            Push(*b, -drag * b->GetMass() * b->GetLinearVelocity());
        if (angularDrag > 0)
            Twist(*b, -angularDrag * b->GetInertia() * b->GetAngularVelocity());
    }
}

void PointEffector2D::VisitFields(FieldVisitor& v) {
    Effector2D::VisitFields(v);
    v.Field("forceMagnitude", forceMagnitude);
    v.Field("forceVariation", forceVariation);
    v.Field("distanceScale", distanceScale);
    v.Field("forceMode", forceMode);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
}

} // namespace platform
