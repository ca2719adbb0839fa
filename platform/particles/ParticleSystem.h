#pragma once
// A particle effect (rain, dust, sparks, wind, hit and pick-up effects): particles emitted from a shape at a
// rate and in bursts, moving under their start speed and gravity, coloured and sized over their lifetime,
// drawn as small quads or circles. Our own data and simulation, one module set: no sub-emitters, no
// collisions.
//
// Rules kept:
// - Play() (children too) starts emitting after startDelay; a looping system repeats its bursts every
//   duration, a non-looping one stops emitting at the end of its duration.
// - Stop() ends emission at once (StopEmittingAndClear also removes the particles); isPlaying() is false
//   from then on even while particles live. IsAlive() is true while a system emits or has particles.
// - Once a system that played has stopped and it and its children have no particles left, stopAction runs:
//   nothing, deactivate the object, or destroy it (effects end themselves).
// - Activation with playOnAwake plays; deactivation stops and clears. Writes to the start values apply to
//   particles emitted afterwards only.
// - Scaled time (frozen at time scale 0) unless useUnscaledTime; each system draws from its own seeded random
//   stream, so a given seed always gives the same particles.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/random/Random.h"
#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

// A value that is either constant (min == max) or drawn uniformly between min and max for each particle.
struct MinMaxFloat {
    float min = 0, max = 0;
    static MinMaxFloat Constant(float v) { return {v, v}; }
    float Draw(RandomStream& random) const;
    void VisitFields(FieldVisitor& v);
};

// A colour that is constant or, per particle, a random blend between two colours.
struct MinMaxColor {
    Color min = Color::White(), max = Color::White();
    static MinMaxColor Constant(Color c) { return {c, c}; }
    Color Draw(RandomStream& random) const;
    void VisitFields(FieldVisitor& v);
};

struct ParticleBurst {
    float time = 0; // seconds into each cycle
    int count = 10;
    void VisitFields(FieldVisitor& v);
};

// A key of a colour gradient or a size curve over a particle's life (time 0..1).
struct GradientKey {
    float time = 0;
    Color color = Color::White();
    void VisitFields(FieldVisitor& v);
};
struct CurveKey {
    float time = 0;
    float value = 1;
    void VisitFields(FieldVisitor& v);
};
// Linear between keys, held beyond the ends; white / 1 without keys.
Color EvaluateGradient(const std::vector<GradientKey>& keys, float t);
float EvaluateCurve(const std::vector<CurveKey>& keys, float t);

enum class ParticleShape { Circle, Box, Cone };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleRenderShape { Quad, Circle };

struct Particle {
    Vec2 position;               // in the system's simulation space
    Vec2 velocity;               // metres per second, same space
    float rotation = 0;          // degrees
    float size = 1;              // metres, before sizeOverLifetime
    Color color;                 // start colour
    float age = 0, lifetime = 1; // seconds
};

class ParticleSystem : public Drawable {
public:
    // A single update never replays more cycles than this (a huge dt on a very short looping system).
    static constexpr int MAX_CYCLES_PER_UPDATE = 100;
    // Metres per second squared pulled down by gravityModifier 1.
    static constexpr float GRAVITY = 9.81f;

    // Main.
    float duration = 5; // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    MinMaxFloat startDelay = MinMaxFloat::Constant(0);
    MinMaxFloat startLifetime = MinMaxFloat::Constant(5);
    MinMaxFloat startSpeed = MinMaxFloat::Constant(5);
    MinMaxFloat startSize = MinMaxFloat::Constant(1);
    MinMaxFloat startRotation = MinMaxFloat::Constant(0);
    MinMaxColor startColor;
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    int randomSeed = 0; // 0: taken from the game's random stream when the system is created
    ParticleStopAction stopAction = ParticleStopAction::None;
    // Emission.
    float rateOverTime = 10; // particles per second
    std::vector<ParticleBurst> bursts;
    // Shape, in the object's space: Circle emits outward from inside the circle (arc degrees from +x,
    // counter- clockwise), Box upward from inside the box, Cone upward from its base spreading to
    // `coneAngle`.
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;
    float arc = 360;
    Vec2 boxSize{1, 1};
    float coneAngle = 25;
    Vec2 shapeOffset;
    // Over lifetime.
    std::vector<GradientKey> colorOverLifetime;
    std::vector<CurveKey> sizeOverLifetime;
    // Renderer.
    std::string texture; // sprite name; none draws plain shapes
    BlendMode blendMode = BlendMode::Alpha;
    ParticleRenderShape renderShape = ParticleRenderShape::Quad;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    bool isStopped() const { return !m_playing && m_particles.empty(); }
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return int(m_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return m_time; }
    const std::vector<Particle>& Particles() const { return m_particles; }
    void SetRandomSeed(uint32_t seed) { m_random.Seed(seed); }

    // Advances the particles and the emission by dt seconds; the particle manager calls it each frame.
    void Simulate(float dt);
    // The stop action due now, once (the manager carries it out after every system has moved).
    ParticleStopAction TakeFinishedAction();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Draw(Renderer& renderer) override;
    Rect Bounds() const override;
    void VisitFields(FieldVisitor& v) override;

    // Play, Stop and Clear for data and messages (with children, default stop).
    void PlayAll() { Play(); }
    void StopAll() { Stop(); }
    void ClearAll() { Clear(); }

private:
    std::vector<ParticleSystem*> Subsystems(bool withChildren);
    void EmitOne();
    void RunEmission(float dt);
    Vec2 WorldPosition(const Particle& p) const;

    std::vector<Particle> m_particles;
    RandomStream m_random;
    bool m_playing = false;
    bool m_emitting = false;
    bool m_armed = false; // played since the last stop action
    float m_time = 0;
    float m_delayLeft = 0;
    float m_rateCarry = 0; // fraction of a particle owed by the rate
};

} // namespace platform
