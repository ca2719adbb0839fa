#pragma once
// Spawning from a template by address, as the enemies do for effects, drops and projectiles.
#include <optional>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class GameObject;
}

namespace EnemySpawn {
// A copy of the template at `address` under `parent` (the scene root when null) at the world point
// `position`, active unless `active` is off; null when the address is empty or names no template.
platform::GameObject* At(const platform::AssetRef& address, platform::GameObject* parent,
                         platform::Vec3 position, std::optional<platform::Quat> rotation = std::nullopt,
                         bool active = true);
} // namespace EnemySpawn
