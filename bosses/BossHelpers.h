#pragma once
// What the bosses share of their skills: moving to a point without overshooting it, the ballistic throw,
// picking points in an area away from obstacles, and the summon of monsters through portals.
#include <functional>
#include <optional>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Object.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class BoxCollider2D;
class GameObject;
class Rigidbody2D;
class Transform;
} // namespace platform
class STObjectMonster;

namespace BossMotion {

// One step of a move towards `destination` at `speed` (metres per second) over `dt` seconds. The move
// arrives when it is within `tolerance` or when this step would reach or pass the point; an arriving step
// stands exactly on it, so a long frame never carries a boss through the arena.
struct Step {
    platform::Vec2 velocity; // to set on the body for this step; zero on arrival
    bool arrived = false;
};
Step Towards(platform::Vec2 position, platform::Vec2 destination, float speed, float dt, float tolerance);

// Applies Towards to a boss: sets the body's velocity, or on arrival puts the body (or the transform
// without one) on the destination and stops it. True on arrival.
bool MoveBody(platform::Rigidbody2D* body, platform::Transform& transform, platform::Vec2 destination,
              float speed, float dt, float tolerance);

// The unit vector from `from` to `to`; zero when they are closer than 0.00001.
platform::Vec2 Direction(platform::Vec2 from, platform::Vec2 to);

// The point `shortBy` metres before the first obstacle of `mask` met by a ray from `origin` along x in
// `direction` (1 or -1) within `range`, at height `y`; without one, `fallback` metres along that way.
platform::Vec2 WallPoint(platform::Vec2 origin, int direction, platform::LayerMask mask, float range,
                         float shortBy, float fallback, float y);

} // namespace BossMotion

namespace BossThrow {

// Least height of an arc's top over the higher of its two ends, in metres.
constexpr float MIN_APEX_CLEARANCE = 0.25f;

// The launch velocity of a body thrown from `start` to `end` with its arc's top `apexAboveEnd` over the
// end. The top is kept above both ends, so every pair of points has an arc; none when gravity does not pull
// down or the formula gives no finite velocity.
std::optional<platform::Vec2> Velocity(platform::Vec2 start, platform::Vec2 end, float apexAboveEnd,
                                       float gravityScale);

// A copy of `bullet` under `parent` at `start`, armed with `damage`, thrown onto `end` by an impulse of
// velocity x mass and left to physics (gravity scale 1). Null when there is no template or no arc.
platform::GameObject* Launch(const platform::AssetRef& bullet, platform::GameObject* parent,
                             platform::Vec3 start, platform::Vec2 end, float apexAboveEnd, int damage);

} // namespace BossThrow

namespace BossArea {

// A uniform point of the box collider's size, taken in its object's local space (its offset left out) and
// turned into a world point.
platform::Vec2 RandomPoint(const platform::BoxCollider2D& box);

// True when a collider of `mask` overlaps the axis-aligned box of `size` centred on `point`.
bool IsObstacle(platform::Vec2 point, platform::Vec2 size, platform::LayerMask mask);

// A random point of the box clear of obstacles, drawn at most `maxDraws` times; when every draw is blocked
// the last one is used and `found` is false.
struct Pick {
    platform::Vec2 point;
    bool found = false;
};
Pick FreePoint(const platform::BoxCollider2D& box, platform::Vec2 clearance, platform::LayerMask mask,
               int maxDraws);

// `count` points for a summon, chosen from `candidates`: each draw takes a random index, accepted when it
// was not taken in this summon and its point is clear; after one draw more than there are candidates the
// last index drawn is taken anyway. An empty candidate list gives no points.
std::vector<platform::Vec2> DistinctPoints(const std::vector<platform::Vec2>& candidates, int count,
                                           platform::Vec2 clearance, platform::LayerMask mask);

// `count` points at a uniform x in the box's world bounds, at height `y`.
std::vector<platform::Vec2> PointsAlongX(const platform::BoxCollider2D& box, int count, float y);

} // namespace BossArea

// Monsters summoned through portals, and the portals, kept by handle: a monster killed or a portal gone
// simply drops out of the lists.
class PortalSummon {
public:
    static constexpr float PORTAL_SECONDS = 1;         // the portal opens
    static constexpr float MONSTER_SECONDS = 1;        // the monster grows out of it
    static constexpr float PORTALS_CLOSE_AFTER = 2.2f; // seconds after the summon

    // Called on each monster before it shows (the scarecrow minions learn their boss here).
    std::function<void(STObjectMonster&)> onSpawn;

    // Summons one `monster` at each point under `parent`, its portal `portalOffset` above it. The monster
    // waits paused and hidden while its portal opens, then grows to its own scale and starts.
    void Summon(const std::vector<platform::Vec2>& points, const platform::AssetRef& monster,
                const platform::AssetRef& portal, platform::GameObject* parent, float portalOffset = 0);
    // Forgets the monsters of earlier summons (they live on, untracked).
    void ForgetMonsters() { m_monsters.clear(); }
    // Drops a monster that died.
    void MonsterDead(const platform::GameObject* monster);
    // Destroys every tracked monster and portal (the boss's death).
    void DestroyAll();
    void DestroyPortals();

    // Live entries only.
    std::vector<platform::GameObject*> Monsters();
    std::vector<platform::GameObject*> Portals();

private:
    std::vector<platform::Ref<platform::GameObject>> m_monsters;
    std::vector<platform::Ref<platform::GameObject>> m_portals;
    void Prune();
};
