/*
 * Turns Box2D's begin and end events into enter, stay and exit callbacks, with one record for a
 * pair of colliders however many of their shapes touch. BeginContact, EndContact and Synthesize
 * just change the touch state of records; Dispatch then compares it with the state before and
 * calls the components. Records live in slots of one vector and are found by a key made of both
 * contact ids. Handlers may free colliders, so code that runs them goes back to the slot
 * afterwards. FlushExits serves a collider that is being destroyed and cannot wait for the next
 * Dispatch.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/SurfaceEffector2D.h"

namespace platform {
namespace {

// Reads back the pointer BuildFixtures stored. Callers treat null as a fixture that belongs to no
// collider.
Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The smaller id goes in the high half, so the order of the arguments does not matter: (7, 3) and
// (3, 7) both give 3 << 32 | 7.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// Uses instance ids and not contact ids, which Attach replaces, so an ignored pair still holds
// after a collider was disabled and enabled. Sorted, so either order finds it.
std::pair<uint64_t, uint64_t> IdPair(const Collider2D& a, const Collider2D& b) {
    uint64_t x = a.GetInstanceID(), y = b.GetInstanceID();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

b2Vec2 BodyVelocity(const Collider2D& c, b2Body* body) {
    // A collider without a body counts as standing still.
    return body ? body->GetLinearVelocity() : b2Vec2(0, 0);
}

// Index of the object's first component that overrides a hook of that kind; 0 (its transform) when none does.
size_t FirstListener(const GameObject& g, uint8_t hooks) {
    const auto& components = g.components();
    for (size_t i = 1; i < components.size(); ++i)
        if (components[i]->contactHooks() & hooks)
            return i;
    return 0;
}

// Calls the matching hook on every component of the receiver's object, from the first listener on, that
// overrides hooks of that kind; stops if the object or the other collider is freed meanwhile.
template <class F>
void ForEachComponent(GameObject& g, size_t first, const Collider2D& other, uint8_t hooks, F&& call) {
    Ref<GameObject> keep(&g);
    Ref<Collider2D> otherRef(&other);
    // The size is read again on each pass because a handler may add or remove components.
    for (size_t i = first; i < g.components().size(); ++i) {
        if (!(g.components()[i]->contactHooks() & hooks))
            continue;
        call(*g.components()[i]);
        if (!keep || !otherRef)
            return;
    }
}

} // namespace

bool ContactFilter2D::PassesNormal(Vec2 normal) const {
    if (!useNormalAngle)
        return true;
    float angle = std::atan2(normal.y, normal.x) * RAD_TO_DEG;
    // Brings atan2's -180..180 into 0..360. With a range of -30 to 30, a normal at -20 degrees
    // becomes 340 here, and the loop below accepts it as 340 - 360 = -20.
    if (angle < 0)
        angle += 360;
    // Swapped bounds are put in order and do not wrap: 350 and 10 mean 10 to 350, not the narrow
    // wedge across 0. For that wedge give 350 to 370.
    float lo = minNormalAngle, hi = maxNormalAngle;
    if (lo > hi)
        std::swap(lo, hi);
    // Ranges may be given past 360 or below 0; test the angle in every turn that can meet them.
    for (float a : {angle - 360, angle, angle + 360})
        if (a >= lo && a <= hi)
            return true;
    return false;
}

bool ContactFilter2D::HitsTriggers() const {
    // The filter's own choice wins when it is set; otherwise the world's setting decides, and
    // without a world triggers count.
    if (useTriggers)
        return *useTriggers;
    PhysicsWorld* w = PhysicsWorld::Installed();
    return w ? w->queriesHitTriggers() : true;
}

// --- filtering
// -------------------------------------------------------------------------------------------------

bool ContactTracker::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b)
        return true;
    // Uses the layers cached at Attach. Both tests run for each candidate pair, so the cheap
    // matrix comes first and the ignore set is searched just when it has entries.
    if (!LayersCollide(a->m_layer, b->m_layer))
        return false;
    return m_ignored.empty() || !IsIgnored(*a, *b);
}

void ContactTracker::SetLayersCollide(int a, int b, bool on) {
    // A layer is a bit in a 32-bit row, so numbers wrap: 33 becomes 1. Both rows are written to
    // keep the matrix symmetric; for layers 2 and 5 that is bit 5 of row 2 and bit 2 of row 5.
    a &= 31;
    b &= 31;
    if (on) {
        m_matrix[size_t(a)] |= 1u << b;
        m_matrix[size_t(b)] |= 1u << a;
    } else {
        m_matrix[size_t(a)] &= ~(1u << b);
        m_matrix[size_t(b)] &= ~(1u << a);
    }
}

// Changes the set alone; a contact that Box2D has already made is not ended here.
void ContactTracker::SetIgnored(const Collider2D& a, const Collider2D& b, bool ignore) {
    if (ignore) {
        m_ignored.insert(IdPair(a, b));
    } else {
        m_ignored.erase(IdPair(a, b));
    }
}

bool ContactTracker::IsIgnored(const Collider2D& a, const Collider2D& b) const {
    return m_ignored.count(IdPair(a, b)) != 0;
}

void ContactTracker::ForgetIgnored(const Collider2D& c) {
    uint64_t id = c.GetInstanceID();
    std::erase_if(m_ignored, [id](const auto& p) { return p.first == id || p.second == id; });
}

// --- Box2D events
// ----------------------------------------------------------------------------------------------

bool ContactTracker::ShouldPass(b2Contact* contact, Collider2D& a, Collider2D& b) const {
    // If both colliders have a platform effector, the one on A decides.
    bool platformIsA = a.m_platform != nullptr;
    Collider2D& platform = platformIsA ? a : b;
    Collider2D& other = platformIsA ? b : a;
    PlatformEffector2D* effector = platform.m_platform;
    if (!effector || !effector->Affects(other.m_layer))
        return false;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    Vec2 normal = FromB2(wm.normal); // from fixture A to fixture B
    // The effector gets the normal from the platform towards the other collider. If the platform
    // is B and A rests on top, Box2D gives (0, -1), which becomes (0, 1).
    if (!platformIsA)
        normal = -normal;
    Vec2 relative = FromB2(BodyVelocity(other, other.Body()) - BodyVelocity(platform, platform.Body()));
    return effector->Passes(normal, relative);
}

// Finds the pair's record or makes one; an existing record keeps its trigger flag and its A and B
// sides. The returned reference holds until the next new record, since m_records may move when it
// grows.
ContactTracker::Record& ContactTracker::Obtain(Collider2D& a, Collider2D& b, bool trigger) {
    uint64_t key = PairKey(a.m_contactId, b.m_contactId);
    auto it = m_byKey.find(key);
    if (it != m_byKey.end())
        return m_records[it->second];
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = uint32_t(m_records.size());
        m_records.emplace_back();
    }
    Record& r = m_records[slot];
    // A reused slot still has the reset values from Release, alive = false among them, so it
    // starts over from the defaults.
    r = Record{};
    r.a = &a;
    r.b = &b;
    r.idA = a.m_contactId;
    r.idB = b.m_contactId;
    r.key = key;
    r.trigger = trigger;
    m_byKey.emplace(key, slot);
    // The slot is listed in three more places: the dispatch order and both colliders. Release and
    // the end of Dispatch undo this.
    m_order.push_back(slot);
    a.m_records.push_back(slot);
    b.m_records.push_back(slot);
    return r;
}

void ContactTracker::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b)
        return;
    bool trigger = fa->IsSensor() || fb->IsSensor();
    // Decided once, as the contact begins. A passing contact gets no record, so it raises no
    // callbacks and does not count as touching.
    if (!trigger && (a->m_platform || b->m_platform) && ShouldPass(contact, *a, *b)) {
        m_passing.insert(contact);
        return;
    }
    Record& r = Obtain(*a, *b, trigger);
    // Taken at the pair's first contact, because the solver will have changed the velocities by
    // the time Dispatch runs. Uses r.a and r.b, as an existing record may have its sides the other
    // way round from this contact.
    if (r.contacts.empty() && r.touching == 0) {
        Collider2D* ra = r.a.Get();
        Collider2D* rb = r.b.Get();
        if (ra && rb)
            r.beginRelative = BodyVelocity(*rb, rb->Body()) - BodyVelocity(*ra, ra->Body());
    }
    ++r.touching;
    r.contacts.push_back(contact);
}

void ContactTracker::EndContact(b2Contact* contact) {
    // Passing contacts have no record to update. The pointer must be erased because Box2D may give
    // the same address to a later contact.
    if (!m_passing.empty() && m_passing.erase(contact))
        return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b)
        return;
    auto it = m_byKey.find(PairKey(a->m_contactId, b->m_contactId));
    if (it == m_byKey.end())
        return;
    Record& r = m_records[it->second];
    auto c = std::find(r.contacts.begin(), r.contacts.end(), contact);
    if (c == r.contacts.end())
        return;
    // Box2D may free the contact after this call, so the pointer cannot stay. The record itself
    // lives on even at 0, and the next Dispatch works out whether that is an exit.
    r.contacts.erase(c);
    if (r.touching > 0)
        --r.touching;
}

void ContactTracker::PreSolve(b2Contact* contact, const b2Manifold*) {
    // A pass-through stays disabled for the whole life of its contact (Box2D re-enables contacts each step).
    if (!m_passing.empty() && m_passing.count(contact)) {
        contact->SetEnabled(false);
        return;
    }
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b)
        return;
    // With a surface effector on both sides, just A's speed is used.
    if (a->m_surface) {
        contact->SetTangentSpeed(a->m_surface->ContactSpeed());
    } else if (b->m_surface) {
        contact->SetTangentSpeed(b->m_surface->ContactSpeed());
    }
}

// --- pairs Box2D does not make
// -----------------------------------------------------------------------------------

void ContactTracker::Synthesize(b2World& world, const std::vector<Rigidbody2D*>& bodies, uint64_t tick) {
    // Box2D makes contacts only where at least one body is dynamic. This query finds the trigger
    // overlaps of a kinematic body with static and kinematic ones; returning true keeps the search
    // going.
    struct Query final : b2QueryCallback {
        ContactTracker* self;
        b2Fixture* fixture;
        int child;
        Collider2D* collider;
        uint64_t tick;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* ob = other->GetBody();
            // Pairs with a dynamic body are left to Box2D's own events, which would otherwise be
            // counted twice.
            if (ob == fixture->GetBody() || ob->GetType() == b2_dynamicBody)
                return true;
            if (!fixture->IsSensor() && !other->IsSensor())
                return true; // solid pairs never collide here
            Collider2D* oc = ColliderOf(other);
            if (!oc || oc == collider || !self->ShouldCollide(fixture, other))
                return true;
            const b2Transform& xa = fixture->GetBody()->GetTransform();
            const b2Transform& xb = ob->GetTransform();
            for (int j = 0; j < other->GetShape()->GetChildCount(); ++j) {
                // The broad-phase query compares enlarged boxes, so the real shapes have to be
                // tested before the pair counts.
                if (!b2TestOverlap(fixture->GetShape(), child, other->GetShape(), j, xa, xb))
                    continue;
                Record& r = self->Obtain(*collider, *oc, true);
                // There is no end event for these pairs. The stamp holds for one tick, so a pair
                // that is not stamped again stops touching by itself. Two kinematic bodies that
                // find each other share one record through the key.
                r.synthTick = tick;
                break;
            }
            return true;
        }
    };
    for (Rigidbody2D* rb : bodies) {
        if (!rb->m_fullKinematicContacts || !rb->m_body || !rb->m_body->IsEnabled() ||
            rb->m_body->GetType() != b2_kinematicBody)
            continue;
        for (Collider2D* c : rb->m_colliders) {
            for (b2Fixture* f : c->m_fixtures) {
                for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    Query q;
                    q.self = this;
                    q.fixture = f;
                    q.child = i;
                    q.collider = c;
                    q.tick = tick;
                    world.QueryAABB(&q, f->GetAABB(i));
                }
            }
        }
    }
}

// --- dispatch
// ------------------------------------------------------------------------------------------------------

bool ContactTracker::StillTouching(const Record& r) const {
    const Collider2D* a = r.a.Get();
    const Collider2D* b = r.b.Get();
    // The ids tell a collider that left physics and came back from the one this record was made
    // for.
    return a && b && a->m_present && b->m_present && a->m_contactId == r.idA && b->m_contactId == r.idB;
}

bool ContactTracker::Receives(const Record& r, bool sideA, const Collider2D* c) const {
    uint32_t id = sideA ? r.idA : r.idB;
    // The caller passes the pointer, which may be null after a handler freed the collider;
    // presence, id and activity are checked anew for the same reason.
    return c && c->m_present && c->m_contactId == id && c->gameObject().activeInHierarchy();
}

// An exit goes to a side that was marked as entered. Presence is not required, so a collider that
// was just disabled still hears of it while its object is active. During a flush, objects waiting
// to be destroyed are left out.
bool ContactTracker::ReceivesExit(const Record& r, bool sideA, bool flushing) const {
    const Collider2D* c = sideA ? r.a.Get() : r.b.Get();
    if (!c || !(sideA ? r.enteredA : r.enteredB))
        return false;
    const GameObject& g = c->gameObject();
    return g.activeInHierarchy() && !(flushing && g.IsPendingDestroy());
}

void Collision2D::Fill() const {
    if (!m_pointsReady) {
        // The points are constructed on first use, so a collision nobody inspects does not pay for
        // them.
        new (&m_points.contacts) Points();
        m_pointsReady = true;
    }
    const ContactTracker* tracker = m_source;
    if (!tracker)
        return;
    // Cleared so that later calls keep the points already read instead of asking the tracker
    // again.
    m_source = nullptr;
    Points& points = m_points.contacts;
    const int n = tracker->FillContacts(tracker->At(m_slot), m_sideA, points.data(), kMaxContacts);
    // A handler that ran earlier may have ended contacts, leaving fewer points than contactCount
    // announced; the rest are blanked.
    for (int i = n; i < contactCount; ++i)
        points[size_t(i)] = ContactPoint2D{};
    // FillContacts gives the current velocity, but an enter reports the one from before the
    // solver's response.
    if (m_enter)
        for (int i = 0; i < n; ++i)
            points[size_t(i)].relativeVelocity = relativeVelocity;
}

int ContactTracker::FillContacts(const Record& r, bool sideA, ContactPoint2D* out, int capacity) const {
    Collider2D* self = sideA ? r.a.Get() : r.b.Get();
    Collider2D* other = sideA ? r.b.Get() : r.a.Get();
    if (!self || !other)
        return 0;
    Ref<Rigidbody2D> selfBody(self->m_rigidbody), otherBody(other->m_rigidbody);
    Vec2 relative = FromB2(BodyVelocity(*other, other->Body()) - BodyVelocity(*self, self->Body()));
    int n = 0;
    for (b2Contact* k : r.contacts) {
        if (!k->IsTouching())
            continue;
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to B; the receiver's points from the other into itself.
        Vec2 normal = FromB2(wm.normal);
        // Tested for each contact, because contacts of one record may have their fixtures in
        // either order and sideA does not tell.
        if (ColliderOf(k->GetFixtureA()) == self)
            normal = -normal;
        for (int i = 0; i < k->GetManifold()->pointCount && n < capacity; ++i) {
            ContactPoint2D& p = out[n++];
            p.point = FromB2(wm.points[i]);
            p.normal = normal;
            p.separation = wm.separations[i];
            p.collider = self;
            p.otherCollider = other;
            p.rigidbody = selfBody;
            p.otherRigidbody = otherBody;
            p.relativeVelocity = relative;
        }
    }
    return n;
}

void ContactTracker::Deliver(Record& record, bool sideA, Phase kind) {
    Collider2D* a = record.a.Get();
    Collider2D* b = record.b.Get();
    Deliver(record, sideA, kind, a, b);
}

// Returns true when handlers may have run. The caller's a and b may be dangling then and have to
// be read from the record again.
bool ContactTracker::Deliver(Record& record, bool sideA, Phase kind, Collider2D* a, Collider2D* b) {
    Collider2D* self = sideA ? a : b;
    Collider2D* other = sideA ? b : a;
    if (!self || !other)
        return false;
    GameObject& g = self->gameObject();
    // Objects that ignore contacts of this kind cost nothing, contact points included.
    const uint8_t hooks = record.trigger ? TRIGGER_HOOKS : COLLISION_HOOKS;
    const size_t first = FirstListener(g, hooks);
    if (first == 0)
        return false;
    if (record.trigger) {
        ForEachComponent(g, first, *other, hooks, [&](Component& c) {
            if (kind == Phase::Enter) {
                c.OnTriggerEnter2D(*other);
            } else if (kind == Phase::Stay) {
                c.OnTriggerStay2D(*other);
            } else {
                c.OnTriggerExit2D(*other);
            }
        });
        return true;
    }
    Collision2D collision;
    collision.collider = self;
    collision.otherCollider = other;
    collision.rigidbody = self->m_rigidbody;
    collision.otherRigidbody = other->m_rigidbody;
    collision.gameObject = &other->gameObject();
    // The points are filled when a receiver asks for them; the count is cheap.
    int points = 0;
    for (b2Contact* k : record.contacts)
        if (k->IsTouching())
            points += k->GetManifold()->pointCount;
    collision.contactCount = std::min(points, Collision2D::kMaxContacts);
    collision.m_source = this;
    // An index and not a pointer, worked out from the record's place in the vector, so the record
    // passed in must be an element of m_records.
    collision.m_slot = uint32_t(&record - m_records.data());
    collision.m_sideA = sideA;
    collision.m_enter = kind == Phase::Enter;
    if (kind == Phase::Enter) {
        // beginRelative is B's velocity minus A's. With A falling at (0, -5) onto a resting B it
        // is (0, 5), so A is told (0, 5) and B (0, -5): the other's motion as seen by the
        // receiver.
        collision.relativeVelocity = FromB2(sideA ? record.beginRelative : -record.beginRelative);
    } else {
        collision.relativeVelocity =
            FromB2(BodyVelocity(*other, other->Body()) - BodyVelocity(*self, self->Body()));
    }
    ForEachComponent(g, first, *other, hooks, [&](Component& c) {
        if (kind == Phase::Enter) {
            c.OnCollisionEnter2D(collision);
        } else if (kind == Phase::Stay) {
            c.OnCollisionStay2D(collision);
        } else {
            c.OnCollisionExit2D(collision);
        }
    });
    return true;
}

// Removing the key lets the same pair start a new record. The slot stays taken, since m_order
// still lists it, until Dispatch releases it.
void ContactTracker::Kill(Record& r) {
    if (!r.alive)
        return;
    r.alive = false;
    r.phase = Phase::None;
    m_byKey.erase(r.key);
}

void ContactTracker::Release(uint32_t slot) {
    Record& r = m_records[slot];
    // A collider that was freed reads as null here and has no list left to clean.
    for (Collider2D* c : {r.a.Get(), r.b.Get()}) {
        if (!c)
            continue;
        auto it = std::find(c->m_records.begin(), c->m_records.end(), slot);
        if (it != c->m_records.end())
            c->m_records.erase(it);
    }
    r = Record{};
    // A default record is alive, so this has to be set after the reset.
    r.alive = false;
    m_free.push_back(slot);
}

void ContactTracker::Dispatch(uint64_t tick) {
    // Handlers may disable, destroy or move colliders; records are looked up again after every callback and
    // none are added meanwhile (pairs only begin inside a step).
    const size_t n = m_order.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = m_records[m_order[i]];
        if (!r.alive)
            continue;
        // All phases are fixed before the first callback, so what handlers do cannot change this
        // round's events. A pair with touching = 1 is Enter at first and Stay on the next round;
        // with touching = 0 it is then Exit. A pair that began and ended between two rounds is
        // Drop and raises nothing.
        bool now = r.touching > 0 || r.synthTick == tick;
        r.phase =
            now ? (r.wasTouching ? Phase::Stay : Phase::Enter) : (r.wasTouching ? Phase::Exit : Phase::Drop);
    }
    for (size_t i = 0; i < n; ++i) {
        uint32_t slot = m_order[i];
        if (!m_records[slot].alive || m_records[slot].phase != Phase::Exit)
            continue;
        if (ReceivesExit(m_records[slot], true, false))
            Deliver(m_records[slot], true, Phase::Exit);
        // The first handler may have destroyed a collider, and FlushExits then kills the record,
        // so it is checked before the second side is told.
        if (m_records[slot].alive && ReceivesExit(m_records[slot], false, false))
            Deliver(m_records[slot], false, Phase::Exit);
        Kill(m_records[slot]);
    }
    // Each record's colliders are looked up once, and again only after a callback ran (it may free them).
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = m_order[i];
        if (!m_records[slot].alive || m_records[slot].phase != Phase::Enter)
            continue;
        // Set before the handlers run, so that if one destroys a collider, FlushExits sees a
        // touching pair and can send the exit to a side that has entered.
        m_records[slot].wasTouching = true;
        Collider2D* a = m_records[slot].a.Get();
        Collider2D* b = m_records[slot].b.Get();
        if (Receives(m_records[slot], true, a)) {
            // Marked even if no component listens, so one that is added later can still get stay
            // and exit.
            m_records[slot].enteredA = true;
            if (Deliver(m_records[slot], true, Phase::Enter, a, b)) {
                a = m_records[slot].a.Get();
                b = m_records[slot].b.Get();
            }
        }
        if (m_records[slot].alive && Receives(m_records[slot], false, b)) {
            m_records[slot].enteredB = true;
            Deliver(m_records[slot], false, Phase::Enter, a, b);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = m_order[i];
        if (!m_records[slot].alive || m_records[slot].phase != Phase::Stay)
            continue;
        Collider2D* a = m_records[slot].a.Get();
        Collider2D* b = m_records[slot].b.Get();
        // A side that was inactive at the enter was not marked and gets no stay either.
        if (m_records[slot].enteredA && Receives(m_records[slot], true, a) &&
            Deliver(m_records[slot], true, Phase::Stay, a, b)) {
            a = m_records[slot].a.Get();
            b = m_records[slot].b.Get();
        }
        if (m_records[slot].alive && m_records[slot].enteredB && Receives(m_records[slot], false, b))
            Deliver(m_records[slot], false, Phase::Stay, a, b);
    }
    // Closes the gaps in place and keeps the order in which pairs began: slots 4, 7, 9 with 7 dead
    // become 4, 9, and 7 goes to the free list.
    size_t kept = 0;
    for (size_t i = 0; i < m_order.size(); ++i) {
        uint32_t slot = m_order[i];
        Record& r = m_records[slot];
        if (r.alive && r.phase == Phase::Drop)
            Kill(r);
        if (r.alive) {
            r.phase = Phase::None;
            m_order[kept++] = slot;
        } else {
            Release(slot);
        }
    }
    m_order.resize(kept);
}

void ContactTracker::FlushExits(Collider2D& collider) {
    // A copy, so the loop does not depend on the collider's own list while handlers run.
    std::vector<uint32_t> slots = collider.m_records;
    for (uint32_t slot : slots) {
        if (!m_records[slot].alive)
            continue;
        bool sideA = m_records[slot].a.Get() == &collider;
        // Just the other side is told. Detach has already ended the contacts, but wasTouching
        // still holds the state of the last Dispatch. After Kill, that pair gets no second exit
        // from Dispatch.
        if (m_records[slot].wasTouching && ReceivesExit(m_records[slot], !sideA, true))
            Deliver(m_records[slot], !sideA, Phase::Exit);
        Kill(m_records[slot]);
    }
}

const ContactTracker::Record* ContactTracker::Find(const Collider2D& a, const Collider2D& b) const {
    auto it = m_byKey.find(PairKey(a.m_contactId, b.m_contactId));
    if (it == m_byKey.end())
        return nullptr;
    const Record& r = m_records[it->second];
    // Either order counts, because the first contact decided which collider became A.
    bool match = (r.a.Get() == &a && r.b.Get() == &b) || (r.a.Get() == &b && r.b.Get() == &a);
    return match && r.alive ? &r : nullptr;
}

void ContactTracker::Clear() {
    m_records.clear();
    m_free.clear();
    m_order.clear();
    m_byKey.clear();
    m_passing.clear();
    // All bits set: each layer collides with each other layer again.
    m_matrix.fill(~0u);
    m_ignored.clear();
}

} // namespace platform
