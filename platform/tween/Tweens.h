#pragma once
// The tween manager: creates tweens and sequences, owns them, and advances them once per frame (after
// component updates, before late update). Game code keeps only handles; killing from any callback is safe.
//
//   Tweens::To(getter, setter, end, 0.4f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo)
//       .OnComplete(fn).SetTarget(objectId);
#include "platform/math/Vector.h"
#include "platform/tween/JumpTween.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenSequence.h"
#include "platform/tween/ValueTween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// The value type a getter returns; the end value converts to it (To(getFloat, setFloat, 1, ...) is a float).
template <class Getter> using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

class Tweens {
public:
    // Once per frame: scaled tweens advance by scaledDt, unscaled ones by unscaledDt, each times its own time
    // scale. Tweens created during the update start moving on the next one.
    static void Update(float scaledDt, float unscaledDt);

    // Value tweens of float, int, Vec2, Vec3, Color or Rect through a getter and a setter. The start value is
    // read when the tween starts (after its delay); the setter runs on every update, the last one with `end`.
    template <class Getter, class Setter>
    static TweenHandle To(Getter getter, Setter setter, TweenValueOf<Getter> end, float duration) {
        using T = TweenValueOf<Getter>;
        return Register(std::make_unique<ValueTween<T>>(
            std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), end, duration));
    }

    // Jumps the property to `from` now and tweens it back to the value it has now.
    template <class Getter, class Setter>
    static TweenHandle From(Getter getter, Setter setter, TweenValueOf<Getter> from, float duration) {
        using T = TweenValueOf<Getter>;
        auto tween = std::make_unique<ValueTween<T>>(
            std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), T{}, duration);
        tween->BeginFrom(from);
        return Register(std::move(tween));
    }

    // Euler angles in degrees.
    static TweenHandle Rotate(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endDegrees,
                              float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                            float power, int numJumps, float duration);
    static TweenHandle Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                            std::vector<Vec3> waypoints, float duration, PathType type = PathType::CatmullRom,
                            int resolution = 10);
    static TweenHandle Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                             Vec3 strength, int vibrato = 10, float randomness = 90, bool snapping = false,
                             bool fadeOut = true);
    static TweenHandle Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                             float duration, int vibrato = 10, float elasticity = 1);
    // A float from `from` to `to` handed to onValue: a timer with a value (leg timers, fades of
    // non-properties).
    static TweenHandle Virtual(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls `callback` after `delay` seconds (scaled unless SetUpdate(Unscaled)).
    static TweenHandle DelayedCall(float delay, std::function<void()> callback);
    static SequenceHandle Sequence();

    // Kills every tween with this target; legs of sequences on it stop writing while the sequence plays on.
    static void KillTarget(uint64_t targetKey, bool complete = false);
    // The target object is gone: its tweens stop without any callback (no onComplete, no onKill).
    static void OnTargetDestroyed(uint64_t targetKey);
    static void KillAll(bool complete = false);
    static bool IsTweening(uint64_t targetKey);
    // Live top-level tweens and sequences (a sequence counts once, with its legs).
    static int ActiveCount();

    // The shake randomness: a source returning a float in [lo, hi], or the built-in seeded stream when empty.
    static void SetRandomSource(std::function<float(float, float)> range);
    static void SeedRandom(uint32_t seed);
    // Kills everything silently and restores the default random stream.
    static void ResetForTests();

    // Hands a manager-owned tween over: the manager tracks and advances it.
    static TweenHandle Register(std::unique_ptr<Tween> tween);
    // Moves a fresh tween out of the manager into a sequence; null (logged) when it cannot be nested.
    static std::unique_ptr<Tween> TakeForSequence(TweenId leg, const Tween& sequence);
};

} // namespace platform
