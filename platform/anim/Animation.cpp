#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Index of the last key at or before `time`, or -1 when `time` is before the first key.
template <class T> long KeyAt(const std::vector<AnimationKey<T>>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey<T>& k) { return t < k.time; });
    return long(it - keys.begin()) - 1;
}

template <class T> T Sample(const std::vector<AnimationKey<T>>& keys, float time) {
    long i = KeyAt(keys, time);
    if (i < 0)
        return keys.front().value;
    const AnimationKey<T>& k = keys[size_t(i)];
    if (size_t(i) + 1 >= keys.size() || k.curve == CurveType::Stepped)
        return k.value;
    const AnimationKey<T>& next = keys[size_t(i) + 1];
    float span = next.time - k.time;
    float t = span > 0 ? (time - k.time) / span : 1.0f;
    return Lerp(k.value, next.value, t);
}
} // namespace

float AngleDelta(float fromDegrees, float toDegrees) {
    float d = std::fmod(toDegrees - fromDegrees, 360.0f);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

SkeletonPose LerpPose(const SkeletonPose& from, const SkeletonPose& to, float t) {
    SkeletonPose out = to;
    const size_t bones = std::min(from.bones.size(), to.bones.size());
    for (size_t i = 0; i < bones; ++i) {
        const BonePose &a = from.bones[i], &b = to.bones[i];
        BonePose& o = out.bones[i];
        o.x = Lerp(a.x, b.x, t);
        o.y = Lerp(a.y, b.y, t);
        o.rotation = a.rotation + AngleDelta(a.rotation, b.rotation) * t;
        o.scaleX = Lerp(a.scaleX, b.scaleX, t);
        o.scaleY = Lerp(a.scaleY, b.scaleY, t);
    }
    const size_t slots = std::min(from.slots.size(), to.slots.size());
    for (size_t i = 0; i < slots; ++i) {
        out.slots[i].color = Lerp(from.slots[i].color, to.slots[i].color, t);
        if (!out.slots[i].attachment)
            out.slots[i].attachment = from.slots[i].attachment;
    }
    return out;
}

void Animation::Apply(SkeletonPose& pose, const SkeletonPose& setup, float time) const {
    for (const BoneTimeline& tl : bones) {
        if (tl.bone < 0 || size_t(tl.bone) >= pose.bones.size() || size_t(tl.bone) >= setup.bones.size())
            continue;
        const BonePose& s = setup.bones[size_t(tl.bone)];
        BonePose& b = pose.bones[size_t(tl.bone)];
        if (!tl.rotate.empty())
            b.rotation = s.rotation + Sample(tl.rotate, time);
        if (!tl.translate.empty()) {
            Vec2 v = Sample(tl.translate, time);
            b.x = s.x + v.x;
            b.y = s.y + v.y;
        }
        if (!tl.scale.empty()) {
            Vec2 v = Sample(tl.scale, time);
            b.scaleX = s.scaleX * v.x;
            b.scaleY = s.scaleY * v.y;
        }
    }
    for (const SlotTimeline& tl : slots) {
        if (tl.slot < 0 || size_t(tl.slot) >= pose.slots.size() || size_t(tl.slot) >= setup.slots.size())
            continue;
        SlotPose& p = pose.slots[size_t(tl.slot)];
        if (!tl.color.empty())
            p.color = Sample(tl.color, time);
        if (!tl.attachment.empty()) {
            long i = KeyAt(tl.attachment, time);
            p.attachment = i < 0 ? setup.slots[size_t(tl.slot)].attachment : &tl.attachment[size_t(i)].value;
        }
    }
}

} // namespace platform
