#pragma once
// Shakes and punches: offsets around the value the property had when the tween started, ending exactly on it.
// A shake wanders in random directions (vibrato changes per second, each turning back by 180 degrees give or
// take `randomness`), a punch swings along one vector. Axes with strength 0 never move. Both default to the
// Linear ease: their own envelopes already shape the motion.
#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace platform {

// The shake random stream (manager-owned, seedable for tests): a float in [lo, hi].
float TweenRandomRange(float lo, float hi);

class ShakeTween final : public PropertyTween {
public:
    // randomness in degrees (0..180); fadeOut shrinks the strength linearly to zero over the tween.
    ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
               int vibrato, float randomness, bool snapping, bool fadeOut);

protected:
    void Capture() override;
    void Apply(int64_t increments, float eased, float raw, bool callbacks) override;

private:
    std::function<Vec3()> m_getter;
    std::function<void(Vec3)> m_setter;
    float m_seconds;
    Vec3 m_strength;
    int m_vibrato;
    float m_randomness;
    bool m_snapping;
    bool m_fadeOut;
    Vec3 m_start;
    std::vector<Vec3> m_offsets; // 0 at both ends
};

class PunchTween final : public PropertyTween {
public:
    // vibrato: swings per second; elasticity 0..1: how far it swings back past the start (0 = never).
    PunchTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
               int vibrato, float elasticity);

protected:
    void Capture() override;
    void Apply(int64_t increments, float eased, float raw, bool callbacks) override;

private:
    std::function<Vec3()> m_getter;
    std::function<void(Vec3)> m_setter;
    Vec3 m_punch;
    float m_halfSwings;
    float m_elasticity;
    Vec3 m_start;
};

} // namespace platform
