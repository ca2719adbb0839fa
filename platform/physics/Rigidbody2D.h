#pragma once
// A simulated body: the colliders on its object and on descendants without a body of their own move with it.
// Positions are world metres of the object's origin, rotations degrees counter-clockwise, velocities metres
// (degrees) per second. The mass is explicit: collider sizes never change it.
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

class b2Body;

namespace platform {

class Collider2D;

class Rigidbody2D final : public Component {
public:
    BodyType bodyType() const { return m_bodyType; }
    void SetBodyType(BodyType type);
    bool isDynamic() const { return m_bodyType == BodyType::Dynamic; }
    bool isKinematic() const { return m_bodyType == BodyType::Kinematic; }
    bool isStatic() const { return m_bodyType == BodyType::Static; }

    // Kilograms; kept through every fixture rebuild.
    float mass() const { return m_mass; }
    void SetMass(float kilograms);
    float gravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    float linearDrag() const { return m_linearDrag; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    void SetVelocityX(float x);
    void SetVelocityY(float y);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    Vec2 position() const;
    float rotation() const;
    // Teleports: the velocity is kept and the transform follows at once.
    void SetPosition(Vec2 p);
    void SetRotation(float degrees);
    // Reaches the target in exactly the next step; the last request before the step wins. The velocity that
    // carries it there lasts that one step only.
    void MovePosition(Vec2 target);
    void MoveRotation(float degrees);
    Vec2 worldCenterOfMass() const;

    // Forces last for the next step only; impulses change the velocity at once. Both act on dynamic bodies
    // only.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    uint8_t constraints() const;
    void SetConstraints(uint8_t flags);
    bool freezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool on);

    // Off: no gravity, no contacts (touching pairs exit), invisible to queries.
    bool simulated() const { return m_simulated; }
    void SetSimulated(bool on);
    CollisionDetectionMode2D collisionDetectionMode() const { return m_detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    RigidbodySleepMode2D sleepMode() const { return m_sleepMode; }
    void SetSleepMode(RigidbodySleepMode2D mode);
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();
    // A kinematic body with this flag gets trigger contacts with static and kinematic colliders too.
    bool useFullKinematicContacts() const { return m_fullKinematicContacts; }
    void SetUseFullKinematicContacts(bool on) { m_fullKinematicContacts = on; }

    // Contacts of the last step over all attached colliders.
    bool IsTouching(const Collider2D& other) const;
    bool IsTouching(const ContactFilter2D& filter) const;
    int GetContacts(const ContactFilter2D& filter, std::vector<ContactPoint2D>& out) const;
    void GetAttachedColliders(std::vector<Collider2D*>& out) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy(DestroyReason reason) override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class HingeJoint2D;
    friend class ContactTracker;
    friend class Effector2D;
    friend class AreaEffector2D;
    friend class PointEffector2D;
    friend class BuoyancyEffector2D;
    friend class PhysicsQueries;

    void ApplyMass();
    void ApplyEnabled();
    void ApplySleep();
    void AdoptColliders();
    bool CheckFinite(Vec2 v, const char* what) const;
    bool CheckFinite(float v, const char* what) const;

    // Designer fields.
    BodyType m_bodyType = BodyType::Dynamic;
    float m_mass = 1;
    float m_gravityScale = 1;
    float m_linearDrag = 0;
    float m_angularDrag = 0.05f;
    bool m_freezeX = false;
    bool m_freezeY = false;
    bool m_freezeRotation = false;
    bool m_simulated = true;
    CollisionDetectionMode2D m_detection = CollisionDetectionMode2D::Discrete;
    RigidbodySleepMode2D m_sleepMode = RigidbodySleepMode2D::StartAwake;
    bool m_fullKinematicContacts = false;

    // Run-time state, owned by the world.
    b2Body* m_body = nullptr;
    bool m_active = false;
    std::vector<Collider2D*> m_colliders;
    // Transform sync: what the last write-back (or teleport) left, so game writes stand out.
    uint64_t m_recAncestors = 0;
    uint64_t m_recSelfVersion = ~0ull;
    float m_writtenX = 0, m_writtenY = 0, m_writtenAngle = 0;
    bool m_poseDirty = false; // transform written by game code since the last step
    // Move requests for the next step.
    bool m_hasMoveTarget = false;
    bool m_hasMoveRotation = false;
    float m_moveX = 0, m_moveY = 0, m_moveAngle = 0;
    // Carrying by an ancestor body (a rider parented under a platform).
    Ref<Rigidbody2D> m_carrier;
    uint64_t m_carrierTopology = ~0ull;
    int m_depth = 0;
    float m_carryVX = 0, m_carryVY = 0, m_carryW = 0;
    float m_frozenX = 0, m_frozenY = 0;
};

} // namespace platform
