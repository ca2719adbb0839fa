/*
 * Links an effector to the colliders on its own object and gives derived effectors shared means to
 * find bodies and push them. Enabling, disabling and destroying make the colliders look up their
 * effectors again, and Targets reads the contact records of the last dispatch to list the dynamic
 * bodies to act on. Forces then go through Push, PushAt and Twist, which share one finiteness
 * check.
 */
#include "platform/physics/Effector2D.h"

#include <algorithm>
#include <random>
#include <string>

#include <box2d/box2d.h>

#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SurfaceEffector2D.h"

namespace platform {

void Effector2D::Awake() {
    PhysicsWorld::Get().Add(*this);
}

void Effector2D::OnEnable() {
    RefreshColliders(nullptr);
}

void Effector2D::OnDisable() {
    RefreshColliders(this);
}

void Effector2D::OnDestroy(DestroyReason) {
    RefreshColliders(this);
    if (PhysicsWorld* w = PhysicsWorld::Installed())
        w->Remove(*this);
}

void Effector2D::RefreshColliders(const Effector2D* leaving) const {
    for (Collider2D* c : gameObject().GetComponents<Collider2D>()) {
        c->RefreshEffectors();
        // The lookup runs first and the clearing second, so a lookup that still finds the leaving
        // component cannot leave a collider pointing at it.
        if (leaving) {
            if (c->m_platform && static_cast<const Effector2D*>(c->m_platform) == leaving)
                c->m_platform = nullptr;
            if (c->m_surface && static_cast<const Effector2D*>(c->m_surface) == leaving)
                c->m_surface = nullptr;
        }
    }
}

void Effector2D::EffectorColliders(std::vector<Collider2D*>& out) const {
    out.clear();
    for (Collider2D* c : gameObject().GetComponents<Collider2D>())
        if (c->m_usedByEffector && c->m_present)
            out.push_back(c);
}

void Effector2D::Targets(std::vector<Target>& out) const {
    out.clear();
    PhysicsWorld* w = PhysicsWorld::Installed();
    if (!w)
        return;
    std::vector<Collider2D*> mine;
    EffectorColliders(mine);
    for (Collider2D* ec : mine) {
        w->contacts().ForEachTouching(*ec, [&](const ContactTracker::Record& r, bool sideA) {
            // sideA means that ec is the record's a, so the other collider is b.
            Collider2D* other = sideA ? r.b.Get() : r.a.Get();
            if (!other || !Affects(other->m_layer))
                return;
            Rigidbody2D* rb = other->m_rigidbody;
            if (!rb || !rb->m_body || !rb->m_body->IsEnabled() || rb->m_body->GetType() != b2_dynamicBody)
                return;
            // A body touching through three colliders is listed once, with the first pair found;
            // the linear search keeps contact order.
            for (const Target& t : out)
                if (t.body == rb)
                    return;
            out.push_back({rb, other, ec});
        });
    }
}

namespace {
bool Usable(const Effector2D& e, bool finite) {
    // The key holds the instance id, so one effector's warning does not silence another's.
    if (!finite)
        Log::Once("physics.effector." + std::to_string(e.GetInstanceID()), LogLevel::Warn, "physics",
                  "Dropped a non-finite effector force on '{0}'", e.gameObject().name());
    return finite;
}
} // namespace

void Effector2D::Push(b2Body& body, const b2Vec2& force) const {
    // The last argument wakes a sleeping body, which would otherwise ignore the force.
    if (Usable(*this, force.IsValid()))
        body.ApplyForceToCenter(force, true);
}

void Effector2D::PushAt(b2Body& body, const b2Vec2& force, const b2Vec2& point) const {
    if (Usable(*this, force.IsValid() && point.IsValid()))
        body.ApplyForce(force, point, true);
}

void Effector2D::Twist(b2Body& body, float torque) const {
    if (Usable(*this, std::isfinite(torque)))
        body.ApplyTorque(torque, true);
}

float Effector2D::Vary(float variation) const {
    // Zero returns before the generator is used, so effectors without variation do not advance the
    // shared random sequence.
    if (variation == 0 || !std::isfinite(variation))
        return 0;
    float v = std::fabs(variation);
    return std::uniform_real_distribution<float>(-v, v)(PhysicsWorld::Get().random());
}

void Effector2D::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("useColliderMask", m_useColliderMask);
    v.Field("colliderMask", m_colliderMask);
}

} // namespace platform
