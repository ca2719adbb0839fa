/*
 * Turns two points into a flat direction, spawns the bullet already rotated to it, then arms that
 * copy and starts its flight.
 */
#include "bosses/BossAimedShot.h"

#include <cmath>

#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyBullet.h"
#include "hero/STObjectDealDamage.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"

using namespace platform;

GameObject* BossAimedShot::Fire(const AssetRef& bullet, GameObject* parent, Vec3 from, Vec3 target,
                                float speed, int damage) {
    const Vec2 aim = (target - from).xy().Normalized();
    // Checked before the spawn, so a shot without a direction leaves no stray copy.
    if (!std::isfinite(aim.x) || !std::isfinite(aim.y) || (aim.x == 0 && aim.y == 0))
        return nullptr;
    // The angle is measured from +x, so the template's picture must point right when unrotated.
    GameObject* shot =
        EnemySpawn::At(bullet, parent, from, Quat::Euler(0, 0, Math::SignedAngle(Vec2(1, 0), aim)));
    if (!shot)
        return nullptr;
    if (auto* dealer = shot->GetComponentInChildren<STObjectDealDamage>(true))
        dealer->UpdateDamage(damage);
    if (auto* flight = shot->GetComponent<STEnemyBullet>())
        flight->Init(aim, speed, false);
    return shot;
}
