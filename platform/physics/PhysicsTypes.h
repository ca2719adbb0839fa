#pragma once
// Plain records and enumerations of the 2D physics module: body kinds, force modes, contact records handed to
// the contact callbacks, query filters and hits. Units are metres, seconds and degrees.
#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <type_traits>

#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

class Collider2D;
class Rigidbody2D;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };
// NeverSleep keeps a body awake; StartAwake and StartAsleep let it sleep when the world allows sleeping.
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };
// How the world advances: on the fixed step, or once per rendered frame with the scaled frame time.
enum class SimulationMode2D { FixedStep, PerFrame };

// Freeze flags; combine with |.
enum RigidbodyConstraints2D : uint8_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezeRotation = 4,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// World axis-aligned box.
struct Bounds2D {
    Vec2 center;
    Vec2 extents;
    Vec2 min() const { return center - extents; }
    Vec2 max() const { return center + extents; }
    Vec2 size() const { return extents * 2; }
    bool Contains(Vec2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
    bool Intersects(const Bounds2D& o) const {
        return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
               std::fabs(center.y - o.center.y) <= extents.y + o.extents.y;
    }
    static Bounds2D FromMinMax(Vec2 lo, Vec2 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

// One contact point as the receiver sees it: the normal points from the other collider into the receiver.
struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
    // Negative when the shapes overlap (metres).
    float separation = 0;
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
    Ref<Rigidbody2D> rigidbody;
    Ref<Rigidbody2D> otherRigidbody;
    // Velocity of the other body minus the receiver's (metres per second).
    Vec2 relativeVelocity;
};

class ContactTracker;

// What a collision callback receives. Built for the receiving side; valid to copy. The contact points are
// worked out on first use (most receivers read only who they touch), so read them in the callback or copy
// the record there.
struct Collision2D {
    static constexpr int kMaxContacts = 8;
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
    Ref<Rigidbody2D> rigidbody;
    Ref<Rigidbody2D> otherRigidbody;
    // The other collider's object.
    Ref<GameObject> gameObject;
    // Velocity of the other body minus the receiver's; taken before the solver for the enter callback.
    Vec2 relativeVelocity;
    int contactCount = 0;

    std::span<const ContactPoint2D> Contacts() const {
        Fill();
        return {m_points.contacts.data(), size_t(contactCount)};
    }
    const ContactPoint2D& GetContact(int i) const {
        Fill();
        return m_points.contacts[size_t(i)];
    }

    Collision2D() = default;
    Collision2D(const Collision2D& o) { CopyFrom(o); }
    Collision2D& operator=(const Collision2D& o) {
        if (this != &o)
            CopyFrom(o);
        return *this;
    }

private:
    friend class ContactTracker;
    void Fill() const;
    void CopyFrom(const Collision2D& o) {
        o.Fill();
        collider = o.collider, otherCollider = o.otherCollider, rigidbody = o.rigidbody;
        otherRigidbody = o.otherRigidbody, gameObject = o.gameObject, relativeVelocity = o.relativeVelocity;
        contactCount = o.contactCount;
        new (&m_points.contacts) Points(o.m_points.contacts);
        m_pointsReady = true;
        m_source = nullptr;
    }
    // Most receivers never read the points, so a stay does not pay for clearing eight of them: the storage is
    // constructed on the first read (ContactPoint2D is trivially destructible, so it is never destroyed).
    using Points = std::array<ContactPoint2D, kMaxContacts>;
    union PointStorage {
        PointStorage() {}
        Points contacts;
    };
    static_assert(std::is_trivially_destructible_v<Points>);
    mutable PointStorage m_points;
    mutable bool m_pointsReady = false;
    // Where the points come from until they are filled: the tracker's record of the pair, one side of it.
    mutable const ContactTracker* m_source = nullptr;
    uint32_t m_slot = 0;
    bool m_sideA = false;
    bool m_enter = false;
};

// Selects which colliders a query or a contact listing reports. Angles in degrees, measured
// counter-clockwise from +x, of the receiver-relative (or hit) normal.
struct ContactFilter2D {
    bool useLayerMask = false;
    uint32_t layerMask = ~0u;
    // Unset: the global "queries hit triggers" setting.
    std::optional<bool> useTriggers;
    bool useNormalAngle = false;
    float minNormalAngle = 0;
    float maxNormalAngle = 359.9999f;

    static ContactFilter2D NoFilter() { return {}; }
    static ContactFilter2D FromMask(uint32_t mask) {
        ContactFilter2D f;
        f.useLayerMask = true;
        f.layerMask = mask;
        return f;
    }
    ContactFilter2D& SetLayerMask(uint32_t mask) {
        useLayerMask = true;
        layerMask = mask;
        return *this;
    }
    ContactFilter2D& SetUseTriggers(bool on) {
        useTriggers = on;
        return *this;
    }
    ContactFilter2D& SetNormalAngle(float minDegrees, float maxDegrees) {
        useNormalAngle = true;
        minNormalAngle = minDegrees;
        maxNormalAngle = maxDegrees;
        return *this;
    }
    bool PassesLayer(int layer) const { return !useLayerMask || ((layerMask >> (layer & 31)) & 1u); }
    bool PassesNormal(Vec2 normal) const;
    // The trigger rule with the global default resolved.
    bool HitsTriggers() const;
};

// First or each hit of a cast. `fraction` is the distance over the cast length.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody;
    Vec2 point;
    Vec2 normal;
    // Centre of the cast shape where it hits (the point itself for rays).
    Vec2 centroid;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const; // a collider was hit
};

// One fixture outline for the debug overlay, in world space.
struct PhysicsDebugShape {
    enum class Kind { Polygon, Circle, Edge };
    Kind kind = Kind::Polygon;
    std::span<const Vec2> points; // polygon corners (counter-clockwise) or the two edge ends
    Vec2 center;                  // circles
    float radius = 0;             // circles
    float angle = 0;              // body angle in degrees, to draw a circle's spoke
    bool isTrigger = false;
    BodyType bodyType = BodyType::Static;
    bool awake = true;
    Ref<Collider2D> collider;
};

} // namespace platform

EMBER_ENUM_NAMES(platform::BodyType, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2})
EMBER_ENUM_NAMES(platform::CollisionDetectionMode2D, {"Discrete", 0}, {"Continuous", 1})
EMBER_ENUM_NAMES(platform::RigidbodySleepMode2D, {"NeverSleep", 0}, {"StartAwake", 1}, {"StartAsleep", 2})
