/*
 * Builds transform tweens by pairing a getter with a setter and handing both to the Tweens
 * factories, then tags each result with the id of the owning game object. Both callables hold a
 * Ref to the transform rather than the reference they were given, and resolve it again on every
 * call. Nothing moves when a factory returns: values change later, as the engine system defined
 * here passes frame times to Tweens::Update. TweenSystem::Install connects that system, the
 * clean-up on object destruction and the random source for shakes.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/app/Engine.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {
// Setters go through a handle: a tween never writes to a transform that is gone.
template <class Set> auto Guarded(Transform& t, Set set) {
    // The lambda outlives this call, so it captures the Ref by value and never the reference t.
    // Its auto parameter lets one helper serve both Vec3 setters and single-axis float setters.
    Ref<Transform> ref(&t);
    return [ref, set](auto v) {
        if (Transform* p = ref.Get()) set(*p, v);
    };
}
template <class Get> auto Reader(Transform& t, Get get) {
    Ref<Transform> ref(&t);
    // With the transform gone, the getter yields a value-initialised result of the same type, for
    // example 0 for a float axis, so the tween still gets a value to work with.
    return [ref, get]() { return ref.Get() ? get(*ref.Get()) : decltype(get(*ref.Get()))(); };
}

class TweenEngineSystem : public EngineSystem {
public:
    // Both times are passed on because each tween chooses its own clock: scaled tweens stop at
    // time scale 0 while unscaled ones go on.
    void PostUpdate(float dt, float unscaledDt) override { Tweens::Update(dt, unscaledDt); }
    void Reset() override { Tweens::ResetForTests(); }
};
} // namespace

// Writes the whole world position on each draw, so a change made to any axis by other code while
// this runs is overwritten. Use the single-axis versions to leave the other axes free.
TweenHandle TransformTweens::Move(Transform& t, Vec3 end, float d) {
    return Tweens::To(Reader(t, [](Transform& x) { return x.position(); }),
                      Guarded(t, [](Transform& x, Vec3 v) { x.SetPosition(v); }), end, d)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::LocalMove(Transform& t, Vec3 end, float d) {
    return Tweens::To(Reader(t, [](Transform& x) { return x.localPosition(); }),
                      Guarded(t, [](Transform& x, Vec3 v) { x.SetLocalPosition(v); }), end, d)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::MoveX(Transform& t, float v, float d) {
    return Tweens::To(Reader(t, [](Transform& x) { return x.position().x; }), Guarded(t, [](Transform& x, float f) {
                          // The position is read again at each write and only x is replaced. A
                          // MoveY running on the same object therefore keeps its y, and the two
                          // together give a diagonal move.
                          Vec3 p = x.position();
                          p.x = f;
                          x.SetPosition(p);
                      }),
                      v, d)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::MoveY(Transform& t, float v, float d) {
    return Tweens::To(Reader(t, [](Transform& x) { return x.position().y; }), Guarded(t, [](Transform& x, float f) {
                          Vec3 p = x.position();
                          p.y = f;
                          x.SetPosition(p);
                      }),
                      v, d)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::LocalMoveX(Transform& t, float v, float d) {
    return Tweens::To(Reader(t, [](Transform& x) { return x.localPosition().x; }),
                      Guarded(t, [](Transform& x, float f) {
                          // Same read-modify-write as MoveX, but in the parent's space, so y and z
                          // keep what other code gave them.
                          Vec3 p = x.localPosition();
                          p.x = f;
                          x.SetLocalPosition(p);
                      }),
                      v, d)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::LocalMoveY(Transform& t, float v, float d) {
    return Tweens::To(Reader(t, [](Transform& x) { return x.localPosition().y; }),
                      Guarded(t, [](Transform& x, float f) {
                          Vec3 p = x.localPosition();
                          p.y = f;
                          x.SetLocalPosition(p);
                      }),
                      v, d)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::Scale(Transform& t, Vec3 end, float d) {
    return Tweens::To(Reader(t, [](Transform& x) { return x.localScale(); }),
                      Guarded(t, [](Transform& x, Vec3 v) { x.SetLocalScale(v); }), end, d)
        .SetTarget(Key(t));
}
// Goes through Tweens::Rotate instead of Tweens::To because angles wrap around: the mode takes
// part in choosing the way to the end angles.
TweenHandle TransformTweens::Rotate(Transform& t, Vec3 end, float d, RotateMode mode) {
    return Tweens::Rotate(Reader(t, [](Transform& x) { return x.eulerAngles(); }),
                          Guarded(t, [](Transform& x, Vec3 v) { x.SetEulerAngles(v); }), end, d, mode)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::LocalRotate(Transform& t, Vec3 end, float d, RotateMode mode) {
    return Tweens::Rotate(Reader(t, [](Transform& x) { return x.localEulerAngles(); }),
                          Guarded(t, [](Transform& x, Vec3 v) { x.SetLocalEulerAngles(v); }), end, d, mode)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::Jump(Transform& t, Vec3 end, float power, int jumps, float d) {
    return Tweens::Jump(Reader(t, [](Transform& x) { return x.position(); }),
                        Guarded(t, [](Transform& x, Vec3 v) { x.SetPosition(v); }), end, power, jumps, d)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::Path(Transform& t, std::vector<Vec3> wps, float d, PathType type) {
    return Tweens::Path(Reader(t, [](Transform& x) { return x.position(); }),
                        Guarded(t, [](Transform& x, Vec3 v) { x.SetPosition(v); }), std::move(wps), d, type)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::LocalPath(Transform& t, std::vector<Vec3> wps, float d, PathType type) {
    return Tweens::Path(Reader(t, [](Transform& x) { return x.localPosition(); }),
                        Guarded(t, [](Transform& x, Vec3 v) { x.SetLocalPosition(v); }), std::move(wps), d, type)
        .SetTarget(Key(t));
}
// Works on the local position, so a moving parent still carries the object along. Another tween
// writing the local position at the same time would compete with it, since each draw sets the full
// vector.
TweenHandle TransformTweens::ShakePosition(Transform& t, float d, Vec3 strength, int vibrato) {
    return Tweens::Shake(Reader(t, [](Transform& x) { return x.localPosition(); }),
                         Guarded(t, [](Transform& x, Vec3 v) { x.SetLocalPosition(v); }), d, strength, vibrato)
        .SetTarget(Key(t));
}
TweenHandle TransformTweens::PunchScale(Transform& t, Vec3 punch, float d, int vibrato) {
    return Tweens::Punch(Reader(t, [](Transform& x) { return x.localScale(); }),
                         Guarded(t, [](Transform& x, Vec3 v) { x.SetLocalScale(v); }), punch, d, vibrato)
        .SetTarget(Key(t));
}

void TweenSystem::Install() {
    static std::shared_ptr<TweenEngineSystem> system;
    // The destruction hook and the random source are set up on the first call only, so repeated
    // calls don't add a second hook. The id passed by the hook is the same game object id that Key
    // returns, which is how the tweens are found.
    if (!system) {
        system = std::make_shared<TweenEngineSystem>();
        // Tweens die with their target object, silently.
        Scene::Get().objectDestroyed.Add([](GameObject& g) { Tweens::OnTargetDestroyed(g.GetInstanceID()); }).Release();
        // Shakes draw from the game's one seeded stream.
        Tweens::SetRandomSource([](float a, float b) { return Random::RangeFloat(a, b); });
    }
    // Runs on every call, each time with the same system object.
    Engine::AddSystem(system);
}

} // namespace platform
