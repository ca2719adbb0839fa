#pragma once
// Tweens of a transform's position, scale and rotation. Each tween targets its object, so it dies with the
// object and KillTarget(object) stops them all.
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

namespace platform {

class TransformTweens {
public:
    static uint64_t Key(const Transform& t) { return t.gameObject().GetInstanceID(); }
    static TweenHandle Move(Transform& t, Vec3 end, float duration);
    static TweenHandle LocalMove(Transform& t, Vec3 end, float duration);
    static TweenHandle MoveX(Transform& t, float x, float duration);
    static TweenHandle MoveY(Transform& t, float y, float duration);
    static TweenHandle LocalMoveX(Transform& t, float x, float duration);
    static TweenHandle LocalMoveY(Transform& t, float y, float duration);
    static TweenHandle Scale(Transform& t, Vec3 end, float duration);
    static TweenHandle Scale(Transform& t, float uniform, float duration) { return Scale(t, {uniform, uniform, uniform}, duration); }
    static TweenHandle Rotate(Transform& t, Vec3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& t, Vec3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle Jump(Transform& t, Vec3 end, float power, int jumps, float duration);
    static TweenHandle Path(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::CatmullRom);
    static TweenHandle LocalPath(Transform& t, std::vector<Vec3> waypoints, float duration,
                                 PathType type = PathType::CatmullRom);
    static TweenHandle ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10);
    static TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10);
    static void Kill(const Transform& t, bool complete = false) { Tweens::KillTarget(Key(t), complete); }
};

// Runs the tweens once per frame and kills those whose target object is destroyed.
class TweenSystem {
public:
    static void Install();
};

} // namespace platform
