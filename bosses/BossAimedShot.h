#pragma once
// The aimed bullet the stationary bosses fire: it leaves a muzzle toward a point (the hero's chest as the
// shot leaves), its picture turned along its flight, with the shooter's damage on this copy only.
#include "platform/math/Vector.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class GameObject;
}

namespace BossAimedShot {
// A copy of `bullet` (an STEnemyBullet with a contact-damage part) under `parent` at `from`, flying toward
// `target` at `speed` metres per second; null without a template or with no way to go.
platform::GameObject* Fire(const platform::AssetRef& bullet, platform::GameObject* parent,
                           platform::Vec3 from, platform::Vec3 target, float speed, int damage);
} // namespace BossAimedShot
