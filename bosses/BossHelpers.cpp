/*
 * Computes moves, throws and free points for the bosses and keeps track of the monsters they
 * summon. In movement Towards only calculates and MoveBody applies the result; in throws Launch
 * asks Velocity for an arc before it spawns a bullet. The point pickers test their draws through
 * IsObstacle and settle for a blocked point rather than return none. PortalSummon holds the only
 * lasting state, two lists of handles, and its later stages run in tween callbacks that look each
 * handle up again.
 */
#include "bosses/BossHelpers.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyBullet.h"
#include "enemies/STObjectMonster.h"
#include "hero/STObjectDealDamage.h"
#include "platform/math/Projectile.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

namespace {
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// Leaves triggers out, so only solid colliders of the mask count as walls or obstacles. The ray
// and the overlap test share it and so agree on what is solid.
ContactFilter2D Solids(LayerMask mask) {
    ContactFilter2D filter;
    filter.useTriggers = false;
    filter.useLayerMask = true;
    filter.layerMask = mask.value;
    return filter;
}
} // namespace

// ---- Movement

Vec2 BossMotion::Direction(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Written as a negated >= so that a NaN length, which fails every comparison, also ends here.
    if (!(length >= 0.00001f) || !std::isfinite(length))
        return Vec2();
    return d * (1 / length);
}

BossMotion::Step BossMotion::Towards(Vec2 position, Vec2 destination, float speed, float dt,
                                     float tolerance) {
    Step step;
    const Vec2 d = destination - position;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // A negative speed or time counts as no reach. At speed 10 and dt 0.02 the reach is 0.2: a
    // point 0.15 away is reached in this step, one 0.5 away gives a velocity of 10 towards it.
    const float reach = std::max(0.f, speed) * std::max(0.f, dt);
    // A distance that is not finite counts as arrived, so a caller does not chase it forever;
    // MoveBody then leaves the position alone if the destination itself is not finite.
    if (!std::isfinite(distance) || distance <= tolerance || reach >= distance) {
        step.arrived = true;
        return step;
    }
    step.velocity = Direction(position, destination) * speed;
    if (!Finite(step.velocity))
        step.velocity = Vec2();
    return step;
}

bool BossMotion::MoveBody(Rigidbody2D* body, Transform& transform, Vec2 destination, float speed, float dt,
                          float tolerance) {
    const Vec2 position = body ? body->position() : transform.position().xy();
    const Step step = Towards(position, destination, speed, dt, tolerance);
    if (!step.arrived) {
        if (body)
            body->SetVelocity(step.velocity);
        return false;
    }
    if (Finite(destination)) {
        if (body) {
            body->SetPosition(destination);
            body->SetVelocity(Vec2());
        }
        // The transform is set as well as the body, so code that reads it later in this step
        // already sees the arrival. The z is kept.
        const Vec3 p = transform.position();
        transform.SetPosition(Vec3(destination.x, destination.y, p.z));
    }
    return true;
}

Vec2 BossMotion::WallPoint(Vec2 origin, int direction, LayerMask mask, float range, float shortBy,
                           float fallback, float y) {
    // Zero counts as right. With a wall hit at x -10 going left and shortBy 2, the result is -10 +
    // 2 = -8. The height comes from y, so the ray may run above the returned point.
    const float dir = direction < 0 ? -1.f : 1.f;
    const RaycastHit2D hit = Physics2D::Raycast(origin, Vec2(dir, 0), Solids(mask), range);
    if (hit)
        return Vec2(hit.point.x - dir * shortBy, y);
    return Vec2(origin.x + dir * fallback, y);
}

// ---- Throws

