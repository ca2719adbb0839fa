/*
 * Wraps one Box2D body and keeps the component's settings beside it. Awake builds the body,
 * disabled, from those settings and OnEnable switches it on. Setters store their value and pass it
 * on once a body exists, while velocities and forces live only in Box2D and are dropped without
 * one. Poses set here go to both the transform and the body, and move targets are just stored for
 * the next step. Angles are degrees in this interface and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Any value other than Kinematic and Static becomes dynamic.
b2BodyType ToBodyType(BodyType t) {
    switch (t) {
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

} // namespace

// Callers return on false and so keep their old value. A single NaN let into Box2D would spread
// through the solver to the bodies in contact.
bool Rigidbody2D::CheckFinite(Vec2 v, const char* what) const {
    if (Finite(v))
        return true;
    Log::Warn("physics", "Rejected a non-finite {0} on '{1}'", what, gameObject().name());
    return false;
}

bool Rigidbody2D::CheckFinite(float v, const char* what) const {
    if (std::isfinite(v))
        return true;
    Log::Warn("physics", "Rejected a non-finite {0} on '{1}'", what, gameObject().name());
    return false;
}

void Rigidbody2D::Awake() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Add(*this);
    b2BodyDef def;
    def.type = ToBodyType(m_bodyType);
    PlanarPose(transform(), def.position, def.angle);
    def.enabled = false; // until OnEnable
    def.gravityScale = m_gravityScale;
    def.linearDamping = m_linearDrag;
    def.angularDamping = m_angularDrag;
    def.fixedRotation = m_freezeRotation;
    def.bullet = m_detection == CollisionDetectionMode2D::Continuous;
    def.allowSleep = m_sleepMode != RigidbodySleepMode2D::NeverSleep;
    def.awake = m_sleepMode != RigidbodySleepMode2D::StartAsleep;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_body = w.world().CreateBody(&def);
    // Body and transform agree at this point, so the pose and versions are recorded as in step. An
    // object without a parent has no ancestors to hash and stores 0.
    m_writtenX = def.position.x;
    m_writtenY = def.position.y;
    m_writtenAngle = def.angle;
    m_recAncestors = gameObject().parent() ? AncestorsHash(gameObject()) : 0;
    m_recSelfVersion = transform().Version();
    // No collider is attached yet, so this takes the branch without fixture mass.
    ApplyMass();
    w.BumpTopology();
    AdoptColliders();
}

void Rigidbody2D::OnEnable() {
    m_active = true;
    ApplyEnabled();
}

void Rigidbody2D::OnDisable() {
    m_active = false;
    ApplyEnabled();
}

void Rigidbody2D::OnDestroy(DestroyReason) {
    PhysicsWorld* w = PhysicsWorld::Installed();
    if (!w)
        return;
    w->Remove(*this);
    w->BumpTopology();
    if (!m_body)
        return;
    // Colliders still taking part join the next body up, or get bodies of their own. Losing the body ends
    // their contacts (exits), and new ones begin at the next step.
    std::vector<Collider2D*> colliders = m_colliders;
    // Fixtures go while the body still exists, since DestroyBody would free them itself and leave
    // the colliders with dangling pointers. The loops use a copy because m_colliders is emptied
    // between them.
    for (Collider2D* c : colliders)
        c->DestroyFixtures();
    m_colliders.clear();
    w->world().DestroyBody(m_body);
    m_body = nullptr;
    for (Collider2D* c : colliders) {
        // Cleared for every collider, even one that is not present and gets no new body, because
        // this component is going away.
        c->m_rigidbody = nullptr;
        if (!c->m_present)
            continue;
        c->m_contactId = w->NewContactId();
        c->AttachTo(c->FindBody());
    }
}

// Searches the whole subtree but takes a collider only when FindBody answers this body, so
// colliders that belong to another body stay there.
void Rigidbody2D::AdoptColliders() {
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(true))
        if (c->m_present && c->m_rigidbody != this && c->FindBody() == this)
            c->AttachTo(this);
}

void Rigidbody2D::ApplyEnabled() {
    if (!m_body)
        return;
    // Both switches must be on: SetSimulated(true) on a disabled component leaves the body out.
    // When the result does not change, the early return below keeps the current contacts and their
    // ids.
    bool on = m_active && m_simulated;
    if (m_body->IsEnabled() == on)
        return;
    m_body->SetEnabled(on);
    if (on)
        return;
    // Leaving the simulation ends every contact; coming back begins new ones.
    PhysicsWorld& w = PhysicsWorld::Get();
    for (Collider2D* c : m_colliders)
        c->m_contactId = w.NewContactId();
}

// Gives the body exactly m_mass while its colliders decide the centre and the inertia. It has to
// run again after each Box2D call that recomputes mass data from the fixtures, such as SetType and
// SetFixedRotation.
void Rigidbody2D::ApplyMass() {
    if (!m_body || m_body->GetType() != b2_dynamicBody)
        return;
    // Box2D's own mass data (unit density) gives the centre and the inertia's shape; the mass is ours.
    m_body->ResetMassData();
    b2MassData md;
    m_body->GetMassData(&md);
    b2MassData out;
    out.mass = m_mass;
    out.center = md.center;
    out.I = 0;
    if (md.mass > 0) {
        float c2 = b2Dot(md.center, md.center);
        // Box2D states inertia about the body origin, so it is moved to the centre of mass, scaled
        // by the mass ratio and moved back. With md.mass = 4, md.I = 10, c2 = 1 and m_mass = 2,
        // the central inertia is 6 and the result 6 * 0.5 + 2 * 1 = 5.
        float centralI = md.I - md.mass * c2;
        out.I = centralI * (m_mass / md.mass) + m_mass * c2;
    } else {
        // Without fixture mass the body acts as a point at its origin: it has mass but no inertia,
        // so torques do not turn it.
        out.center.SetZero();
    }
    m_body->SetMassData(&out);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (type == m_bodyType)
        return;
    m_bodyType = type;
    if (!m_body)
        return;
    m_body->SetType(ToBodyType(type));
    TouchBody(*m_body);
    // SetType has just reset the mass data from the fixtures, so the configured mass is put back.
    // For the other two types this returns at once.
    ApplyMass();
    if (type != BodyType::Static)
        m_body->SetAwake(true);
    PhysicsWorld::Get().BumpTopology();
}

void Rigidbody2D::SetMass(float kilograms) {
    if (!CheckFinite(kilograms, "mass"))
        return;
    // Box2D would silently turn a mass of zero or less into 1, and the body would no longer match
    // m_mass.
    if (kilograms <= 0) {
        Log::Warn("physics", "Rejected a mass of {0} on '{1}'", kilograms, gameObject().name());
        return;
    }
    m_mass = kilograms;
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!CheckFinite(scale, "gravity scale"))
        return;
    m_gravityScale = scale;
    if (m_body)
        m_body->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDrag(float drag) {
    if (!CheckFinite(drag, "drag"))
        return;
    m_linearDrag = drag;
    if (m_body)
        m_body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!CheckFinite(drag, "angular drag"))
        return;
    m_angularDrag = drag;
    if (m_body)
        m_body->SetAngularDamping(drag);
}

Vec2 Rigidbody2D::velocity() const {
    return m_body ? FromB2(m_body->GetLinearVelocity()) : Vec2{};
}

// Nothing is stored, so a call before Awake has no effect. Box2D ignores the velocity on a static
// body and wakes a sleeping one when it is not zero.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!CheckFinite(v, "velocity") || !m_body)
        return;
    m_body->SetLinearVelocity(ToB2(v));
}

void Rigidbody2D::SetVelocityX(float x) {
    if (!CheckFinite(x, "velocity") || !m_body)
        return;
    m_body->SetLinearVelocity({x, m_body->GetLinearVelocity().y});
}

void Rigidbody2D::SetVelocityY(float y) {
    if (!CheckFinite(y, "velocity") || !m_body)
        return;
    m_body->SetLinearVelocity({m_body->GetLinearVelocity().x, y});
}

float Rigidbody2D::angularVelocity() const {
    return m_body ? m_body->GetAngularVelocity() * RAD_TO_DEG : 0.f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!CheckFinite(degreesPerSecond, "angular velocity") || !m_body)
        return;
    m_body->SetAngularVelocity(degreesPerSecond * DEG_TO_RAD);
}

// Includes the spin: a body moving at (1, 0) and turning at 2 radians per second gives (-1, 0) for
// a point one unit above its centre of mass.
Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
    return m_body ? FromB2(m_body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : Vec2{};
}

Vec2 Rigidbody2D::position() const {
    return m_body ? FromB2(m_body->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return m_body ? m_body->GetAngle() * RAD_TO_DEG : PlanarAngle(transform().rotation());
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!CheckFinite(p, "position"))
        return;
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.position().z});
    if (!m_body)
        return;
    // SetTransform does not wake a sleeping body, hence the explicit wake-up after it.
    m_body->SetTransform(ToB2(p), m_body->GetAngle());
    if (m_body->GetType() != b2_staticBody)
        m_body->SetAwake(true);
    m_writtenX = p.x;
    m_writtenY = p.y;
    // Read after the transform was written, so the recorded version already covers this change and
    // it does not look like a move made from outside.
    m_recSelfVersion = t.Version();
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!CheckFinite(degrees, "rotation"))
        return;
    Transform& t = transform();
    Quat q = t.rotation();
    float current = PlanarAngle(q);
    // Turns about the world z axis by the difference only, which keeps any tilt out of the plane.
    // From 30 to 90 degrees the turn is 60.
    t.SetRotation(Quat::AngleAxis(degrees - current, {0, 0, 1}) * q);
    if (!m_body)
        return;
    // The body takes the angle unwrapped: after SetRotation(450), rotation() returns about 450,
    // not 90.
    m_body->SetTransform(m_body->GetPosition(), degrees * DEG_TO_RAD);
    if (m_body->GetType() != b2_staticBody)
        m_body->SetAwake(true);
    m_writtenAngle = m_body->GetAngle();
    m_recSelfVersion = t.Version();
}

// Nothing moves yet. A second call before the step replaces the first target, and MoveRotation
// keeps its own flag, so either can be used alone.
void Rigidbody2D::MovePosition(Vec2 target) {
    if (!CheckFinite(target, "move target"))
        return;
    m_hasMoveTarget = true;
    m_moveX = target.x;
    m_moveY = target.y;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!CheckFinite(degrees, "move rotation"))
        return;
    m_hasMoveRotation = true;
    m_moveAngle = degrees;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    return m_body ? FromB2(m_body->GetWorldCenter()) : transform().position().xy();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!CheckFinite(force, "force") || !m_body || m_body->GetType() != b2_dynamicBody)
        return;
    // An impulse changes the velocity at once, a force acts over the coming step. On a 2 kg body,
    // 10 as an impulse adds 5 m/s, while 10 as a force over a 0.02 s step adds 0.1 m/s. Both wake
    // the body.
    if (mode == ForceMode2D::Impulse) {
        m_body->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        m_body->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!CheckFinite(force, "force") || !CheckFinite(worldPoint, "force position") || !m_body ||
        m_body->GetType() != b2_dynamicBody)
        return;
    if (mode == ForceMode2D::Impulse) {
        // Away from the centre of mass this also changes the spin.
        m_body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    } else {
        m_body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    }
}

// Torque is passed on without a degree conversion, unlike angular velocity. It has no effect while
// rotation is frozen.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!CheckFinite(torque, "torque") || !m_body || m_body->GetType() != b2_dynamicBody)
        return;
    if (mode == ForceMode2D::Impulse) {
        m_body->ApplyAngularImpulse(torque, true);
    } else {
        m_body->ApplyTorque(torque, true);
    }
}

uint8_t Rigidbody2D::constraints() const {
    return uint8_t((m_freezeX ? kFreezePositionX : 0) | (m_freezeY ? kFreezePositionY : 0) |
                   (m_freezeRotation ? kFreezeRotation : 0));
}

// Replaces all three freezes, so a flag left out is released. Box2D can lock rotation but not a
// single axis, so the position freezes are only stored here, for the world to apply around its
// step.
void Rigidbody2D::SetConstraints(uint8_t flags) {
    m_freezeX = flags & kFreezePositionX;
    m_freezeY = flags & kFreezePositionY;
    SetFreezeRotation(flags & kFreezeRotation);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    m_freezeRotation = on;
    if (!m_body || m_body->IsFixedRotation() == on)
        return;
    m_body->SetFixedRotation(on);
    // SetFixedRotation recomputes the mass from the fixtures, so m_mass has to be restored.
    ApplyMass();
}

void Rigidbody2D::SetSimulated(bool on) {
    if (m_simulated == on)
        return;
    m_simulated = on;
    ApplyEnabled();
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    m_detection = mode;
    if (m_body)
        m_body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// StartAsleep matters only when Awake creates the body; set later, it merely allows sleeping.
// NeverSleep also wakes a body that is asleep.
void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    m_sleepMode = mode;
    if (m_body)
        m_body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

// Static bodies never count as sleeping, and neither does a component without a body.
bool Rigidbody2D::IsSleeping() const {
    return m_body && m_body->GetType() != b2_staticBody && !m_body->IsAwake();
}

// Box2D also zeroes the velocities and pending forces of a body put to sleep, so WakeUp does not
// resume the old motion.
void Rigidbody2D::Sleep() {
    if (m_body)
        m_body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (m_body)
        m_body->SetAwake(true);
}

bool Rigidbody2D::IsTouching(const Collider2D& other) const {
    for (Collider2D* c : m_colliders)
        if (c->IsTouching(other))
            return true;
    return false;
}

bool Rigidbody2D::IsTouching(const ContactFilter2D& filter) const {
    for (Collider2D* c : m_colliders)
        if (c->IsTouching(filter))
            return true;
    return false;
}

int Rigidbody2D::GetContacts(const ContactFilter2D& filter, std::vector<ContactPoint2D>& out) const {
    out.clear();
    std::vector<ContactPoint2D> part;
    // Results are grouped by collider, in the order of m_colliders.
    for (Collider2D* c : m_colliders) {
        c->GetContacts(filter, part);
        out.insert(out.end(), part.begin(), part.end());
    }
    return int(out.size());
}

void Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& out) const {
    // A copy, so the caller can attach or detach colliders while walking it.
    out = m_colliders;
}

// Hands over the members themselves, not the setters, so a value loaded before Awake reaches Box2D
// when the body is built. Velocities and move targets are not among the fields.
void Rigidbody2D::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("bodyType", m_bodyType);
    v.Field("mass", m_mass);
    v.Field("gravityScale", m_gravityScale);
    v.Field("linearDrag", m_linearDrag);
    v.Field("angularDrag", m_angularDrag);
    v.Field("freezePositionX", m_freezeX);
    v.Field("freezePositionY", m_freezeY);
    v.Field("freezeRotation", m_freezeRotation);
    v.Field("simulated", m_simulated);
    v.Field("collisionDetectionMode", m_detection);
    v.Field("sleepMode", m_sleepMode);
    v.Field("useFullKinematicContacts", m_fullKinematicContacts);
}

} // namespace platform
