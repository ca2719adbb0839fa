#pragma once
// Small rules the level objects share: who counts as the hero in a contact, where the hero is, one-shot
// animations that go on without their picture, and the level's sounds.
#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Vector.h"

namespace platform {
class Collider2D;
class GameObject;
class SkeletonAnimation;
} // namespace platform
class STPlayerController;

namespace LevelObjects {

constexpr const char* PLAYER_TAG = "Player";
// The hero's body collider sits 0.65 m above its feet; the feet and sensor colliders sit lower.
constexpr float HERO_BODY_OFFSET_Y = 0.5f;

// A collider of an object tagged "Player" that still exists.
bool IsPlayer(const platform::Collider2D& other);
// The hero's body collider (not its feet, magnet or star detector).
bool IsHeroBody(const platform::Collider2D& other);
// The hero's controller on the collider's object or above it; null for any other body tagged "Player".
STPlayerController* HeroOf(const platform::Collider2D& other);
// The hero of the running level, or null.
STPlayerController* FindHero();

// Plays `name` once on track 0 and calls `done` when it completes. Without a skeleton or without that
// animation `done` runs at once, so nothing waits on a picture the level data left out.
void PlayOnce(platform::SkeletonAnimation* skeleton, std::string_view name, std::function<void()> done = {});
// Loops `name` on track 0 when the skeleton has it.
void Loop(platform::SkeletonAnimation* skeleton, std::string_view name);

// Moves `object` the given fraction of the way to `target` (a fixed share per frame, not per second).
void MoveToward(platform::GameObject& object, platform::Vec3 target, float fraction);

// A lever that is not the master copies the master's handle pose when their sync keys match; returns
// whether it did (and should take the master's state).
bool MirrorHandle(platform::GameObject* handle, bool master, const std::string& ownKey,
                  const std::string& key, platform::Vec3 localPosition, platform::Vec3 localEuler);

// A positional effect heard within `distance` metres; an empty clip name is silent.
platform::GameObject* Sound3D(const std::string& clip, platform::Vec3 at, float distance, bool loop = false);
// A flat one-shot effect.
void Sound(const std::string& clip);

} // namespace LevelObjects