std::optional<Vec2> BossThrow::Velocity(Vec2 start, Vec2 end, float apexAboveEnd, float gravityScale) {
    if (!Finite(start) || !Finite(end))
        return std::nullopt;
    // The top stays above both ends: a target higher than the thrower, or a designer height of 0, still
    // has an arc instead of no flight at all.
    float apex = std::isfinite(apexAboveEnd) ? apexAboveEnd : 0;
    // The apex is measured from the end point. From height 5 to height 2 with a designer value of
    // 1, the candidates are 1, 3.25 and 0.25; 3.25 puts the top at 5.25, a quarter metre over the
    // start.
    apex = std::max({apex, start.y - end.y + MIN_APEX_CLEARANCE, MIN_APEX_CLEARANCE});
    const float gravity = Physics2D::gravity().y * gravityScale;
    const std::optional<Vec2> v = Projectile::LaunchVelocity(start, end, apex, gravity);
    if (!v || !Finite(*v))
        return std::nullopt;
    return v;
}

GameObject* BossThrow::Launch(const AssetRef& bullet, GameObject* parent, Vec3 start, Vec2 end,
                              float apexAboveEnd, int damage) {
    // The gravity scale of 1 must match the one set on the body below, or the bullet leaves the
    // computed arc. Solving first also means that a throw without an arc spawns nothing.
    const std::optional<Vec2> v = Velocity(start.xy(), end, apexAboveEnd, 1);
    if (!v)
        return nullptr;
    GameObject* g = EnemySpawn::At(bullet, parent, start, Quat());
    if (!g)
        return nullptr;
    if (auto* dealer = g->GetComponentInChildren<STObjectDealDamage>(true))
        dealer->UpdateDamage(damage);
    if (Rigidbody2D* body = g->GetComponent<Rigidbody2D>()) {
        body->SetGravityScale(1);
        // An impulse changes velocity by impulse / mass, so multiplying by the mass gives the same
        // launch for light and heavy bullets.
        body->AddForce(*v * body->mass(), ForceMode2D::Impulse);
    }
    if (auto* flight = g->GetComponent<STEnemyBullet>())
        flight->Init(Vec2(), 0, false);
    return g;
}

// ---- Points in an area

Vec2 BossArea::RandomPoint(const BoxCollider2D& box) {
    const Vec2 size = box.size();
    // Drawn in local space so that the object's own rotation and scale shape the area when the
    // point is transformed.
    const Vec3 local(Random::RangeFloat(-size.x / 2, size.x / 2), Random::RangeFloat(-size.y / 2, size.y / 2),
                     0);
    return box.transform().TransformPoint(local).xy();
}

bool BossArea::IsObstacle(Vec2 point, Vec2 size, LayerMask mask) {
    // One slot is enough, since only whether something overlaps matters.
    Collider2D* found[1] = {};
    return Physics2D::OverlapBox(point, size, 0, Solids(mask), std::span<Collider2D*>(found, 1)) > 0;
}

BossArea::Pick BossArea::FreePoint(const BoxCollider2D& box, Vec2 clearance, LayerMask mask, int maxDraws) {
    Pick pick;
    // At least one draw is made even for a maxDraws of 0 or less, so the point is always a drawn
    // one.
    for (int i = 0; i < std::max(1, maxDraws); ++i) {
        pick.point = RandomPoint(box);
        if (!IsObstacle(pick.point, clearance, mask)) {
            pick.found = true;
            break;
        }
    }
    return pick;
}

std::vector<Vec2> BossArea::DistinctPoints(const std::vector<Vec2>& candidates, int count, Vec2 clearance,
                                           LayerMask mask) {
    std::vector<Vec2> points;
    if (candidates.empty() || count <= 0)
        return points;
    const int n = int(candidates.size());
    std::vector<bool> taken(candidates.size(), false);
    for (int m = 0; m < count; ++m) {
        int index = 0;
        // This makes n + 1 draws, and the index of the last stands even if it is taken or blocked.
        // The result therefore always has count points, and they can repeat: 5 points from 3
        // candidates hold at least two repeats.
        for (int draw = 0; draw <= n; ++draw) {
            index = Random::RangeInt(0, n);
            if (!taken[size_t(index)] && !IsObstacle(candidates[size_t(index)], clearance, mask))
                break;
        }
        taken[size_t(index)] = true;
        points.push_back(candidates[size_t(index)]);
    }
    return points;
}

