/*
 * Builds a Box2D revolute joint from stored settings when the component is enabled and destroys it
 * when disabled or destroyed. Motor and limit settings can change on a live joint and are passed
 * straight to it; the connected body, the anchors and the collision flag are fixed at creation, so
 * their setters disconnect and connect again. Setters store the value first, so a change made
 * without a joint takes effect at the next Connect. Angles are kept in degrees and converted to
 * radians where they enter Box2D.
 */
#include "platform/physics/HingeJoint2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/scene/Transform.h"

namespace platform {

void HingeJoint2D::OnEnable() {
    Connect();
}

void HingeJoint2D::OnDisable() {
    Disconnect();
}

void HingeJoint2D::OnDestroy(DestroyReason) {
    Disconnect();
}

void HingeJoint2D::Connect() {
    if (m_joint)
        return;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own || !own->m_body) {
        Log::Warn("physics", "HingeJoint2D on '{0}' needs a Rigidbody2D on the same object",
                  gameObject().name());
        return;
    }
    PhysicsWorld& w = PhysicsWorld::Get();
    Rigidbody2D* connected = m_connectedBody.Get();
    // Without a connected body the hinge hangs on the world's ground body. A connected Rigidbody2D
    // that has no Box2D body gives null here and is turned away below, as is a hinge from a body
    // to itself.
    b2Body* other = connected ? connected->m_body : &w.Ground();
    if (!other || other == own->m_body) {
        Log::Warn("physics", "HingeJoint2D on '{0}' has no usable connected body", gameObject().name());
        return;
    }
    Vec3 a = transform().TransformPoint({m_anchor.x, m_anchor.y, 0});
    b2Vec2 worldAnchor(a.x, a.y);
    b2RevoluteJointDef def;
    // This object's body is B because Box2D measures the joint angle as B relative to A.
    def.bodyA = other;
    def.bodyB = own->m_body;
    def.localAnchorB = own->m_body->GetLocalPoint(worldAnchor);
    // Automatic mode puts both anchors on the same world point, so the joint starts without a
    // positional error, and writes the result back over the stored connected anchor.
    if (m_autoConnectedAnchor) {
        def.localAnchorA = other->GetLocalPoint(worldAnchor);
        m_connectedAnchor = connected ? connected->transform().InverseTransformPoint(a).xy() : Vec2{a.x, a.y};
    } else {
        Vec2 ca =
            connected
                ? connected->transform().TransformPoint({m_connectedAnchor.x, m_connectedAnchor.y, 0}).xy()
                : m_connectedAnchor;
        def.localAnchorA = other->GetLocalPoint(ToB2(ca));
    }
    // Makes the current pose angle zero: with B at 30 degrees and A at 10 the reference is 20, and
    // limits count from there. A reconnect therefore moves the zero to the pose at that moment.
    def.referenceAngle = def.bodyB->GetAngle() - def.bodyA->GetAngle();
    def.collideConnected = m_enableCollision;
    def.enableLimit = m_useLimits;
    // Box2D requires the lower limit not to exceed the upper, so limits stored as 90 and 0 are
    // applied as 0 to 90.
    def.lowerAngle = std::min(m_lowerAngle, m_upperAngle) * DEG_TO_RAD;
    def.upperAngle = std::max(m_lowerAngle, m_upperAngle) * DEG_TO_RAD;
    def.enableMotor = m_useMotor;
    def.motorSpeed = m_motorSpeed * DEG_TO_RAD;
    def.maxMotorTorque = m_maxMotorTorque;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_joint = static_cast<b2RevoluteJoint*>(w.world().CreateJoint(&def));
    w.Add(*this);
}

void HingeJoint2D::Disconnect() {
    PhysicsWorld* w = PhysicsWorld::Installed();
    if (!w)
        return;
    if (m_joint)
        w->world().DestroyJoint(m_joint);
    m_joint = nullptr;
    w->Remove(*this);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    m_connectedBody = body;
    if (m_joint) {
        Disconnect();
        Connect();
    }
}

void HingeJoint2D::SetAnchor(Vec2 local) {
    if (!Finite(local))
        return;
    m_anchor = local;
    if (m_joint) {
        Disconnect();
        Connect();
    }
}

void HingeJoint2D::SetConnectedAnchor(Vec2 p) {
    if (!Finite(p))
        return;
    m_connectedAnchor = p;
    // An explicit anchor must turn automatic mode off, or the Connect below would overwrite it.
    m_autoConnectedAnchor = false;
    if (m_joint) {
        Disconnect();
        Connect();
    }
}

void HingeJoint2D::SetEnableCollision(bool on) {
    m_enableCollision = on;
    if (m_joint) {
        Disconnect();
        Connect();
    }
}

void HingeJoint2D::SetUseMotor(bool on) {
    m_useMotor = on;
    if (m_joint)
        m_joint->EnableMotor(on);
}

void HingeJoint2D::SetMotor(float speed, float maxTorque) {
    if (!std::isfinite(speed) || !std::isfinite(maxTorque)) {
        Log::Warn("physics", "Rejected a non-finite hinge motor on '{0}'", gameObject().name());
        return;
    }
    m_motorSpeed = speed;
    m_maxMotorTorque = maxTorque;
    ApplyMotor();
}

void HingeJoint2D::ApplyMotor() {
    if (!m_joint)
        return;
    m_joint->SetMotorSpeed(m_motorSpeed * DEG_TO_RAD);
    m_joint->SetMaxMotorTorque(m_maxMotorTorque);
}

void HingeJoint2D::SetUseLimits(bool on) {
    m_useLimits = on;
    if (m_joint)
        m_joint->EnableLimit(on);
}

void HingeJoint2D::SetLimits(float lower, float upper) {
    if (!std::isfinite(lower) || !std::isfinite(upper)) {
        Log::Warn("physics", "Rejected non-finite hinge limits on '{0}'", gameObject().name());
        return;
    }
    m_lowerAngle = lower;
    m_upperAngle = upper;
    ApplyLimits();
}

void HingeJoint2D::ApplyLimits() {
    if (!m_joint)
        return;
    m_joint->SetLimits(std::min(m_lowerAngle, m_upperAngle) * DEG_TO_RAD,
                       std::max(m_lowerAngle, m_upperAngle) * DEG_TO_RAD);
}

float HingeJoint2D::jointAngle() const {
    // Zero is also the answer without a joint; isConnected tells the two cases apart.
    return m_joint ? m_joint->GetJointAngle() * RAD_TO_DEG : 0.f;
}

float HingeJoint2D::jointSpeed() const {
    return m_joint ? m_joint->GetJointSpeed() * RAD_TO_DEG : 0.f;
}

void HingeJoint2D::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("connectedBody", m_connectedBody);
    v.Field("anchor", m_anchor);
    v.Field("connectedAnchor", m_connectedAnchor);
    v.Field("autoConfigureConnectedAnchor", m_autoConnectedAnchor);
    v.Field("enableCollision", m_enableCollision);
    v.Field("useMotor", m_useMotor);
    v.Field("motorSpeed", m_motorSpeed);
    v.Field("maxMotorTorque", m_maxMotorTorque);
    v.Field("useLimits", m_useLimits);
    v.Field("lowerAngle", m_lowerAngle);
    v.Field("upperAngle", m_upperAngle);
}

} // namespace platform
