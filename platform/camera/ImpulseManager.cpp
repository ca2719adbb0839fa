/*
 * Keeps the list of running shakes and sums them into one camera offset. Generate stores a copy of
 * the definition with its start time and a seed; OffsetAt drops finished entries, samples the rest
 * and turns each sample into the direction of its velocity. Sample depends only on the definition,
 * time and seed, so a shake can be evaluated at any moment without stepping through earlier ones.
 * Times are on the unscaled clock, so slowing or stopping game time does not hold a shake.
 */
#include "platform/camera/ImpulseManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/time/Time.h"

namespace platform {
namespace {
constexpr float EXPLOSION_FREQUENCY = 15.f; // oscillations per second
constexpr float EXPLOSION_DECAY = 5.f;      // e-folds over the duration
constexpr float RUMBLE_FREQUENCY = 18.f;    // noise knots per second
constexpr float RUMBLE_FADE = 0.05f;        // seconds, at most a quarter of the duration
constexpr float RUMBLE_ACROSS = 0.5f;       // strength across the velocity
constexpr float RECOIL_KICK = 0.1f;         // share of the duration spent kicking out

struct ManagerState {
    std::vector<ActiveImpulse> active;
    // Goes up with each impulse, so rumbles that overlap get different noise; ClearAll restarts it
    // to make runs repeatable.
    uint32_t nextSeed = 1;
};
ManagerState& M() {
    static ManagerState m;
    return m;
}

// Eases with zero slope at both ends, for example 0.25 gives 0.15625 and 0.5 gives 0.5. The clamp
// holds inputs outside 0..1 at the ends.
float SmoothStep(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3 - 2 * x);
}

// A repeatable value in [-1, 1] for knot i of a noise channel.
float Knot(uint32_t seed, int64_t i) {
    uint64_t h = (uint64_t(seed) << 32) ^ uint64_t(i) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    // The low 24 bits fit a float exactly, so the quotient covers 0..1 before it is stretched to
    // -1..1.
    return float(h & 0xFFFFFF) / float(0xFFFFFF) * 2 - 1;
}

// Blends between neighbouring knots: t = 0.25 gives x = 4.5, halfway between knots 4 and 5.
float Noise(uint32_t seed, float t) {
    float x = t * RUMBLE_FREQUENCY;
    float f = std::floor(x);
    float a = Knot(seed, int64_t(f)), b = Knot(seed, int64_t(f) + 1);
    return a + (b - a) * SmoothStep(x - f);
}

// Linear between keys, which must be sorted by time, and held at the end values outside them.
// Without keys the strength is a constant 1.
float Curve(const std::vector<ImpulseCurveKey>& keys, float t) {
    if (keys.empty())
        return 1;
    if (t <= keys.front().time)
        return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto &a = keys[i - 1], &b = keys[i];
        // Two keys at the same time form a step; taking the later value avoids dividing by zero.
        if (t <= b.time)
            return b.time > a.time ? a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time)
                                   : b.value;
    }
    return keys.back().value;
}

// Strength 0..1 at `t` seconds: up over the attack, held, down over the decay.
float Envelope(const ImpulseDefinition& d, float t) {
    // An attack of 0 never enters this branch for t >= 0, so the division is never by zero.
    if (t < d.attackTime)
        return t / d.attackTime;
    if (t < d.attackTime + d.sustainTime)
        return 1;
    // With attack 0.1, sustain 0.2 and decay 0.4, t = 0.5 gives 1 - 0.2 / 0.4 = 0.5.
    return d.decayTime > 0 ? std::max(0.f, 1 - (t - d.attackTime - d.sustainTime) / d.decayTime) : 0;
}
} // namespace

bool ImpulseDefinition::HasEnvelope() const {
    return (shape == ImpulseShape::Custom || shape == ImpulseShape::Rumble) &&
           attackTime + sustainTime + decayTime > 0;
}

float ImpulseDefinition::TotalDuration() const {
    // An envelope replaces the duration field altogether; the other shapes ignore the three
    // envelope times.
    if (HasEnvelope())
        return attackTime + sustainTime + decayTime;
    return std::max(duration, 0.f);
}

