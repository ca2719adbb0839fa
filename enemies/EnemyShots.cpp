/*
 * Spawns enemy bullets with one of two kinds of flight. Both functions check their numbers before
 * spawning, so a refused shot leaves no copy behind, then set the damage on the copy and start it
 * moving. Fire leaves the motion to the bullet's own component; Lob gives the rigid body a single
 * push.
 */
#include "enemies/EnemyShots.h"

#include <cmath>
#include <optional>
#include <string>

#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyBullet.h"
#include "hero/STObjectDealDamage.h"
#include "platform/log/Log.h"
#include "platform/math/Projectile.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/template/Templates.h"

using namespace platform;

namespace {
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void SetDamage(GameObject& bullet, int damage) {
    if (auto* dealer = bullet.GetComponentInChildren<STObjectDealDamage>(true))
        dealer->UpdateDamage(damage);
}
} // namespace

namespace EnemyShots {

GameObject* Fire(const AssetRef& bullet, GameObject* parent, Vec3 at, Quat rotation, Vec2 direction,
                 float speed, int damage) {
    if (!Finite(direction) || !std::isfinite(speed))
        return nullptr;
    GameObject* shot = EnemySpawn::At(bullet, parent, at, rotation);
    if (!shot)
        return nullptr;
    SetDamage(*shot, damage);
    if (auto* flight = shot->GetComponent<STEnemyBullet>())
        flight->Init(direction, speed, false);
    return shot;
}

GameObject* Lob(const AssetRef& bullet, GameObject* parent, Vec3 at, Vec2 from, Vec2 target, float apex,
                int damage, bool clockwise, std::string_view who) {
    const GameObject* source = bullet.empty() ? nullptr : Templates::Get(bullet.address);
    if (!source)
        return nullptr;
    // The arc is solved before a copy exists, so the gravity scale comes from the template: world
    // gravity of -10 with a scale of 2 gives -20.
    const Rigidbody2D* model = source->GetComponent<Rigidbody2D>();
    const float gravity = Physics2D::gravity().y * (model ? model->gravityScale() : 1.f);
    const std::optional<Vec2> v = Projectile::LaunchVelocity(from, target, apex, gravity);
    if (!v || !Finite(*v)) {
        Log::Once("lob-arc|" + std::string(who), LogLevel::Warn, "enemies",
                  "'{0}' has no arc to its target; the shot is skipped", who);
        return nullptr;
    }
    GameObject* shot = EnemySpawn::At(bullet, parent, at, Quat());
    if (!shot)
        return nullptr;
    SetDamage(*shot, damage);
    // An impulse changes velocity by impulse over mass, so multiplying by the mass cancels it: for
    // a speed of 6, a mass of 2 gets 12.
    if (Rigidbody2D* body = shot->GetComponent<Rigidbody2D>())
        body->AddForce(*v * body->mass(), ForceMode2D::Impulse);
    // Zero direction and speed leave the path to the physics.
    if (auto* flight = shot->GetComponent<STEnemyBullet>())
        flight->Init(Vec2(), 0, clockwise);
    return shot;
}

} // namespace EnemyShots
