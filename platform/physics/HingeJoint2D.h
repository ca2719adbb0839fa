#pragma once
// A revolute hinge between this object's body and a connected body (or the world): levers, seesaws, gates.
// Angles are degrees counter-clockwise of this body relative to the connected one, zero at creation.
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

class b2RevoluteJoint;

namespace platform {

class Rigidbody2D;

class HingeJoint2D final : public Component {
public:
    Ref<Rigidbody2D> connectedBody() const { return m_connectedBody; }
    void SetConnectedBody(Rigidbody2D* body);
    // In this object's local space.
    Vec2 anchor() const { return m_anchor; }
    void SetAnchor(Vec2 local);
    // In the connected body's local space, or a world point without one.
    Vec2 connectedAnchor() const { return m_connectedAnchor; }
    void SetConnectedAnchor(Vec2 p);
    bool autoConfigureConnectedAnchor() const { return m_autoConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on) { m_autoConnectedAnchor = on; }
    bool enableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool on);

    bool useMotor() const { return m_useMotor; }
    void SetUseMotor(bool on);
    // Degrees per second and newton-metres.
    float motorSpeed() const { return m_motorSpeed; }
    float maxMotorTorque() const { return m_maxMotorTorque; }
    void SetMotor(float speed, float maxTorque);

    bool useLimits() const { return m_useLimits; }
    void SetUseLimits(bool on);
    // Stored as given; applied with lower <= upper.
    float lowerAngle() const { return m_lowerAngle; }
    float upperAngle() const { return m_upperAngle; }
    void SetLimits(float lower, float upper);

    float jointAngle() const;
    float jointSpeed() const;
    bool isConnected() const { return m_joint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy(DestroyReason reason) override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class PhysicsWorld;
    void Connect();
    void Disconnect();
    void ApplyLimits();
    void ApplyMotor();

    Ref<Rigidbody2D> m_connectedBody;
    Vec2 m_anchor;
    Vec2 m_connectedAnchor;
    bool m_autoConnectedAnchor = true;
    bool m_enableCollision = false;
    bool m_useMotor = false;
    float m_motorSpeed = 0;
    float m_maxMotorTorque = 10000;
    bool m_useLimits = false;
    float m_lowerAngle = 0;
    float m_upperAngle = 359;
    b2RevoluteJoint* m_joint = nullptr;
};

} // namespace platform
