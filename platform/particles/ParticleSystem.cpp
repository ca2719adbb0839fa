/*
 * Runs a particle effect from emission to drawing. Play arms a run and sets its delay; Simulate
 * then ages, removes and moves the living particles before RunEmission adds new ones through Emit
 * and EmitOne. Draw and Bounds only read the resulting list, evaluating the colour and size keys
 * by each particle's share of life. Random choices come from one stream per system, so the order
 * of draws is part of what a seed reproduces. The playing, emitting and armed flags are separate:
 * a run can stop emitting while particles live, and its stop action waits for them.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshBuilder.h"
#include "platform/render/SpriteAssets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

EMBER_ENUM_NAMES(platform::ParticleShape, {"Circle", 0}, {"Box", 1}, {"Cone", 2})
EMBER_ENUM_NAMES(platform::ParticleSimulationSpace, {"Local", 0}, {"World", 1})
EMBER_ENUM_NAMES(platform::ParticleStopAction, {"None", 0}, {"Disable", 1}, {"Destroy", 2})
EMBER_ENUM_NAMES(platform::ParticleRenderShape, {"Quad", 0}, {"Circle", 1})
EMBER_ENUM_NAMES(platform::BlendMode, {"Alpha", 0}, {"Additive", 1}, {"Multiply", 2})

namespace platform {
namespace {
constexpr float DEG = 3.14159265f / 180.0f;
constexpr float PARTICLE_RASTER = 64; // pixels: particles are small on screen
// The shortest cycle a system runs (seconds), so a zero duration cannot spin the emission loop.
constexpr float MIN_DURATION = 0.05f;

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

// ---- Values ----

float MinMaxFloat::Draw(RandomStream& random) const {
    // A constant range takes nothing from the stream, so turning a constant into a real range
    // shifts the later draws of the same seed.
    return min == max ? min : random.RangeFloat(min, max);
}
void MinMaxFloat::VisitFields(FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
}

Color MinMaxColor::Draw(RandomStream& random) const {
    // One random number blends the four channels together, so the result lies on the line between
    // both colours: black to white gives only greys.
    return min == max ? min : Lerp(min, max, random.Value());
}
void MinMaxColor::VisitFields(FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
}

void ParticleBurst::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
}
void GradientKey::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("color", color);
}
void CurveKey::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
}

// Finds the first key at or after t and mixes it with the key before; keys are expected in
// ascending time. With values 1 at 0.2 and 3 at 0.6, t = 0.3 gives k = 0.25 and the result 1.5.
// Two keys at the same time make a step: t exactly there takes the first, and anything later
// starts from the second.
template <class K, class V, class Get, class Mix>
static V Evaluate(const std::vector<K>& keys, float t, V none, Get get, Mix mix) {
    if (keys.empty())
        return none;
    if (t <= keys.front().time)
        return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float k = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return mix(get(keys[i - 1]), get(keys[i]), k);
        }
    }
    return get(keys.back());
}

Color EvaluateGradient(const std::vector<GradientKey>& keys, float t) {
    return Evaluate(
        keys, t, Color::White(), [](const GradientKey& k) { return k.color; }, Lerp);
}

float EvaluateCurve(const std::vector<CurveKey>& keys, float t) {
    return Evaluate(
        keys, t, 1.0f, [](const CurveKey& k) { return k.value; },
        [](float a, float b, float k) { return a + (b - a) * k; });
}

// ---- Life cycle ----

void ParticleSystem::VisitFields(FieldVisitor& v) {
    // Only settings are visited below; the state of the run (particles, clock, rate carry, flags)
    // is not.
    Drawable::VisitFields(v);
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("startDelay", startDelay);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startRotation", startRotation);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("simulationSpace", simulationSpace);
    v.Field("maxParticles", maxParticles);
    v.Field("useUnscaledTime", useUnscaledTime);
    v.Field("randomSeed", randomSeed);
    v.Field("stopAction", stopAction);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
    v.Field("shape", shape);
    v.Field("radius", radius);
    v.Field("arc", arc);
    v.Field("boxSize", boxSize);
    v.Field("coneAngle", coneAngle);
    v.Field("shapeOffset", shapeOffset);
    v.Field("colorOverLifetime", colorOverLifetime);
    v.Field("sizeOverLifetime", sizeOverLifetime);
    v.Field("texture", texture);
    v.Field("blendMode", blendMode);
    v.Field("renderShape", renderShape);
}

void ParticleSystem::Awake() {
    // Seeding has to precede Play, which already draws the start delay from this stream. Seed 0
    // takes a number from the shared stream and so advances it.
    m_random.Seed(randomSeed != 0 ? uint32_t(randomSeed) : Random::Stream().NextUInt32());
}

void ParticleSystem::OnEnable() {
    if (playOnAwake)
        Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    // Switched off from outside: no stop action for this run.
    m_armed = false;
}

// ---- Control ----

std::vector<ParticleSystem*> ParticleSystem::Subsystems(bool withChildren) {
    if (!withChildren)
        return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

// Restarts the clock but keeps living particles, which still count towards maxParticles. A system
// that is already emitting is skipped, so repeated calls do not reset its cycle; one that has
// stopped emitting starts again even while old particles fade.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Subsystems(withChildren)) {
        // An inactive system cannot run; playing it would keep its parent alive for ever.
        if (!s->gameObject().activeInHierarchy() || (s->m_playing && s->m_emitting))
            continue;
        s->m_playing = true;
        s->m_emitting = true;
        s->m_armed = true;
        s->m_time = 0;
        s->m_rateCarry = 0;
        s->m_delayLeft = std::max(0.0f, s->startDelay.Draw(s->m_random));
    }
}

// The armed flag stays set, so the stop action still comes due once the remaining particles are
// gone.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* s : Subsystems(withChildren)) {
        s->m_playing = false;
        s->m_emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear)
            s->m_particles.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Subsystems(withChildren))
        s->m_particles.clear();
}

// A system waiting out its start delay counts as alive, because Play sets the emitting flag before
// the delay runs.
bool ParticleSystem::IsAlive(bool withChildren) const {
    if (m_emitting || !m_particles.empty())
        return true;
    if (!withChildren)
        return false;
    for (const ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (s != this && (s->m_emitting || !s->m_particles.empty()))
            return true;
    return false;
}

// Disarming before returning makes the action come out once per run; another Play is needed to arm
// it again. Living children hold it back.
ParticleStopAction ParticleSystem::TakeFinishedAction() {
    if (!m_armed || m_emitting || IsAlive(true))
        return ParticleStopAction::None;
    m_armed = false;
    return stopAction;
}

// ---- Simulation ----

void ParticleSystem::Emit(int count) {
    // A zero or negative count emits nothing, and whatever exceeds maxParticles is dropped, not
    // postponed.
    for (int i = 0; i < count && int(m_particles.size()) < maxParticles; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    if (int(m_particles.size()) >= maxParticles)
        return;
    Vec2 pos, dir{0, 1};
    switch (shape) {
    case ParticleShape::Circle: {
        const float a = m_random.RangeFloat(0, arc) * DEG;
        dir = {std::cos(a), std::sin(a)};
        // The square root spreads particles evenly over the area. Without it half of them would
        // start within half the radius, which is only a quarter of the circle.
        pos = dir * (radius * std::sqrt(m_random.Value()));
        break;
    }
    case ParticleShape::Box:
        pos = {(m_random.Value() - 0.5f) * boxSize.x, (m_random.Value() - 0.5f) * boxSize.y};
        break;
    case ParticleShape::Cone: {
        // Across the base, each particle leans out in proportion to how far from the middle it starts.
        const float u = m_random.RangeFloat(-1, 1);
        pos = {u * radius, 0};
        // Lean is measured from straight up, hence sine for x and cosine for y. With radius 1 and
        // coneAngle 25, u = 0.5 starts at x = 0.5 and leans 12.5 degrees. A zero radius gives no
        // spread of positions to lean by, so the lean gets its own draw.
        const float lean = (radius > 0 ? u : m_random.RangeFloat(-1, 1)) * coneAngle * DEG;
        dir = {std::sin(lean), std::cos(lean)};
        break;
    }
    }
    pos += shapeOffset;
    Particle p;
    // Keep the order of these draws: swapping two of them changes the particles a given seed
    // produces. A negative lifetime becomes 0, and such a particle is removed by the next update.
    p.lifetime = std::max(0.0f, startLifetime.Draw(m_random));
    const float speed = startSpeed.Draw(m_random);
    p.size = startSize.Draw(m_random);
    p.rotation = startRotation.Draw(m_random);
    p.color = startColor.Draw(m_random);
    // World particles are placed once, at birth, and do not follow the object afterwards. The
    // direction is normalized after the transform so that the object's scale does not change the
    // speed. Local particles stay in object space and are transformed when drawn.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Mat34 m = transform().localToWorldMatrix();
        p.position = m.MultiplyPoint(Vec3(pos)).xy();
        p.velocity = m.MultiplyVector(Vec3(dir)).xy().Normalized() * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    m_particles.push_back(p);
}

void ParticleSystem::RunEmission(float dt) {
    if (!m_emitting)
        return;
    float t = dt;
    if (m_delayLeft > 0) {
        // The delay uses up only its share of the step: 0.2 s of delay in a 0.5 s step leaves 0.3
        // s of emission.
        const float used = std::min(t, m_delayLeft);
        m_delayLeft -= used;
        t -= used;
        if (m_delayLeft > 0 || !(t > 0))
            return;
    }
    const float cycle = std::max(duration, MIN_DURATION);
    // Splits the step at cycle ends. With a looping cycle of 1 s at 0.9, a step of 0.3 covers 0.9
    // to 1.0 and then 0 to 0.2. The half-open burst window fires a burst at time 0 once per cycle,
    // and one at or past the cycle's length not at all. Time left after the last permitted pass is
    // dropped.
    for (int c = 0; c < MAX_CYCLES_PER_UPDATE && m_emitting && t > 0; ++c) {
        const float from = m_time;
        const float to = std::min(cycle, m_time + t);
        // Bursts at times within [from, to) of this cycle.
        for (const ParticleBurst& b : bursts)
            if (b.time >= from && b.time < to)
                Emit(b.count);
        // Fractions carry over so that low rates survive short steps: 10 per second at 0.016 s
        // adds 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12. Particles refused
        // by the cap are deducted too, so no backlog builds up.
        m_rateCarry += std::max(0.0f, rateOverTime) * (to - from);
        const int n = int(std::floor(m_rateCarry));
        m_rateCarry -= float(n);
        Emit(n);
        t -= to - from;
        m_time = to;
        if (m_time >= cycle) {
            if (looping)
                m_time = 0;
            else
                m_emitting = false;
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0))
        return;
    // Emission comes after this ageing and moving, so new particles are first seen at their
    // starting place with age 0.
    for (Particle& p : m_particles)
        p.age += dt;
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!m_particles.empty()) {
        // Gravity points down in the world. Local particles need it turned into object space, or a
        // rotated object would make them fall sideways.
        Vec2 g{0, -GRAVITY * gravityModifier};
        if (simulationSpace == ParticleSimulationSpace::Local)
            g = transform().worldToLocalMatrix().MultiplyVector(Vec3(g)).xy();
        for (Particle& p : m_particles) {
            // Velocity changes before position, so the new speed already applies to this step.
            p.velocity += g * dt;
            p.position += p.velocity * dt;
        }
    }
    RunEmission(dt);
    // A non-looping system whose emission ended stops playing once its last particle is gone.
    if (m_playing && !m_emitting && m_particles.empty())
        m_playing = false;
}

// ---- Drawing ----

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSimulationSpace::World)
        return p.position;
    return transform().localToWorldMatrix().MultiplyPoint(Vec3(p.position)).xy();
}

void ParticleSystem::Draw(Renderer& r) {
    if (m_particles.empty())
        return;
    const DrawSpace space = screenSpace ? DrawSpace::Screen : DrawSpace::World;
    const TextureId tex =
        texture.empty() ? 0 : SpriteAssets::Texture(r, texture, {PARTICLE_RASTER, PARTICLE_RASTER});
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Mat34 m = local ? transform().localToWorldMatrix() : Mat34{};
    // The quads are only gathered in the loop and drawn at the end, so the previous blend mode
    // must not return before mesh.Draw.
    const BlendMode before = r.GetBlendMode();
    r.SetBlendMode(blendMode);
    MeshBuilder mesh;
    for (const Particle& p : m_particles) {
        // A zero lifetime counts as fully lived, which avoids dividing by zero.
        const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const Color c = p.color * EvaluateGradient(colorOverLifetime, life) * color;
        const float size = p.size * EvaluateCurve(sizeOverLifetime, life);
        if (!(c.a > 0) || !(size > 0))
            continue;
        // Only the position goes through the object's matrix; its scale and rotation leave the
        // particle's own size and angle alone.
        const Vec2 at = local ? m.MultiplyPoint(Vec3(p.position)).xy() : p.position;
        // A texture needs corners to map onto, so a textured system draws quads even when set to
        // Circle.
        if (renderShape == ParticleRenderShape::Circle && tex == 0) {
            r.FillCircle(space, at, size / 2, c);
            continue;
        }
        const float a = p.rotation * DEG;
        // Half a side along the rotated x axis; ay is the same vector turned by 90 degrees. Size 2
        // at 90 degrees gives ax = (0, 1) and ay = (-1, 0).
        const Vec2 ax = Vec2{std::cos(a), std::sin(a)} * (size / 2);
        const Vec2 ay{-ax.y, ax.x};
        const Vec2 corners[4] = {at - ax - ay, at + ax - ay, at + ax + ay, at - ax + ay};
        mesh.AddQuad(corners, c);
    }
    mesh.Draw(r, space, tex);
    r.SetBlendMode(before);
}

Rect ParticleSystem::Bounds() const {
    std::vector<Vec2> points;
    for (const Particle& p : m_particles) {
        const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        // Half the current size, taken at the same point of life as in Draw, so the bounds follow
        // the size curve.
        const float h = p.size * EvaluateCurve(sizeOverLifetime, life) / 2;
        const Vec2 at = WorldPosition(p);
        points.push_back(at - Vec2{h, h});
        points.push_back(at + Vec2{h, h});
    }
    return BoundsOf(points);
}

} // namespace platform
