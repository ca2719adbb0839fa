/*
 * Emits overlapping shake impulses while the active flag is up. Active raises the flag and starts
 * a timer coroutine that lowers it; Update polls the clock and passes each due impulse to the
 * emitter. All instances share that one emitter, so SetEmitter redirects every shake at once.
 */
#include "core/ContinuousImpulse.h"

#include "platform/event/Event.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
// Impulses go to the camera module: its manager sums the live ones for every listener (velocity x, y only).
void EmitToCameras(const ImpulseDefinition& definition, Vec3 position, Vec3 velocity) {
    ImpulseManager::Generate(definition, position, velocity.xy());
}

ContinuousImpulse::Emitter& InstalledEmitter() {
    static ContinuousImpulse::Emitter emitter = EmitToCameras;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Statics::Register([] { InstalledEmitter() = EmitToCameras; });
    }
    return emitter;
}
// Direction and strength of every impulse (metres of displacement at full signal), as the shake was tuned.
constexpr Vec3 IMPULSE_VELOCITY{0.1f, 0.1f, 0};
} // namespace

ImpulseDefinition ContinuousImpulse::DefaultDefinition() {
    ImpulseDefinition d;
    d.shape = ImpulseShape::Rumble;
    d.attackTime = 0;
    d.sustainTime = 0.2f;
    d.decayTime = 0.7f;
    return d;
}

void ContinuousImpulse::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_impulseDefinition", m_impulseDefinition);
}

void ContinuousImpulse::SetEmitter(Emitter emitter) {
    InstalledEmitter() = emitter ? std::move(emitter) : Emitter(EmitToCameras);
}

void ContinuousImpulse::Active(bool active, float duration) {
    m_active = active;
    m_impulseDefinition.duration = duration;
    // An earlier timer has to go first: after Active(true, 1) and, half a second later,
    // Active(true, 3), it would end the shake at 1.0 s instead of 3.5 s.
    StopAllCoroutines();
    if (active)
        StartCoroutine(ITimer(duration));
}

Routine ContinuousImpulse::ITimer(float duration) {
    co_await Seconds(duration);
    m_active = false;
}

void ContinuousImpulse::Update(float) {
    if (!m_active)
        return;
    const float now = float(Time::time());
    // With the default envelope the gap is 0 + 0.2 s. LastEventTime is kept across Active calls,
    // so a quick restart still waits out the rest of the gap.
    if (now - LastEventTime > m_impulseDefinition.attackTime + m_impulseDefinition.sustainTime) {
        if (const Emitter& emit = InstalledEmitter())
            emit(m_impulseDefinition, transform().position(), IMPULSE_VELOCITY);
        LastEventTime = now;
    }
}
