#pragma once
// Base of the effectors: a component beside a collider marked `usedByEffector` that acts on the bodies
// touching or overlapping that collider whose collider layer passes its mask.
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

class b2Body;
struct b2Vec2;

namespace platform {

class Collider2D;
class Rigidbody2D;

class Effector2D : public Component {
public:
    bool useColliderMask() const { return m_useColliderMask; }
    void SetUseColliderMask(bool on) { m_useColliderMask = on; }
    uint32_t colliderMask() const { return m_colliderMask.value; }
    void SetColliderMask(uint32_t mask) { m_colliderMask.value = mask; }
    // Whether a collider on this layer is affected.
    bool Affects(int layer) const { return !m_useColliderMask || m_colliderMask.Contains(layer); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy(DestroyReason reason) override;
    void VisitFields(FieldVisitor& v) override;

protected:
    friend class PhysicsWorld;
    // Forces for the coming step (seconds of game time); default none.
    virtual void ApplyForces(float dt) {}
    // Colliders of this object used by the effector.
    void EffectorColliders(std::vector<Collider2D*>& out) const;
    struct Target {
        Rigidbody2D* body;
        Collider2D* collider;         // the first of that body's colliders found touching
        Collider2D* effectorCollider; // the effector's collider it touches
    };
    // Dynamic bodies touching the effector's colliders at the last step, each once, in contact order.
    void Targets(std::vector<Target>& out) const;
    // Forces (newtons) and torques (newton-metres) for the coming step; a non-finite value (from bad tuning
    // data) is dropped with one log line instead of reaching Box2D.
    void Push(b2Body& body, const b2Vec2& force) const;
    void PushAt(b2Body& body, const b2Vec2& force, const b2Vec2& point) const;
    void Twist(b2Body& body, float torque) const;
    // Uniform in [-variation, variation].
    float Vary(float variation) const;
    // Tells the colliders of this object which one-way and surface effectors they carry; `leaving` is going
    // away and must not be kept.
    void RefreshColliders(const Effector2D* leaving) const;

    bool m_useColliderMask = false;
    LayerMask m_colliderMask{~0u};
};

} // namespace platform
