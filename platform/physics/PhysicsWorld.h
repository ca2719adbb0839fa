#pragma once
// The engine system that owns the Box2D world. One tick: transform->body sync (teleports, shape rebuilds,
// layer changes) -> move targets, carrying and freezes turned into one-step velocities -> effector forces ->
// b2World::Step -> body->transform write-back -> wrapper-made trigger overlaps -> exits, enters, stays.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <box2d/box2d.h>

#include "platform/app/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class Rigidbody2D;
class Collider2D;
class Effector2D;
class HingeJoint2D;
class Transform;

constexpr float RAD_TO_DEG = 57.29577951308232f;
constexpr float DEG_TO_RAD = 0.017453292519943295f;
// Box2D solver iterations per step.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

class PhysicsWorld final : public EngineSystem, public b2DestructionListener {
public:
    // The installed system; installs it with the engine on first use.
    static PhysicsWorld& Get();
    // Null until something installed it.
    static PhysicsWorld* Installed();
    // Adds the system to the engine (again after the engine dropped it); idempotent.
    static void Install();

    b2World& world() { return *m_world; }
    // A static body at the origin for joints anchored to the world.
    b2Body& Ground() { return *m_ground; }
    ContactTracker& contacts() { return m_tracker; }
    uint64_t tick() const { return m_tick; }
    bool stepping() const { return m_stepping; }

    // One full tick of `dt` seconds of game time; nothing happens for dt <= 0.
    void Simulate(float dt);

    bool FixedStep(float dt) override;
    bool FrameStep(float dt) override;
    void Reset() override;

    // Settings.
    Vec2 gravity() const { return m_gravity; }
    void SetGravity(Vec2 g);
    bool queriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool on) { m_queriesHitTriggers = on; }
    SimulationMode2D simulationMode() const { return m_mode; }
    void SetSimulationMode(SimulationMode2D mode) { m_mode = mode; }
    bool allowSleeping() const { return m_allowSleeping; }
    void SetAllowSleeping(bool on);

    // Registration by the components (creation order is kept: it orders sync and write-back).
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Effector2D& effector);
    void Remove(Effector2D& effector);
    void Add(HingeJoint2D& joint);
    void Remove(HingeJoint2D& joint);
    const std::vector<Rigidbody2D*>& bodies() const { return m_bodies; }
    const std::vector<Collider2D*>& colliders() const { return m_colliders; }

    uint32_t NewContactId() { return ++m_nextContactId; }
    // Any body created or removed: carriers are looked up again.
    void BumpTopology() { ++m_topology; }
    // Deterministic source for effector force variation.
    std::mt19937& random() { return m_random; }

    // Joints removed by Box2D with one of their bodies.
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    ~PhysicsWorld() override;

private:
    PhysicsWorld();
    void CreateWorld();
    void DropWorld();
    void SyncTransforms();
    void SyncBody(Rigidbody2D& rb, bool topologyChanged);
    void SyncCollider(Collider2D& c);
    void ResolveCarrier(Rigidbody2D& rb);
    void RebuildCarriedList();
    void PrepareStep(float dt);
    void ApplyEffectors(float dt);
    void FinishStep();
    void WriteBack();
    void WriteBody(Rigidbody2D& rb);

    std::unique_ptr<b2World> m_world;
    b2Body* m_ground = nullptr;
    ContactTracker m_tracker;
    std::vector<Rigidbody2D*> m_bodies;
    std::vector<Collider2D*> m_colliders;
    std::vector<Effector2D*> m_effectors;
    std::vector<HingeJoint2D*> m_joints;
    std::vector<Rigidbody2D*> m_carried; // bodies with a carrier, carriers first
    bool m_carriedDirty = false;
    uint64_t m_topology = 1, m_seenTopology = 0;
    uint64_t m_tick = 0;
    uint32_t m_nextContactId = 0;
    bool m_stepping = false;
    Vec2 m_gravity{0, -9.81f};
    bool m_queriesHitTriggers = true;
    bool m_allowSleeping = false;
    SimulationMode2D m_mode = SimulationMode2D::FixedStep;
    std::mt19937 m_random{20240601u};
};

// Transform helpers shared by the components.
// Counter-clockwise angle in degrees that a rotation gives the x axis in the xy plane.
float PlanarAngle(const Quat& q);
// Hash of the ids and versions of an object's ancestors (not the object itself).
uint64_t AncestorsHash(const GameObject& g);
// Hash of the ids and versions from `g` up to, not including, `stop` (or the root).
uint64_t ChainHash(const GameObject& g, const GameObject* stop);
// Body frame (world origin and angle in radians) of an object's transform.
void PlanarPose(const Transform& t, b2Vec2& position, float& angle);
bool Finite(Vec2 v);
// Makes the world look for this body's new pairs at the start of the next step rather than at its end (after
// a type change or a refilter Box2D would otherwise begin those contacts a step late).
void TouchBody(b2Body& body);

} // namespace platform
