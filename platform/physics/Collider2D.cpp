/*
 * Keeps a collider's Box2D fixtures in step with its component: enabling attaches it to the
 * nearest body up the hierarchy or to a static body of its own, and disabling takes the fixtures
 * off again. Body() resolves through m_rigidbody, so old fixtures have to go before that pointer
 * changes and new ones come after it. Geometry setters go through GeometryChanged, which tries to
 * write into the existing fixtures before it rebuilds them. Contact queries read the records of
 * the world's contact tracker, while bounds and point tests look at the fixtures directly.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/log/Log.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/SurfaceEffector2D.h"
#include "platform/scene/Transform.h"

namespace platform {

// On false the setters return before they store anything, so a NaN or infinity leaves the old
// value and the fixtures as they were.
bool Collider2D::CheckFinite(Vec2 v, const char* what) const {
    if (Finite(v))
        return true;
    Log::Warn("physics", "Rejected a non-finite {0} on '{1}'", what, gameObject().name());
    return false;
}

bool Collider2D::CheckFinite(float v, const char* what) const {
    if (std::isfinite(v))
        return true;
    Log::Warn("physics", "Rejected a non-finite {0} on '{1}'", what, gameObject().name());
    return false;
}

void Collider2D::Awake() {
    PhysicsWorld::Get().Add(*this);
}

void Collider2D::OnEnable() {
    Attach();
}

void Collider2D::OnDisable() {
    Detach();
}

void Collider2D::OnDestroy(DestroyReason reason) {
    PhysicsWorld* w = PhysicsWorld::Installed();
    if (!w)
        return;
    // Detach comes first: destroying the fixtures makes Box2D end their contacts, and the records
    // are still listed in m_records for FlushExits. Ignored pairs are dropped here and not in
    // Detach, so they outlast a disable.
    Detach();
    // Survivors of a touching pair learn now, while this collider can still be handed to them; a scene
    // teardown raises nothing.
    if (reason == DestroyReason::Normal)
        w->contacts().FlushExits(*this);
    w->contacts().ForgetIgnored(*this);
    w->Remove(*this);
}

void Collider2D::Attach() {
    PhysicsWorld& w = PhysicsWorld::Get();
    m_present = true;
    // A fresh id for each presence, taken before there are fixtures, so records of an earlier
    // presence no longer match this collider. Layer and effectors are cached before the fixtures
    // too, because contact filtering and begin events read the cached values.
    m_contactId = w.NewContactId();
    m_layer = gameObject().layer();
    RefreshEffectors();
    AttachTo(FindBody());
}

void Collider2D::Detach() {
    // OnDestroy may follow OnDisable, so a second call has to do nothing.
    if (!m_present)
        return;
    // Goes first because Body() still needs m_rigidbody here to name the body that holds the
    // fixtures.
    DestroyFixtures();
    if (m_rigidbody) {
        auto& list = m_rigidbody->m_colliders;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_rigidbody = nullptr;
    }
    DestroyOwnBody();
    m_present = false;
}

Rigidbody2D* Collider2D::FindBody() const {
    // Starts at the collider's own object and climbs. A Rigidbody2D without a Box2D body is passed
    // over, so a farther ancestor may be the one chosen.
    for (GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* rb = g->GetComponent<Rigidbody2D>(); rb && rb->m_body)
            return rb;
    return nullptr;
}

void Collider2D::AttachTo(Rigidbody2D* rb) {
    // Taken off while Body() still names the old body; BuildFixtures at the end then works on the
    // new one.
    DestroyFixtures();
    if (m_rigidbody != rb) {
        if (m_rigidbody) {
            auto& list = m_rigidbody->m_colliders;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        m_rigidbody = rb;
        if (rb)
            rb->m_colliders.push_back(this);
    }
    if (rb) {
        DestroyOwnBody();
        // 0 means the collider sits on the body's own object, with no chain of transforms between
        // the two.
        m_recChain = &gameObject() != &rb->gameObject() ? ChainHash(gameObject(), &rb->gameObject()) : 0;
    } else if (!m_ownBody) {
        CreateOwnBody();
    }
    BuildFixtures();
}

b2Body* Collider2D::Body() const {
    return m_rigidbody ? m_rigidbody->m_body : m_ownBody;
}

GameObject& Collider2D::BodyObject() const {
    return m_rigidbody ? m_rigidbody->gameObject() : gameObject();
}

void Collider2D::CreateOwnBody() {
    PhysicsWorld& w = PhysicsWorld::Get();
    b2BodyDef def;
    def.type = b2_staticBody;
    PlanarPose(transform(), def.position, def.angle);
    m_ownBody = w.world().CreateBody(&def);
    // Notes the transform state the body's pose was made from; the ancestors' hash is 0 for an
    // object without a parent.
    m_recAncestors = gameObject().parent() ? AncestorsHash(gameObject()) : 0;
    m_recSelfVersion = transform().Version();
}

void Collider2D::DestroyOwnBody() {
    if (!m_ownBody)
        return;
    // Without a world there is nothing to destroy the body through, so just the pointer is
    // dropped.
    if (PhysicsWorld* w = PhysicsWorld::Installed())
        w->world().DestroyBody(m_ownBody);
    m_ownBody = nullptr;
}

// Writes a row-major 2x2 matrix to out[0..3] and an offset to out[4..5]. Just the body's rotation
// and position are undone, so world scale stays in the matrix and reaches the shapes. Example:
// with the body turned 90 degrees and this object 2 units above it, c = 0, s = 1, tx = 0 and ty =
// 2, so the offset is (2, 0).
void Collider2D::ComputeToBody(float out[6]) const {
    const GameObject& bodyObject = BodyObject();
    Mat34 w = transform().localToWorldMatrix();
    Mat34 b = &bodyObject == &gameObject() ? w : bodyObject.transform().localToWorldMatrix();
    float angle = PlanarAngle(bodyObject.transform().rotation()) * DEG_TO_RAD;
    float c = std::cos(angle), s = std::sin(angle);
    // Rotate the object's world map back by the body angle, relative to the body origin.
    float tx = w.m[0][3] - b.m[0][3], ty = w.m[1][3] - b.m[1][3];
    out[0] = c * w.m[0][0] + s * w.m[1][0];
    out[1] = c * w.m[0][1] + s * w.m[1][1];
    out[2] = -s * w.m[0][0] + c * w.m[1][0];
    out[3] = -s * w.m[0][1] + c * w.m[1][1];
    out[4] = c * tx + s * ty;
    out[5] = -s * tx + c * ty;
}

void Collider2D::BuildFixtures() {
    b2Body* body = Body();
    if (!body)
        return;
    ComputeToBody(m_toBody);
    b2FixtureDef def;
    def.friction = m_friction;
    def.restitution = m_bounciness;
    def.density = 1; // the body's explicit mass replaces what this gives
    def.isSensor = m_isTrigger;
    // The contact tracker gets from a fixture back to its collider through this pointer.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    ShapeBuilder builder(*body, def, m_fixtures);
    BuildShapes(Affine2::From(m_toBody), builder);
    // Box2D recomputes a body's mass as fixtures with density are added, so ApplyMass has to come
    // last, after the new area is stored.
    m_area = builder.area();
    if (m_rigidbody)
        m_rigidbody->ApplyMass();
}

// Removing a fixture makes Box2D recompute the mass as well, hence ApplyMass at the end, once the
// area is 0. Without fixtures nothing changes and the mass is left alone.
void Collider2D::DestroyFixtures() {
    if (m_fixtures.empty())
        return;
    if (b2Body* body = Body())
        for (b2Fixture* f : m_fixtures)
            body->DestroyFixture(f);
    m_fixtures.clear();
    m_area = 0;
    if (m_rigidbody)
        m_rigidbody->ApplyMass();
}

// Keeps the contact id. A pair that ends here and begins again before the next Dispatch finds its
// old record and goes on as a stay, without an exit and a new enter.
void Collider2D::Rebuild() {
    if (!m_present || !Body())
        return;
    DestroyFixtures();
    BuildFixtures();
}

bool Collider2D::Reshape() {
    b2Body* body = Body();
    if (!m_present || !body || m_fixtures.empty() || body->GetWorld()->IsLocked())
        return false;
    ComputeToBody(m_toBody);
    ShapeBuilder builder = ShapeBuilder::Reshaping(*body, m_fixtures);
    BuildShapes(Affine2::From(m_toBody), builder);
    if (!builder.reshaped())
        return false;
    m_area = builder.area();
    // Moves the fixtures' broad-phase boxes to the new shapes; the body itself stays where it is.
    body->SetTransform(body->GetPosition(), body->GetAngle());
    if (m_rigidbody)
        m_rigidbody->ApplyMass();
    return true;
}

void Collider2D::GeometryChanged() {
    // Same pieces (a box resized, a circle grown): keep the fixtures and their contacts.
    if (Reshape())
        return;
    Rebuild();
}

// Caches raw pointers for the contact callbacks; both stay null unless the collider opts in and
// the effector is enabled. A one-way pass is decided when a contact begins, so a change here does
// not revise contacts that already exist.
void Collider2D::RefreshEffectors() {
    m_platform = nullptr;
    m_surface = nullptr;
    if (!m_usedByEffector)
        return;
    if (auto* p = gameObject().GetComponent<PlatformEffector2D>(); p && p->isActiveAndEnabled())
        m_platform = p;
    if (auto* s = gameObject().GetComponent<SurfaceEffector2D>(); s && s->isActiveAndEnabled())
        m_surface = s;
}

void Collider2D::SetIsTrigger(bool on) {
    if (m_isTrigger == on)
        return;
    m_isTrigger = on;
    if (!m_present)
        return;
    // Touching pairs end under the old kind and begin again under the new one.
    DestroyFixtures();
    // EndContact looks records up by the current id, so the old fixtures must be gone before it
    // changes. The new id then gives the pair a new record with the right trigger flag.
    m_contactId = PhysicsWorld::Get().NewContactId();
    BuildFixtures();
}

void Collider2D::SetUsedByEffector(bool on) {
    m_usedByEffector = on;
    RefreshEffectors();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (!CheckFinite(offset, "offset"))
        return;
    m_offset = offset;
    GeometryChanged();
}

void Collider2D::SetFriction(float friction) {
    if (!CheckFinite(friction, "friction"))
        return;
    m_friction = friction;
    GeometryChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    if (!CheckFinite(bounciness, "bounciness"))
        return;
    m_bounciness = bounciness;
    GeometryChanged();
}

Bounds2D Collider2D::bounds() const {
    b2Body* body = Body();
    if (m_fixtures.empty() || !body)
        return {transform().position().xy(), {}};
    const b2Transform& xf = body->GetTransform();
    // Inverted start values, so the first point added sets both corners.
    b2Vec2 lo(b2_maxFloat, b2_maxFloat), hi(-b2_maxFloat, -b2_maxFloat);
    // Grows the box by a point with a radius: a circle centred at (3, 1) with radius 0.5 gives
    // (2.5, 0.5) to (3.5, 1.5). Polygon and edge vertices pass 0, which leaves Box2D's thin skin
    // out.
    auto add = [&](b2Vec2 p, float r) {
        lo = b2Min(lo, p - b2Vec2(r, r));
        hi = b2Max(hi, p + b2Vec2(r, r));
    };
    for (const b2Fixture* f : m_fixtures) {
        const b2Shape* s = f->GetShape();
        switch (s->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(s);
            add(b2Mul(xf, c->m_p), c->m_radius);
            break;
        }
        case b2Shape::e_polygon: {
            auto* p = static_cast<const b2PolygonShape*>(s);
            for (int i = 0; i < p->m_count; ++i)
                add(b2Mul(xf, p->m_vertices[i]), 0);
            break;
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(s);
            add(b2Mul(xf, e->m_vertex1), 0);
            add(b2Mul(xf, e->m_vertex2), 0);
            break;
        }
        default:
            break;
        }
    }
    return Bounds2D::FromMinMax(FromB2(lo), FromB2(hi));
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    // Box2D edges have no interior, so a collider made of edges alone contains no point.
    for (const b2Fixture* f : m_fixtures)
        if (f->TestPoint(ToB2(worldPoint)))
            return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return Physics2D::IsTouching(*this, other);
}

bool Collider2D::IsTouching(const ContactFilter2D& filter) const {
    PhysicsWorld* w = PhysicsWorld::Installed();
    if (!w || !m_present)
        return false;
    bool found = false;
    ContactPoint2D points[Collision2D::kMaxContacts];
    w->contacts().ForEachTouching(*this, [&](const ContactTracker::Record& r, bool sideA) {
        // The visitor has no way to end the walk, so once a match is found the remaining records
        // are skipped here.
        if (found)
            return;
        const Collider2D* other = sideA ? r.b.Get() : r.a.Get();
        if (!other || !filter.PassesLayer(other->m_layer) || (r.trigger && !filter.HitsTriggers()))
            return;
        if (!filter.useNormalAngle) {
            found = true;
            return;
        }
        // Points are worked out just for a normal test. A trigger pair has none, so it cannot pass
        // a filter with a normal range.
        int n = w->contacts().FillContacts(r, sideA, points, Collision2D::kMaxContacts);
        for (int i = 0; i < n && !found; ++i)
            found = filter.PassesNormal(points[i].normal);
    });
    return found;
}

bool Collider2D::IsTouchingLayers(uint32_t mask) const {
    return IsTouching(ContactFilter2D::FromMask(mask));
}

int Collider2D::GetContacts(const ContactFilter2D& filter, std::vector<ContactPoint2D>& out) const {
    // Cleared before the early return, so a disabled collider gives an empty list and not the
    // caller's old contents.
    out.clear();
    PhysicsWorld* w = PhysicsWorld::Installed();
    if (!w || !m_present)
        return 0;
    ContactPoint2D points[Collision2D::kMaxContacts];
    w->contacts().ForEachTouching(*this, [&](const ContactTracker::Record& r, bool sideA) {
        const Collider2D* other = sideA ? r.b.Get() : r.a.Get();
        // Pairs with a trigger have no contact points.
        if (!other || r.trigger || !filter.PassesLayer(other->m_layer))
            return;
        // The buffer is refilled for each pair, so kMaxContacts limits one pair and not the whole
        // result.
        int n = w->contacts().FillContacts(r, sideA, points, Collision2D::kMaxContacts);
        for (int i = 0; i < n; ++i)
            if (!filter.useNormalAngle || filter.PassesNormal(points[i].normal))
                out.push_back(points[i]);
    });
    return int(out.size());
}

int Collider2D::GetContacts(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const {
    out.clear();
    PhysicsWorld* w = PhysicsWorld::Installed();
    if (!w || !m_present)
        return 0;
    w->contacts().ForEachTouching(*this, [&](const ContactTracker::Record& r, bool sideA) {
        Collider2D* other = sideA ? r.b.Get() : r.a.Get();
        if (!other || !filter.PassesLayer(other->m_layer) || (r.trigger && !filter.HitsTriggers()))
            return;
        out.push_back(other);
    });
    return int(out.size());
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const {
    return Physics2D::OverlapCollider(*this, filter, out);
}

void Collider2D::VisitFields(FieldVisitor& v) {
    // The base class's fields come first. Run-time state is left out because Attach builds it
    // anew.
    Component::VisitFields(v);
    v.Field("isTrigger", m_isTrigger);
    v.Field("usedByEffector", m_usedByEffector);
    v.Field("offset", m_offset);
    v.Field("friction", m_friction);
    v.Field("bounciness", m_bounciness);
}

} // namespace platform