std::vector<Vec2> BossArea::PointsAlongX(const BoxCollider2D& box, int count, float y) {
    std::vector<Vec2> points;
    const Bounds2D b = box.bounds();
    for (int i = 0; i < count; ++i)
        points.emplace_back(Random::RangeFloat(b.min().x, b.max().x), y);
    return points;
}

// ---- The portal summon

void PortalSummon::Prune() {
    // A handle tests false once its object is gone.
    auto gone = [](const Ref<GameObject>& g) { return !g; };
    m_monsters.erase(std::remove_if(m_monsters.begin(), m_monsters.end(), gone), m_monsters.end());
    m_portals.erase(std::remove_if(m_portals.begin(), m_portals.end(), gone), m_portals.end());
}

void PortalSummon::Summon(const std::vector<Vec2>& points, const AssetRef& monster, const AssetRef& portal,
                          GameObject* parent, float portalOffset) {
    Prune();
    for (const Vec2& at : points) {
        GameObject* m = EnemySpawn::At(monster, parent, Vec3(at.x, at.y, 0));
        if (!m)
            continue;
        auto* behaviour = m->GetComponent<STObjectMonster>();
        if (behaviour) {
            if (onSpawn)
                onSpawn(*behaviour);
            // The hook and the pause come before the monster is hidden, and it stays paused until
            // it is fully grown.
            behaviour->PauseBehaviour();
        }
        m->SetActive(false);
        // Tracked before the portal is tried, so DestroyAll also reaches a monster that got no
        // portal.
        m_monsters.emplace_back(m);
        // The callbacks run up to two seconds later, when the monster may be destroyed, so they
        // keep a handle and not the pointer.
        Ref<GameObject> monsterRef(m);
        GameObject* p = EnemySpawn::At(portal, parent, Vec3(at.x, at.y + portalOffset, 0));
        if (!p) {
            // No portal to come through: the monster shows at once.
            m->SetActive(true);
            if (behaviour)
                behaviour->StartBehaviour();
            continue;
        }
        m_portals.emplace_back(p);
        p->transform().SetLocalScale(Vec3(0, 0, 0));
        TransformTweens::Scale(p->transform(), Vec3(1, 1, 1), PORTAL_SECONDS).OnComplete([monsterRef] {
            GameObject* g = monsterRef.Get();
            if (!g)
                return;
            g->SetActive(true);
            // The monster's own scale must be read before it is zeroed, as it is the size to grow
            // back to.
            const Vec3 scale = g->transform().localScale();
            g->transform().SetLocalScale(Vec3(0, 0, 0));
            TransformTweens::Scale(g->transform(), scale, MONSTER_SECONDS).OnComplete([monsterRef] {
                if (GameObject* grown = monsterRef.Get())
                    if (auto* b = grown->GetComponent<STObjectMonster>())
                        b->StartBehaviour();
            });
        });
        // Portal and monster take 1 + 1 = 2 seconds, so the portal goes 0.2 seconds after the
        // monster is full size.
        Destroy(p, PORTALS_CLOSE_AFTER);
    }
}

void PortalSummon::MonsterDead(const GameObject* monster) {
    // Only the address is compared and the argument is never dereferenced; a null one just clears
    // out dead handles.
    m_monsters.erase(std::remove_if(m_monsters.begin(), m_monsters.end(),
                                    [monster](const Ref<GameObject>& g) { return !g || g.Get() == monster; }),
                     m_monsters.end());
}

void PortalSummon::DestroyPortals() {
    for (const Ref<GameObject>& p : m_portals)
        if (GameObject* g = p.Get())
            Destroy(g);
    m_portals.clear();
}

void PortalSummon::DestroyAll() {
    for (const Ref<GameObject>& m : m_monsters)
        if (GameObject* g = m.Get())
            Destroy(g);
    m_monsters.clear();
    DestroyPortals();
}

std::vector<GameObject*> PortalSummon::Monsters() {
    // Pruning first keeps null pointers out of the result.
    Prune();
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& m : m_monsters)
        out.push_back(m.Get());
    return out;
}

std::vector<GameObject*> PortalSummon::Portals() {
    Prune();
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& p : m_portals)
        out.push_back(p.Get());
    return out;
}
