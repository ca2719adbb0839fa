#pragma once
// The two ways a monster fires a basic enemy bullet: straight along a direction at a set speed, or lobbed on
// a ballistic arc left to the physics. Either way the damage goes on the copy fired, never on the template.
#include <string_view>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class GameObject;
}

namespace EnemyShots {
// A bullet from `bullet` at `at` under `parent`, turned by `rotation`, flying along the unit `direction` at
// `speed` metres per second (a zero direction leaves it in place); null when nothing was fired.
platform::GameObject* Fire(const platform::AssetRef& bullet, platform::GameObject* parent, platform::Vec3 at,
                           platform::Quat rotation, platform::Vec2 direction, float speed, int damage);
// A bullet from `bullet` at `at` whose velocity is that of the arc from `from` to `target` topping out `apex`
// metres above the target; `who` names the shooter in the one log line when no arc reaches the target.
platform::GameObject* Lob(const platform::AssetRef& bullet, platform::GameObject* parent, platform::Vec3 at,
                          platform::Vec2 from, platform::Vec2 target, float apex, int damage, bool clockwise,
                          std::string_view who);
} // namespace EnemyShots
