/*
 * Runs the Box2D world behind the physics components and keeps it in step with the scene. A tick
 * copies transforms changed by game code into bodies, turns move requests and carrier motion into
 * velocities, applies effectors, steps Box2D, corrects the result, writes poses back and lets the
 * contact tracker dispatch. Version numbers and hashes recorded on the components tell game writes
 * from the world's own, so unchanged objects cost little. Components register themselves in plain
 * pointer lists and must be removed before they die. The stages share per-body scratch fields, so
 * their order matters.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Effector2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Empty until Get() fills it. The pointer is shared because the engine's system list is handed it
// too.
std::shared_ptr<PhysicsWorld>& Instance() {
    static std::shared_ptr<PhysicsWorld> world;
    return world;
}

// The old hash feeds both sides of the xor, so the result depends on the order of the values as
// well as on the values.
uint64_t Mix(uint64_t h, uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Angle difference wrapped into (-pi, pi].
float WrapRadians(float a) {
    // remainder() rounds to the nearest whole turn, so 6.1 rad becomes about -0.18, the short way
    // round.
    return std::remainder(a, 2 * b2_pi);
}

// A rotation with its planar angle moved from `from` to `to` (radians); other axes are kept.
// A turn about z by `radians`, built directly: this runs for every turning body each step.
Quat TurnZ(float radians) {
    const float h = radians * 0.5f;
    return {0, 0, std::sin(h), std::cos(h)};
}

Quat SpinZ(const Quat& q, float to, float from) {
    // With no tilt the angle is set outright, so rounding errors do not pile up over many steps. A
    // tilted rotation gets just the difference, applied on the left so that it turns about the
    // outer z axis.
    if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f)
        return TurnZ(to);
    return TurnZ(to - from) * q;
}

bool SameMap(const float a[6], const float b[6]) {
    for (int i = 0; i < 6; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f)
            return false;
    return true;
}

// Shifts the tail down instead of swapping in the last element, so the rest keep their order. A
// pointer that is not in the list is ignored.
template <class T> void EraseOne(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end())
        v.erase(it);
}

} // namespace

// Turns the x axis by q and measures its direction in the xy plane, so tilt about x does not
// count. The result lies between -180 and 180 degrees.
float PlanarAngle(const Quat& q) {
    Vec3 x = q * Vec3{1, 0, 0};
    return std::atan2(x.y, x.x) * RAD_TO_DEG;
}

// Covers the parents but not g itself. Ids are mixed in beside versions, so moving to another
// parent changes the hash even if the versions happen to match.
uint64_t AncestorsHash(const GameObject& g) {
    uint64_t h = 0x51ed27;
    for (const GameObject* p = g.parent(); p; p = p->parent())
        h = Mix(Mix(h, p->GetInstanceID()), p->transform().Version());
    return h;
}

uint64_t ChainHash(const GameObject& g, const GameObject* stop) {
    uint64_t h = 0x2545f4;
    const GameObject* p = &g;
    for (; p && p != stop; p = p->parent())
        h = Mix(Mix(h, p->GetInstanceID()), p->transform().Version());
    // Running out of parents before reaching `stop` gets an extra mix, so a collider that has left
    // its body's hierarchy does not hash like one still in it.
    return p ? h : Mix(h, 0xdead);
}

void PlanarPose(const Transform& t, b2Vec2& position, float& angle) {
    Vec3 p = t.position();
    position.Set(p.x, p.y);
    angle = PlanarAngle(t.rotation()) * DEG_TO_RAD;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Setting a body to its own pose moves nothing, but makes Box2D refresh its broad-phase boxes and
// look for new contacts in the next step. Not allowed while the world is stepping.
void TouchBody(b2Body& body) {
    body.SetTransform(body.GetPosition(), body.GetAngle());
}

PhysicsWorld::PhysicsWorld() {
    CreateWorld();
}

// At exit the scene may already be gone: the components are not touched, Box2D frees its own objects.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    auto& w = Instance();
    if (!w) {
        w.reset(new PhysicsWorld());
        Engine::AddSystem(w);
    }
    return *w;
}

// Null until the first Get() or Install(); asking here never creates the world.
PhysicsWorld* PhysicsWorld::Installed() {
    return Instance().get();
}

void PhysicsWorld::Install() {
    Get();
    Engine::AddSystem(Instance());
}

void PhysicsWorld::CreateWorld() {
    // Gravity and the sleep setting come from the members, so they must hold their wanted values
    // before this call.
    m_world = std::make_unique<b2World>(b2Vec2(m_gravity.x, m_gravity.y));
    m_world->SetContactListener(&m_tracker);
    m_world->SetContactFilter(&m_tracker);
    m_world->SetDestructionListener(this);
    m_world->SetAllowSleeping(m_allowSleeping);
    m_world->SetContinuousPhysics(true);
    // A default definition gives a static body at the origin.
    b2BodyDef def;
    m_ground = m_world->CreateBody(&def);
}

void PhysicsWorld::DropWorld() {
    // Components still alive lose their Box2D objects with the world.
    for (Rigidbody2D* rb : m_bodies) {
        rb->m_body = nullptr;
        rb->m_colliders.clear();
    }
    for (Collider2D* c : m_colliders) {
        c->m_fixtures.clear();
        c->m_ownBody = nullptr;
        c->m_rigidbody = nullptr;
        c->m_present = false;
        c->m_records.clear();
    }
    // The b2World destructor does not call the destruction listener, so SayGoodbye() will not
    // clear these pointers.
    for (HingeJoint2D* j : m_joints)
        j->m_joint = nullptr;
    m_world.reset();
    m_ground = nullptr;
}

void PhysicsWorld::Reset() {
    // Must run before the lists are cleared, since it walks them to detach the components.
    DropWorld();
    m_bodies.clear();
    m_colliders.clear();
    m_effectors.clear();
    m_joints.clear();
    m_carried.clear();
    m_tracker.Clear();
    m_tick = 0;
    m_stepping = false;
    m_gravity = {0, -9.81f};
    m_queriesHitTriggers = true;
    m_allowSleeping = false;
    m_mode = SimulationMode2D::FixedStep;
    // A constant seed gives the same random sequence after every reset.
    m_random.seed(20240601u);
    // Differs from the value last seen, so the next sync resolves carriers again.
    ++m_topology;
    CreateWorld();
}

void PhysicsWorld::SetGravity(Vec2 g) {
    if (!Finite(g)) {
        Log::Warn("physics", "Rejected a non-finite gravity");
        return;
    }
    m_gravity = g;
    m_world->SetGravity({g.x, g.y});
}

void PhysicsWorld::SetAllowSleeping(bool on) {
    m_allowSleeping = on;
    // Turning sleep off also wakes the bodies that are asleep.
    m_world->SetAllowSleeping(on);
}

void PhysicsWorld::Add(Rigidbody2D& body) {
    if (std::find(m_bodies.begin(), m_bodies.end(), &body) == m_bodies.end())
        m_bodies.push_back(&body);
}
void PhysicsWorld::Remove(Rigidbody2D& body) {
    EraseOne(m_bodies, &body);
    // The carried list is rebuilt just during a sync, so a body left in it would dangle until
    // then.
    EraseOne(m_carried, &body);
}
void PhysicsWorld::Add(Collider2D& collider) {
    if (std::find(m_colliders.begin(), m_colliders.end(), &collider) == m_colliders.end())
        m_colliders.push_back(&collider);
}
void PhysicsWorld::Remove(Collider2D& collider) {
    EraseOne(m_colliders, &collider);
}
void PhysicsWorld::Add(Effector2D& effector) {
    if (std::find(m_effectors.begin(), m_effectors.end(), &effector) == m_effectors.end())
        m_effectors.push_back(&effector);
}
void PhysicsWorld::Remove(Effector2D& effector) {
    EraseOne(m_effectors, &effector);
}
void PhysicsWorld::Add(HingeJoint2D& joint) {
    if (std::find(m_joints.begin(), m_joints.end(), &joint) == m_joints.end())
        m_joints.push_back(&joint);
}
void PhysicsWorld::Remove(HingeJoint2D& joint) {
    EraseOne(m_joints, &joint);
}

// Box2D calls this when a joint dies along with one of its bodies, not when the joint is destroyed
// directly. Without it the hinge would keep a freed pointer.
void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer);
    if (!hinge)
        return;
    hinge->m_joint = nullptr;
    Remove(*hinge);
}

bool PhysicsWorld::FixedStep(float dt) {
    if (m_mode != SimulationMode2D::FixedStep)
        return false;
    // Simulate() can refuse a step, so the tick counter tells whether one ran: with dt = 0 it
    // stays put and the result is false.
    uint64_t before = m_tick;
    Simulate(dt);
    return m_tick != before;
}

bool PhysicsWorld::FrameStep(float dt) {
    // Written as !(dt > 0) so that NaN is turned away together with zero and negative times.
    if (m_mode != SimulationMode2D::PerFrame || !(dt > 0))
        return false;
    Simulate(dt);
    return true;
}

void PhysicsWorld::Simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    if (m_stepping) {
        Log::Warn("physics", "A physics step was requested inside a physics step; ignored");
        return;
    }
    // Stays set through Dispatch(), so a callback that asks for another step is refused instead of
    // re-entering the tracker.
    m_stepping = true;
    ++m_tick;
    // Poses must be current before velocities are derived from them. Effectors follow
    // PrepareStep(), whose velocity writes would otherwise wipe out earlier impulses. WriteBack()
    // precedes Dispatch(), so code run from there reads transforms after the step.
    SyncTransforms();
    PrepareStep(dt);
    ApplyEffectors(dt);
    m_world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    FinishStep();
    WriteBack();
    m_tracker.Synthesize(*m_world, m_bodies, m_tick);
    m_tracker.Dispatch(m_tick);
    m_stepping = false;
}

// --- (2) transform -> body ---------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    bool topologyChanged = m_topology != m_seenTopology;
    m_seenTopology = m_topology;
    // Bodies go before colliders because SyncCollider() relies on the dirty flag and pose set
    // here. Indexing keeps the loop valid if the list grows.
    for (size_t i = 0; i < m_bodies.size(); ++i)
        SyncBody(*m_bodies[i], topologyChanged);
    if (m_carriedDirty || topologyChanged)
        RebuildCarriedList();
    for (size_t i = 0; i < m_colliders.size(); ++i)
        SyncCollider(*m_colliders[i]);
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb, bool topologyChanged) {
    b2Body* body = rb.m_body;
    rb.m_poseDirty = false;
    if (!body)
        return;
    GameObject& g = rb.gameObject();
    uint64_t ancestors = g.parent() ? AncestorsHash(g) : 0;
    uint64_t self = g.transform().Version();
    bool ancestorsChanged = ancestors != rb.m_recAncestors;
    if (ancestorsChanged || topologyChanged)
        ResolveCarrier(rb);
    // WriteBody() records the version after its own writes, so a match means nothing else has
    // touched the transform since.
    if (!ancestorsChanged && self == rb.m_recSelfVersion)
        return;
    rb.m_poseDirty = true;
    rb.m_recAncestors = ancestors;
    rb.m_recSelfVersion = self;

    // Written by game code (directly, by a tween, by a parent's motion or re-parenting): teleport there.
    b2Vec2 p;
    float a;
    PlanarPose(g.transform(), p, a);
    const b2Vec2 bp = body->GetPosition();
    float ba = body->GetAngle();
    // A body's angle can run past a full turn while the transform reports -180 to 180. With the
    // body at 350 degrees and the transform at 20, the difference is 30 and the body goes to 380,
    // not back by 330.
    float da = WrapRadians(a - ba);
    if (std::fabs(p.x - bp.x) > 1e-6f || std::fabs(p.y - bp.y) > 1e-6f || std::fabs(da) > 1e-6f) {
        float angle = std::fabs(da) > 1e-6f ? ba + da : ba;
        body->SetTransform(p, angle);
        if (body->GetType() != b2_staticBody)
            body->SetAwake(true);
    }
    // Recorded as already written, so WriteBody() acts just on what the step changes.
    rb.m_writtenX = body->GetPosition().x;
    rb.m_writtenY = body->GetPosition().y;
    rb.m_writtenAngle = body->GetAngle();
}

// Picks the nearest ancestor that has a live Box2D body; a Rigidbody2D without one is passed over.
void PhysicsWorld::ResolveCarrier(Rigidbody2D& rb) {
    Rigidbody2D* carrier = nullptr;
    for (GameObject* p = rb.gameObject().parent(); p && !carrier; p = p->parent())
        if (auto* b = p->GetComponent<Rigidbody2D>(); b && b->m_body)
            carrier = b;
    if (rb.m_carrier.Get() != carrier) {
        rb.m_carrier = carrier;
        m_carriedDirty = true;
    }
}

void PhysicsWorld::RebuildCarriedList() {
    m_carriedDirty = false;
    m_carried.clear();
    for (Rigidbody2D* rb : m_bodies) {
        rb->m_depth = 0;
        if (!rb->m_carrier.Get())
            continue;
        int depth = 0;
        // Depth counts the carriers above: a platform has 0, a crate on it 1, a body parented to
        // the crate 2. The limit of 64 ends the walk even if the links form a loop.
        for (Rigidbody2D* c = rb->m_carrier.Get(); c && depth < 64; c = c->m_carrier.Get())
            ++depth;
        rb->m_depth = depth;
        m_carried.push_back(rb);
    }
    std::stable_sort(m_carried.begin(), m_carried.end(),
                     [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->m_depth < b->m_depth; });
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    if (!c.m_present)
        return;
    GameObject& g = c.gameObject();
    if (g.layer() != c.m_layer) {
        c.m_layer = g.layer();
        // Refilter() rechecks existing contacts against the new layer; touching the body
        // afterwards lets newly permitted pairs be found.
        for (b2Fixture* f : c.m_fixtures)
            f->Refilter();
        if (b2Body* body = c.Body(); body && !c.m_fixtures.empty())
            TouchBody(*body);
    }
    float map[6];
    // A collider with no Rigidbody2D has its own body, which follows the transform here because
    // SyncBody() does not see it.
    if (c.m_ownBody) {
        uint64_t ancestors = g.parent() ? AncestorsHash(g) : 0;
        uint64_t self = g.transform().Version();
        if (ancestors == c.m_recAncestors && self == c.m_recSelfVersion)
            return;
        c.m_recAncestors = ancestors;
        c.m_recSelfVersion = self;
        // Re-parented under a body: join it.
        if (Rigidbody2D* rb = c.FindBody()) {
            c.AttachTo(rb);
            return;
        }
        b2Vec2 p;
        float a;
        PlanarPose(g.transform(), p, a);
        c.m_ownBody->SetTransform(p, a);
        // Fixtures are rebuilt when an entry of the map differs by more than 1e-5, so a move that
        // keeps the map keeps the fixtures and their contacts.
        c.ComputeToBody(map);
        if (!SameMap(map, c.m_toBody))
            c.Rebuild();
        return;
    }
    Rigidbody2D* rb = c.m_rigidbody;
    if (!rb)
        return;
    bool check = rb->m_poseDirty;
    // A collider on a child object can shift against its body without the body moving, so the
    // objects between them are hashed too.
    if (&g != &rb->gameObject()) {
        uint64_t h = ChainHash(g, &rb->gameObject());
        if (h != c.m_recChain) {
            c.m_recChain = h;
            check = true;
            Rigidbody2D* nearest = c.FindBody();
            if (nearest != rb) {
                c.AttachTo(nearest);
                return;
            }
        }
    }
    if (!check)
        return;
    c.ComputeToBody(map);
    if (!SameMap(map, c.m_toBody))
        c.Rebuild();
}

// --- (3) move targets, carrying, freezes
// ----------------------------------------------------------------------

void PhysicsWorld::PrepareStep(float dt) {
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (!b)
            continue;
        if (b->GetType() == b2_staticBody) {
            rb->m_hasMoveTarget = rb->m_hasMoveRotation = false;
            continue;
        }
        if (rb->m_hasMoveTarget) {
            b2Vec2 p = b->GetPosition();
            // The velocity that covers the distance in one step: 0.5 m at dt = 0.02 gives 25 m/s.
            b->SetLinearVelocity({(rb->m_moveX - p.x) / dt, (rb->m_moveY - p.y) / dt});
        }
        if (rb->m_hasMoveRotation)
            b->SetAngularVelocity((rb->m_moveAngle * DEG_TO_RAD - b->GetAngle()) / dt);
    }
    // Riders move in their carrier's frame: its velocity at the rider is added for the step and taken off
    // after, so a body parented under a moving platform keeps its place on it.
    for (Rigidbody2D* rb : m_carried) {
        // Cleared before the checks, so a skipped rider leaves FinishStep() nothing to subtract.
        // Carriers come first in this list, so their velocity already includes their own carrier's
        // share.
        rb->m_carryVX = rb->m_carryVY = rb->m_carryW = 0;
        b2Body* b = rb->m_body;
        Rigidbody2D* carrier = rb->m_carrier.Get();
        if (!b || !carrier || !carrier->m_body || b->GetType() == b2_staticBody || !b->IsEnabled() ||
            !carrier->m_body->IsEnabled() || rb->m_hasMoveTarget)
            continue;
        // Includes the carrier's spin: at 1 rad/s, a rider 2 m to its right gains 2 m/s upward.
        b2Vec2 cv = carrier->m_body->GetLinearVelocityFromWorldPoint(b->GetWorldCenter());
        float cw =
            b->IsFixedRotation() || rb->m_hasMoveRotation ? 0.f : carrier->m_body->GetAngularVelocity();
        if (cv.x == 0 && cv.y == 0 && cw == 0)
            continue;
        rb->m_carryVX = cv.x;
        rb->m_carryVY = cv.y;
        rb->m_carryW = cw;
        b->SetLinearVelocity(b->GetLinearVelocity() + cv);
        b->SetAngularVelocity(b->GetAngularVelocity() + cw);
    }
    // Comes last so that a freeze also cancels velocity from a move target or carrier. The
    // position is kept for FinishStep(), since contacts and forces can still push the body during
    // the step.
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (!b || !(rb->m_freezeX || rb->m_freezeY) || b->GetType() == b2_staticBody)
            continue;
        b2Vec2 p = b->GetPosition();
        b2Vec2 v = b->GetLinearVelocity();
        rb->m_frozenX = p.x;
        rb->m_frozenY = p.y;
        if (rb->m_freezeX)
            v.x = 0;
        if (rb->m_freezeY)
            v.y = 0;
        b->SetLinearVelocity(v);
    }
}

// --- (4) effectors
// --------------------------------------------------------------------------------------------

void PhysicsWorld::ApplyEffectors(float dt) {
    for (size_t i = 0; i < m_effectors.size(); ++i)
        if (m_effectors[i]->isActiveAndEnabled())
            m_effectors[i]->ApplyForces(dt);
}

// --- after b2World::Step
// ----------------------------------------------------------------------------------------

void PhysicsWorld::FinishStep() {
    for (Rigidbody2D* rb : m_carried) {
        if (!rb->m_body || (rb->m_carryVX == 0 && rb->m_carryVY == 0 && rb->m_carryW == 0))
            continue;
        b2Body* b = rb->m_body;
        // Subtracts just the borrowed part, so changes made by the solver stay. A rider walking at
        // 1 m/s on a 3 m/s platform steps at 4 and returns to 1.
        b->SetLinearVelocity(b->GetLinearVelocity() - b2Vec2(rb->m_carryVX, rb->m_carryVY));
        b->SetAngularVelocity(b->GetAngularVelocity() - rb->m_carryW);
        rb->m_carryVX = rb->m_carryVY = rb->m_carryW = 0;
    }
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (!b)
            continue;
        if (!rb->m_hasMoveTarget && !rb->m_hasMoveRotation && !rb->m_freezeX && !rb->m_freezeY)
            continue;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        bool snap = false;
        bool kinematic = b->GetType() == b2_kinematicBody;
        // Land exactly on the request (Box2D's integration rounds, and caps a step's travel); a dynamic body
        // that something stopped stays where the solver left it.
        if (rb->m_hasMoveTarget) {
            b2Vec2 target(rb->m_moveX, rb->m_moveY);
            if (kinematic || (target - p).Length() < 1e-3f) {
                snap = snap || p != target;
                p = target;
            }
            // The velocity served this one move; left in place, the body would coast on. The
            // request is used up as well, so continued motion needs a new target for the next
            // step.
            b->SetLinearVelocity({0, 0});
            rb->m_hasMoveTarget = false;
        }
        if (rb->m_hasMoveRotation) {
            float target = rb->m_moveAngle * DEG_TO_RAD;
            if (kinematic || std::fabs(target - a) < 1e-3f) {
                snap = snap || a != target;
                a = target;
            }
            b->SetAngularVelocity(0);
            rb->m_hasMoveRotation = false;
        }
        // Checked after the move target, so a frozen axis wins over a requested position.
        if (rb->m_freezeX && p.x != rb->m_frozenX) {
            p.x = rb->m_frozenX;
            snap = true;
        }
        if (rb->m_freezeY && p.y != rb->m_frozenY) {
            p.y = rb->m_frozenY;
            snap = true;
        }
        if (snap)
            b->SetTransform(p, a);
    }
}

// --- (6) body -> transform
// ----------------------------------------------------------------------------------------

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : m_bodies)
        if (rb->m_depth == 0)
            WriteBody(*rb);
    // Riders after their carriers, so their local pose is taken under the carrier's new pose.
    for (Rigidbody2D* rb : m_carried)
        WriteBody(*rb);
    // Riders moved with their carrier already sit where its new pose puts them; static ones still follow by a
    // teleport at the next sync.
    for (Rigidbody2D* rb : m_carried)
        if (rb->m_body && rb->m_body->GetType() != b2_staticBody)
            rb->m_recAncestors = AncestorsHash(rb->gameObject());
}

void PhysicsWorld::WriteBody(Rigidbody2D& rb) {
    b2Body* b = rb.m_body;
    if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody)
        return;
    const b2Vec2& p = b->GetPosition();
    float a = b->GetAngle();
    // Exact comparison works because these values were copied from the body. A resting body thus
    // leaves its transform's version alone.
    if (p.x == rb.m_writtenX && p.y == rb.m_writtenY && a == rb.m_writtenAngle)
        return;
    Transform& t = rb.transform();
    bool rotated = a != rb.m_writtenAngle;
    // Without a parent, local and world pose are the same, so the parent conversion is skipped.
    // Either way z is kept, as Box2D knows nothing of it.
    if (!rb.gameObject().parent()) {
        t.SetLocalPosition({p.x, p.y, t.localPosition().z});
        if (rotated)
            t.SetLocalRotation(SpinZ(t.localRotation(), a, rb.m_writtenAngle));
    } else {
        t.SetPosition({p.x, p.y, t.position().z});
        if (rotated)
            t.SetRotation(SpinZ(t.rotation(), a, rb.m_writtenAngle));
    }
    rb.m_writtenX = p.x;
    rb.m_writtenY = p.y;
    rb.m_writtenAngle = a;
    // Must follow the last setter, or the next sync would take this write for a game write. A
    // later change by game code moves the version on and is picked up as a teleport.
    rb.m_recSelfVersion = t.Version();
}

} // namespace platform
