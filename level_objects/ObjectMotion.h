#pragma once
// Motion that several level objects share: whole turns for ever (fire bars, lasers, rotators and gears),
// the angle of a direction, the sweep between two limit directions, and the arc that shots and flying
// pieces follow to their target.
#include "platform/math/Vector.h"
#include "platform/tween/Tweens.h"

namespace platform {
class Transform;
}

namespace ObjectMotion {

// The world angle, in degrees, of the direction from `from` to `to`.
float AngleOf(platform::Vec2 from, platform::Vec2 to);
// Turns `t` from its angle now by a whole turn (clockwise: -360) in `seconds`, linear, repeating for ever
// with `loop` (Incremental keeps turning; Restart starts each turn over from the same angle).
platform::TweenHandle SpinForever(platform::Transform& t, float seconds, bool clockwise,
                                  platform::LoopType loop = platform::LoopType::Incremental);

// A sweep between two angles brought into one direction of travel: clockwise sweeps run downwards, the
// others upwards, across 0 degrees where needed. The motion drives `angle = value - offset`.
struct Sweep {
    float start = 0, end = 0, offset = 0;
};
Sweep WrapSweep(float start, float end, bool clockwise);

// Spherical interpolation between two vectors: the direction turns at an even rate while the length
// changes linearly; t is clamped to [0, 1].
platform::Vec3 Slerp(platform::Vec3 a, platform::Vec3 b, float t);
// The point at `t` (0..1) of the arc from `start` to `end` whose centre lies off their midpoint M at
// M - (c, c) with c = offset when clockwise, else -offset.
platform::Vec3 ArcPoint(platform::Vec3 start, platform::Vec3 end, float centerOffset, bool clockwise,
                        float t);

} // namespace ObjectMotion