void ImpulseDefinition::VisitFields(FieldVisitor& v) {
    v.Field("shape", shape);
    v.Field("impulseDuration", duration);
    v.Field("amplitudeGain", amplitudeGain);
    v.Field("frequencyGain", frequencyGain);
    v.Field("customCurve", customCurve);
    v.Field("attackTime", attackTime);
    v.Field("sustainTime", sustainTime);
    v.Field("decayTime", decayTime);
}

// Returns x along the impulse's velocity and y across it, before the amplitude gain. Outside the
// lifetime the result is zero.
Vec2 ImpulseDefinition::Sample(float t, uint32_t seed) const {
    float d = TotalDuration();
    if (d <= 0 || t < 0 || t >= d)
        return {};
    float u = t / d;
    // The gain speeds up the oscillation without shortening the shake. A negative gain counts as
    // 0.
    const float ft = t * std::max(frequencyGain, 0.f); // the oscillating shapes' own clock
    switch (shape) {
    case ImpulseShape::Explosion:
        // The exponential alone would leave about 0.7 % at the end; the factor (1 - u) brings it
        // to zero without a jump.
        return {std::sin(2 * std::numbers::pi_v<float> * EXPLOSION_FREQUENCY * ft) *
                    std::exp(-EXPLOSION_DECAY * u) * (1 - u),
                0};
    case ImpulseShape::Rumble: {
        // The quarter limit leaves room for both ramps in a short rumble: a duration of 0.1 fades
        // over 0.025 s, so t = 0.01 has strength 0.4.
        float fade = std::min(RUMBLE_FADE, d / 4);
        float e = HasEnvelope() ? Envelope(*this, t) : std::min({1.f, t / fade, (d - t) / fade});
        // The altered seed gives the second axis its own noise; with the same one the shake would
        // run along a straight line.
        return {Noise(seed, ft) * e, Noise(seed ^ 0xA5A5A5A5u, ft) * RUMBLE_ACROSS * e};
    }
    case ImpulseShape::Recoil:
        // Both parts meet at 1 when u reaches RECOIL_KICK: a fast kick out, then a slow return to
        // zero.
        return {u < RECOIL_KICK ? SmoothStep(u / RECOIL_KICK)
                                : 1 - SmoothStep((u - RECOIL_KICK) / (1 - RECOIL_KICK)),
                0};
    case ImpulseShape::Bump:
        return {std::sin(std::numbers::pi_v<float> * u), 0};
    case ImpulseShape::Custom:
        return {Curve(customCurve, t) * (HasEnvelope() ? Envelope(*this, t) : 1.f), 0};
    }
    return {};
}

void ImpulseManager::Generate(const ImpulseDefinition& definition, Vec3 position, Vec2 velocity) {
    // An impulse without a duration would never show, so it takes neither a list entry nor a seed.
    if (definition.TotalDuration() <= 0)
        return;
    M().active.push_back({definition, velocity, position, Time::unscaledTime(), M().nextSeed++});
}

Vec2 ImpulseManager::OffsetAt(double now) {
    auto& a = M().active;
    // Expired impulses leave the list only here, so ActiveCount() and Active() may still include
    // finished ones until an offset is asked for.
    std::erase_if(
        a, [now](const ActiveImpulse& i) { return now - i.startTime >= i.definition.TotalDuration(); });
    Vec2 sum;
    for (const ActiveImpulse& i : a) {
        Vec2 s = i.definition.Sample(float(now - i.startTime), i.seed) * i.definition.amplitudeGain;
        Vec2 along = i.velocity;
        // The velocity turned a quarter left, at the same length. Velocity (2, 0) and sample (0.5,
        // 0.25) give the offset (1, 0.5).
        Vec2 across{-along.y, along.x};
        sum += along * s.x + across * s.y;
    }
    return sum;
}

Vec2 ImpulseManager::CurrentOffset() {
    return OffsetAt(Time::unscaledTime());
}
size_t ImpulseManager::ActiveCount() {
    return M().active.size();
}
const std::vector<ActiveImpulse>& ImpulseManager::Active() {
    return M().active;
}

void ImpulseManager::ClearAll() {
    M().active.clear();
    M().nextSeed = 1;
}

} // namespace platform
