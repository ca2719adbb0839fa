/*
 * Moves a point along an eased straight line and adds hops on y. Capture fixes the line's start,
 * end and change; Apply then places each frame from those values.
 */
#include "platform/tween/JumpTween.h"

#include "platform/tween/ValueTween.h"

#include <algorithm>
#include <utility>

namespace platform {

JumpTween::JumpTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float power,
                     int numJumps, float duration)
    : PropertyTween(duration, DEFAULT_EASE), m_getter(std::move(getter)), m_setter(std::move(setter)),
      m_endArg(end), m_power(power), m_numJumps(std::max(1, numJumps)) {}

// With u = 0.25, two jumps and power 5, s is 0.5, so f is 0.5 in arc 0 and the height is the full
// 5.
float JumpTween::ArcHeight(float u, int numJumps, float power) {
    const int n = std::max(1, numJumps);
    const float s = std::clamp(u, 0.f, 1.f) * static_cast<float>(n);
    // At u = 1, s equals n; capping the arc gives f = 1 in the last one, hence height 0.
    const int arc = std::min(static_cast<int>(s), n - 1);
    const float f = s - static_cast<float>(arc); // 0..1 through this arc
    if (f < 0.5f)
        return power * EvaluateEase(Ease::OutQuad, f * 2);
    return power * (1 - EvaluateEase(Ease::InQuad, (f - 0.5f) * 2));
}

void JumpTween::Capture() {
    m_start = m_getter ? m_getter() : Vec3{};
    m_end = m_relative ? m_start + m_endArg : m_endArg;
    m_change = m_end - m_start;
}

void JumpTween::Apply(int64_t increments, float eased, float raw, bool) {
    const Vec3 from = m_start + m_change * static_cast<float>(increments);
    // Each increment shifts the line by one whole change. The first pass uses m_end itself,
    // avoiding rounding from adding the change back.
    const Vec3 to = increments == 0 ? m_end : from + m_change;
    Vec3 p = TweenValueTraits<Vec3>::Lerp(from, to, eased);
    // The arcs keep to the raw clock so every hop takes the same time whatever the ease.
    if (raw > 0 && raw < 1)
        p.y += ArcHeight(raw, m_numJumps, m_power);
    if (m_setter)
        m_setter(p);
}

} // namespace platform
