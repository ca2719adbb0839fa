#pragma once
// Base of the collider shapes. A collider joins the nearest body on its own object or an ancestor; without
// one it gets a static body of its own that follows its transform. Its shapes follow the object's world scale
// (a negative scale mirrors them), and it raises the contact callbacks on the components of its own object.
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

class b2Body;
class b2Fixture;

namespace platform {

class Rigidbody2D;
class PlatformEffector2D;
class SurfaceEffector2D;
struct Affine2;
class ShapeBuilder;

class Collider2D : public Component {
public:
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool on);
    bool usedByEffector() const { return m_usedByEffector; }
    void SetUsedByEffector(bool on);
    // Authored offset in the object's local space (before scale).
    Vec2 offset() const { return m_offset; }
    void SetOffset(Vec2 offset);
    float friction() const { return m_friction; }
    void SetFriction(float friction);
    float bounciness() const { return m_bounciness; }
    void SetBounciness(float bounciness);

    // The body this collider moves with; null for a collider without a body.
    Rigidbody2D* attachedRigidbody() const { return m_rigidbody; }
    // Tight world box of the shapes at their current pose; empty (zero extents at the object) without shapes.
    Bounds2D bounds() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    // Number of Box2D shapes built (0 while disabled or collapsed by a zero scale).
    int shapeCount() const { return int(m_fixtures.size()); }

    // Contacts of the last step (one-way pass-throughs are not touching).
    bool IsTouching(const Collider2D& other) const;
    bool IsTouching(const ContactFilter2D& filter) const;
    bool IsTouchingLayers(uint32_t mask = ~0u) const;
    int GetContacts(const ContactFilter2D& filter, std::vector<ContactPoint2D>& out) const;
    int GetContacts(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const;
    // Colliders overlapping this one now (exact shape test), never itself or colliders of the same body.
    int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy(DestroyReason reason) override;
    void VisitFields(FieldVisitor& v) override;

protected:
    // Appends the shapes in body space; `toBody` maps the object's local space into the body frame.
    virtual void BuildShapes(const Affine2& toBody, ShapeBuilder& out) const = 0;
    // Called by the size setters: rebuilds now so queries see the new geometry.
    void GeometryChanged();
    bool CheckFinite(Vec2 v, const char* what) const;
    bool CheckFinite(float v, const char* what) const;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Rigidbody2D;
    friend class Physics2D;
    friend class PhysicsQueries;
    friend class Effector2D;
    friend class PlatformEffector2D;
    friend class SurfaceEffector2D;
    friend class BuoyancyEffector2D;

    // Presence: the collider takes part in physics from OnEnable to OnDisable.
    void Attach();
    void Detach();
    void AttachTo(Rigidbody2D* body);
    Rigidbody2D* FindBody() const;
    void BuildFixtures();
    void DestroyFixtures();
    void Rebuild();
    // New geometry written over the existing fixtures when it has the same pieces; false when it has not.
    bool Reshape();
    void RefreshEffectors();
    // The static body of a collider without a Rigidbody2D.
    void CreateOwnBody();
    void DestroyOwnBody();
    b2Body* Body() const;
    GameObject& BodyObject() const;
    // Map from this object's local space into the body frame, from the current transforms.
    void ComputeToBody(float out[6]) const;
    float Area() const { return m_area; }

    // Designer fields.
    bool m_isTrigger = false;
    bool m_usedByEffector = false;
    Vec2 m_offset;
    float m_friction = 0.4f;
    float m_bounciness = 0;

    // Run-time state.
    bool m_present = false;
    Rigidbody2D* m_rigidbody = nullptr;
    b2Body* m_ownBody = nullptr;
    std::vector<b2Fixture*> m_fixtures;
    float m_toBody[6] = {1, 0, 0, 1, 0, 0};
    float m_area = 0;
    int m_layer = 0;
    // Identity of this collider's current presence in contact records; re-issued when it leaves physics.
    uint32_t m_contactId = 0;
    std::vector<uint32_t> m_records;
    PlatformEffector2D* m_platform = nullptr;
    SurfaceEffector2D* m_surface = nullptr;
    // Transform sync of the chain up to the body object (or of the own body).
    uint64_t m_recChain = ~0ull;
    uint64_t m_recAncestors = 0;
    uint64_t m_recSelfVersion = ~0ull;
};

} // namespace platform
