#pragma once
// Camera shakes. An impulse is a short 2D displacement signal started at some moment of real time; every
// ImpulseListener adds the sum of the live ones to its camera. Impulses run on unscaled time, so a shake
// keeps playing through hit-stop and pause.
#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

enum class ImpulseShape {
    Explosion, // exponentially decaying oscillation over the duration
    Rumble,    // smoothed noise: a short fade in and out, or shaped by an attack / sustain / decay envelope
    Recoil,    // a quick kick that eases back
    Bump,      // one smooth push and return
    Custom,    // the amplitude curve under an attack / sustain / decay envelope
};

// One point of a custom amplitude curve: seconds since the impulse began, and a factor.
struct ImpulseCurveKey {
    float time = 0;
    float value = 1;
    void VisitFields(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("value", value);
    }
};

// The shape of an impulse, as an ImpulseSource (or a game component emitting its own) defines it.
struct ImpulseDefinition {
    ImpulseShape shape = ImpulseShape::Bump;
    float duration = 0.2f; // seconds, for every shape but an enveloped Custom or Rumble one
    float amplitudeGain = 1;
    float frequencyGain = 1;                  // speeds up the oscillating shapes (Explosion, Rumble)
    std::vector<ImpulseCurveKey> customCurve; // empty: constant 1
    // Seconds; used by the Custom and Rumble shapes when their sum is above 0.
    float attackTime = 0, sustainTime = 0, decayTime = 0;

    bool HasEnvelope() const;
    // Seconds the impulse lasts: attack + sustain + decay for a Custom or Rumble shape that has an envelope.
    float TotalDuration() const;
    // Displacement at `t` seconds for a velocity of length 1 along +x: x along the velocity, y across it.
    Vec2 Sample(float t, uint32_t seed) const;
    // Data names: "shape", "impulseDuration", "amplitudeGain", "frequencyGain", "customCurve",
    // "attackTime", "sustainTime", "decayTime".
    void VisitFields(FieldVisitor& v);
};

struct ActiveImpulse {
    ImpulseDefinition definition;
    Vec2 velocity;        // direction and strength (metres at full signal)
    Vec3 position;        // where it was emitted; impulses do not fade with distance
    double startTime = 0; // unscaled seconds
    uint32_t seed = 0;
};

class ImpulseManager {
public:
    // Starts an impulse now (unscaled clock).
    static void Generate(const ImpulseDefinition& definition, Vec3 position, Vec2 velocity);
    // Sum of the live impulses at unscaled time `now`; impulses that ended are dropped.
    static Vec2 OffsetAt(double now);
    static Vec2 CurrentOffset();
    static size_t ActiveCount();
    static const std::vector<ActiveImpulse>& Active();
    static void ClearAll();
};

} // namespace platform

EMBER_ENUM_NAMES(ImpulseShape, {"Explosion", 0}, {"Rumble", 1}, {"Recoil", 2}, {"Bump", 3}, {"Custom", 4})
