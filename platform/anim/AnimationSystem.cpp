/*
 * Runs the frame's animation work in PostUpdate and registers the component types it drives. Each
 * loop takes its own snapshot just before it starts, then resolves every reference and tests it
 * with Runs right before the call, because an earlier callback may have destroyed or disabled that
 * component. The single system object lives in a function-local static that Install fills and
 * Instance reads.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/anim/BoneFollower.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonBoundingBoxFollower.h"
#include "platform/anim/SkeletonGhostRenderer.h"
#include "platform/animator/Animator.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
// Empty until Install runs, so Instance returns null before then. The static is built on first
// use, which keeps it independent of the initialisation order of other globals.
std::shared_ptr<AnimationSystem>& Installed() {
    static std::shared_ptr<AnimationSystem> s;
    return s;
}

bool Runs(const Component& c) {
    return c.isAwake() && c.isActiveAndEnabled() && !c.IsPendingDestroy();
}

// Handles taken before any callback runs: callbacks may create or destroy components meanwhile.
template <class T> std::vector<Ref<T>> Snapshot() {
    // Stores references rather than raw pointers: a component destroyed during the loop then reads
    // as null from Get instead of dangling. Components created during a loop are not visited by
    // that same loop.
    std::vector<Ref<T>> out;
    Scene::Get().ForEach<T>([&out](T& c) { out.emplace_back(&c); });
    return out;
}
} // namespace

AnimationSystem& AnimationSystem::Install() {
    auto& s = Installed();
    if (!s)
        s = std::make_shared<AnimationSystem>();
    Engine::AddSystem(s);
    return *s;
}

AnimationSystem* AnimationSystem::Instance() {
    return Installed().get();
}

void AnimationSystem::PostUpdate(float dt, float unscaledDt) {
    // Real time is capped like game time, so a stalled frame does not throw a paused popup's skeleton ahead.
    const float real = std::clamp(unscaledDt, 0.0f, Time::kMaxFrameDelta);

    for (auto& ref : Snapshot<Animator>()) {
        Animator* a = ref.Get();
        if (a && Runs(*a))
            a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? real : dt);
    }
    for (auto& ref : Snapshot<SkeletonAnimation>()) {
        SkeletonAnimation* s = ref.Get();
        if (s && Runs(*s))
            s->Advance(s->useUnscaledTime ? real : dt);
    }
    for (auto& ref : Snapshot<SkeletonGhostRenderer>()) {
        SkeletonGhostRenderer* g = ref.Get();
        if (!g || !Runs(*g))
            continue;
        // After-images have no clock setting of their own: they take the skeleton's, so both stay
        // in step. Without a skeleton they use the scaled dt.
        SkeletonAnimation* s = g->Skeleton();
        g->Step(s && s->useUnscaledTime ? real : dt);
    }
    for (auto& ref : Snapshot<BoneFollower>()) {
        BoneFollower* f = ref.Get();
        if (f && Runs(*f))
            f->Follow();
    }
    for (auto& ref : Snapshot<SkeletonBoundingBoxFollower>()) {
        SkeletonBoundingBoxFollower* f = ref.Get();
        if (f && Runs(*f))
            f->Refresh();
    }
}

void RegisterAnimationComponents() {
    ComponentRegistry::Add<SkeletonAnimation>("SkeletonAnimation");
    ComponentRegistry::Add<BoneFollower>("BoneFollower");
    ComponentRegistry::Add<SkeletonBoundingBoxFollower>("SkeletonBoundingBoxFollower");
    ComponentRegistry::Add<SkeletonGhostRenderer>("SkeletonGhostRenderer");
    ComponentRegistry::Add<Animator>("Animator");
}

} // namespace platform
