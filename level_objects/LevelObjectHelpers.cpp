/*
 * Small checks and actions that level objects share: who touched them, playing an animation,
 * following a mirrored handle, moving and making sounds. They keep no state of their own, and most
 * accept missing input by doing nothing.
 */
#include "level_objects/LevelObjectHelpers.h"

#include "core/SoundManager.h"
#include "hero/STPlayerController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace LevelObjects {

bool IsPlayer(const Collider2D& other) {
    const GameObject& g = other.gameObject();
    return !g.IsPendingDestroy() && g.CompareTag(PLAYER_TAG);
}

bool IsHeroBody(const Collider2D& other) {
    return IsPlayer(other) && other.offset().y >= HERO_BODY_OFFSET_Y;
}

// The controller is looked up through the parents too, so a tagged collider on a child object
// still finds it.
STPlayerController* HeroOf(const Collider2D& other) {
    if (!IsPlayer(other))
        return nullptr;
    return other.gameObject().GetComponentInParent<STPlayerController>();
}

STPlayerController* FindHero() {
    return Scene::Get().FindObjectOfType<STPlayerController>();
}

// When the animation cannot play, `done` runs at once, so a caller that waits for it is not left
// hanging.
void PlayOnce(SkeletonAnimation* skeleton, std::string_view name, std::function<void()> done) {
    if (!skeleton || !skeleton->IsValid() || !skeleton->HasAnimation(name)) {
        if (done)
            done();
        return;
    }
    TrackEntryHandle entry = skeleton->SetAnimation(0, name, false);
    if (!done)
        return;
    if (TrackEntry* e = entry.Get()) {
        e->onComplete = [done = std::move(done)](TrackEntry&) { done(); };
    } else {
        done();
    }
}

void Loop(SkeletonAnimation* skeleton, std::string_view name) {
    if (skeleton && skeleton->IsValid() && skeleton->HasAnimation(name))
        skeleton->SetAnimation(0, name, true);
}

// Only a handle that is not the master and has the same key takes over the pose; the result tells
// whether it did.
bool MirrorHandle(GameObject* handle, bool master, const std::string& ownKey, const std::string& key,
                  Vec3 localPosition, Vec3 localEuler) {
    if (!handle || master || key != ownKey)
        return false;
    handle->transform().SetLocalPosition(localPosition);
    handle->transform().SetLocalEulerAngles(localEuler);
    return true;
}

// Covers a share of the remaining way: 0.25 from 0 toward 8 gives 2, then 3.5. The fraction is not
// clamped.
void MoveToward(GameObject& object, Vec3 target, float fraction) {
    const Vec3 p = object.transform().position();
    object.transform().SetPosition(p + (target - p) * fraction);
}

GameObject* Sound3D(const std::string& clip, Vec3 at, float distance, bool loop) {
    if (clip.empty())
        return nullptr;
    return SoundManager::PlaySound3D(clip, distance, loop, at.xy());
}

void Sound(const std::string& clip) {
    if (!clip.empty())
        SoundManager::PlaySound(clip, false, false);
}

} // namespace LevelObjects
