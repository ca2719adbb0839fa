/*
 * Two ways to disturb a value around its starting point and bring it back. The shake draws a table
 * of random offsets in Capture and Apply interpolates through it, while the punch computes a
 * fading sine directly. Both write the captured start exactly at either end.
 */
#include "platform/tween/ShakeTween.h"

#include "platform/tween/ValueTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform {
namespace {
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.f;

Vec3 Snap(Vec3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}
} // namespace

ShakeTween::ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                       Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
    : PropertyTween(duration, Ease::Linear), m_getter(std::move(getter)), m_setter(std::move(setter)),
      m_seconds(duration), m_strength(strength), m_vibrato(std::max(1, vibrato)),
      m_randomness(std::clamp(randomness, 0.f, 180.f)), m_snapping(snapping), m_fadeOut(fadeOut) {}

// Must run before Apply, which takes its segment count from the table filled here. Each capture
// draws a new pattern.
void ShakeTween::Capture() {
    m_start = m_getter ? m_getter() : Vec3{};
    // Vibrato counts legs per second: 10 over 0.5 s gives 5. At least 2 are needed to leave one
    // offset between the resting ends.
    const int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(m_vibrato) * m_seconds)));
    // The first and last entries stay zero, so the motion leaves from and returns to the start.
    m_offsets.assign(static_cast<size_t>(count) + 1, Vec3{});
    float angle = TweenRandomRange(0, 360);
    for (int i = 1; i < count; ++i) {
        if (i > 1)
            angle += 180 + TweenRandomRange(-m_randomness, m_randomness);
        const float a = angle * DEG_TO_RAD;
        const float z = (i % 2 == 0 ? -1.f : 1.f) * TweenRandomRange(0.5f, 1.f);
        // With 5 legs the offsets shrink by 0.8, 0.6, 0.4 and 0.2.
        const float fade = m_fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(count) : 1;
        m_offsets[static_cast<size_t>(i)] = Vec3::Scale({std::cos(a), std::sin(a), z}, m_strength) * fade;
    }
}

void ShakeTween::Apply(int64_t, float eased, float, bool) {
    if (!m_setter)
        return;
    if (eased <= 0 || eased >= 1) {
        m_setter(m_start);
        return;
    }
    const size_t segments = m_offsets.size() - 1;
    const float s = eased * static_cast<float>(segments);
    // Keeps i + 1 inside the table even if the product rounds up to the segment count.
    const size_t i = std::min(static_cast<size_t>(s), segments - 1);
    const Vec3 offset =
        TweenValueTraits<Vec3>::Lerp(m_offsets[i], m_offsets[i + 1], s - static_cast<float>(i));
    const Vec3 p = m_start + offset;
    m_setter(m_snapping ? Snap(p) : p);
}

// The half swings are rounded to a whole number, at least 1, so the sine itself reaches zero at
// the end.
PunchTween::PunchTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                       float duration, int vibrato, float elasticity)
    : PropertyTween(duration, Ease::Linear), m_getter(std::move(getter)), m_setter(std::move(setter)),
      m_punch(punch),
      m_halfSwings(static_cast<float>(std::max(1L, std::lround(static_cast<float>(vibrato) * duration)))),
      m_elasticity(std::clamp(elasticity, 0.f, 1.f)) {}

void PunchTween::Capture() {
    m_start = m_getter ? m_getter() : Vec3{};
}

void PunchTween::Apply(int64_t, float eased, float, bool) {
    if (!m_setter)
        return;
    if (eased <= 0 || eased >= 1) {
        m_setter(m_start);
        return;
    }
    // With 5 half swings, eased 0.1 is the first peak and gives 0.9 of the punch. At 0.3 the sine
    // is -1, and elasticity 0.5 makes that -0.5 * 0.7 = -0.35. Zero elasticity removes the
    // backswing.
    float swing = std::sin(std::numbers::pi_v<float> * m_halfSwings * eased);
    if (swing < 0)
        swing *= m_elasticity;
    m_setter(m_start + m_punch * (swing * (1 - eased)));
}

} // namespace platform
