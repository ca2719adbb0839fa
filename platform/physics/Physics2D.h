#pragma once
// The 2D physics settings and queries. Queries use their own layer mask (the collision matrix does not
// apply), skip disabled and non-simulated colliders, and never report a collider that contains the start of a
// cast. Casts come sorted by distance; overlaps by collider creation order.
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace platform {

class Collider2D;

class Physics2D {
public:
    static constexpr uint32_t ALL_LAYERS = ~0u;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    // What an unlimited cast distance becomes (metres): longer than any level.
    static constexpr float WORLD_SPAN = 10000;

    // Adds the physics system to the engine; calling it again does nothing.
    static void Install();
    // One full tick of `dt` seconds outside the frame loop (tools, benchmarks).
    static void Simulate(float dt);

    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static SimulationMode2D simulationMode();
    static void SetSimulationMode(SimulationMode2D mode);
    static bool allowSleeping();
    static void SetAllowSleeping(bool on);

    // The layer collision matrix (symmetric; every pair collides by default).
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) {
        SetLayerCollision(layerA, layerB, !ignore);
    }
    static bool GetLayerCollision(int layerA, int layerB);
    static uint32_t GetLayerCollisionMask(int layer);
    // Pair filter between two colliders; an existing contact between them ends with an exit.
    static void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);
    static bool IsTouching(const Collider2D& a, const Collider2D& b);

    // Rays.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                                uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter,
                                float distance = INFINITE_DISTANCE);
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = INFINITE_DISTANCE,
                                                uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static int RaycastAll(Vec2 origin, Vec2 direction, const ContactFilter2D& filter, float distance,
                          std::vector<RaycastHit2D>& out);
    static RaycastHit2D Linecast(Vec2 start, Vec2 end, uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end,
                                                 uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);

    // Shape casts (angle in degrees); colliders the shape overlaps where it starts are skipped.
    static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                float distance = INFINITE_DISTANCE,
                                uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static int BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                          const ContactFilter2D& filter, std::vector<RaycastHit2D>& out);
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction,
                                   float distance = INFINITE_DISTANCE,
                                   uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static int CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                             const ContactFilter2D& filter, std::vector<RaycastHit2D>& out);

    // Overlaps. The single-result forms give the first collider in creation order; the span forms fill a
    // caller's buffer without allocating and return the count written.
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static int OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter,
                             std::span<Collider2D*> results);
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle,
                                  uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static int OverlapBox(Vec2 center, Vec2 size, float angle, const ContactFilter2D& filter,
                          std::span<Collider2D*> results);
    // The box between two opposite corners.
    static Collider2D* OverlapArea(Vec2 cornerA, Vec2 cornerB, uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static std::vector<Collider2D*> OverlapAreaAll(Vec2 cornerA, Vec2 cornerB,
                                                   uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static int OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::span<Collider2D*> results);
    // Colliders overlapping `collider` (exact test), never itself or colliders on its body.
    static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& out);

    // Walks every shape of the world in world space (for a debug overlay).
    using DebugDrawFn = std::function<void(const PhysicsDebugShape&)>;
    static void DebugDraw(const DebugDrawFn& draw);
};

// Registers every physics component type by its data name.
void RegisterPhysicsComponents();

} // namespace platform
