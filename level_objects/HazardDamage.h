#pragma once
// The two ways a hazard hurts. Older hazards take hearts of the run (GameController::UpdateHealth, one
// shared 0.5 s window) and kill the older monster parts through their weak point; current hazards take the
// hero's hit points through the hit-point hub and send monsters "OnHit" with a damage record.
//
// A record is kept by value inside the hazard and copied out for every send, so a receiver that keeps the
// record it was hit with never sees the hazard rewrite the amount for its next target. The attacker is a
// handle: a hazard that is gone leaves an empty attacker behind, never a dangling one.
#include <memory>

#include "level/DamageDealerInfo.h"
#include "platform/math/Vector.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Collider2D;
class GameObject;
class Transform;
} // namespace platform
class STObjectMonster;

namespace Hazards {

// Heart path. A collider tagged "Player" costs `heroDelta` hearts (through TakeHearts); any other collider
// that carries a weak point on its own object loses it. Returns whether either happened.
bool HeartContact(platform::Collider2D& other, int heroDelta, platform::Transform* attacker = nullptr);
// Takes `hearts` hearts from the hero's counter; the touch that empties it defeats him through his hit
// points, so an older trap can end him like everything else instead of leaving him alive on no hearts.
void TakeHearts(int hearts, platform::Transform* attacker = nullptr);
// Calls "OnHit" on the weak point of the collider's own object, when it has one (the older monster parts).
bool HitWeakPoint(platform::Collider2D& other);
// The monster base on the collider's own object (not its parents), or null.
STObjectMonster* MonsterOn(const platform::Collider2D& other);
// The floor, one-way planks and lifts: tagged "ground", "one-way" or "elevator", or (as our hand-written
// levels mark them) on the "ground", "wall" or "one-way" layer.
bool IsFloor(const platform::GameObject& g);
// The hero's hearts, all of them at once (a kill on the heart path).
void TakeAllHearts();
// Defeats the hero through its hit points: immunity cleared, then a hit of everything it has left. The
// heart counter alone never ends the hero's life, so hazards that hold the hero (lava, water) finish here.
void DefeatHero(platform::Transform* attacker);

// An active copy of the template `effect` under `parent` at the world point `at`; null when unset or missing.
platform::GameObject* SpawnEffect(const platform::AssetRef& effect, platform::Transform* parent,
                                  platform::Vec3 at);

// One hazard's damage record on the hit-point path.
class DamageRecord {
public:
    // Built once, when the hazard first runs; sends before that do nothing.
    void Build(int damage, platform::Transform* attacker);
    bool built() const { return m_built; }
    const DamageDealerInfo& info() const { return m_info; }

    // The hero loses `damage` hit points (dropped by the hub while immune or dead).
    void HitHero(int damage);
    // "OnHit" with `damage` to the monster's object.
    void HitMonster(STObjectMonster& monster, int damage);
    // A collider tagged "Player" is the hero, a collider carrying the monster base a monster; anything else
    // is left alone. Returns whether the contact was one of the two.
    bool Contact(platform::Collider2D& other, int heroDamage, int monsterDamage);

private:
    std::shared_ptr<DamageDealerInfo> Copy(int damage);
    DamageDealerInfo m_info;
    bool m_built = false;
};

} // namespace Hazards
