#pragma once
// What the monsters that hide in the ground share: being out of reach while below (body hidden, no collider
// for weapons, no damage, no knockback) and the sensing areas they leave standing where the level put them.
namespace platform {
class Collider2D;
class GameObject;
class Rigidbody2D;
} // namespace platform
class STObjectInteractive;

namespace MonsterBurrow {
// Above ground (`on`) the body shows, the collider is enabled and hits hurt and push; below, none of that.
// With a rigid body given, it is dynamic above ground and kinematic below, so a hidden monster stays put.
void SetInteractable(STObjectInteractive& monster, platform::GameObject* body, platform::Collider2D* collider,
                     bool on, platform::Rigidbody2D* rigidbody = nullptr);
// Moves `area` from under the monster to the monster's own parent, keeping its place in the world, so the
// area stays where the level put it while the monster moves.
void LeaveInPlace(platform::GameObject* area, platform::GameObject& monster);
// Shows or hides an area that no longer hangs under its monster (nothing once it is gone).
void ShowArea(platform::GameObject* area, bool on);
} // namespace MonsterBurrow
