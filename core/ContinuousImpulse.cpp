#include "core/ContinuousImpulse.h"

#include "platform/event/Event.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
ContinuousImpulse::Emitter& InstalledEmitter() {
    static ContinuousImpulse::Emitter emitter;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Statics::Register([] { InstalledEmitter() = nullptr; });
    }
    return emitter;
}
// The drift given to every impulse (metres per second), as the shake was tuned with.
constexpr Vec3 IMPULSE_VELOCITY{0.1f, 0.1f, 0};
} // namespace

void ImpulseDefinition::VisitFields(FieldVisitor& v) {
    v.Field("amplitudeGain", amplitudeGain);
    v.Field("frequencyGain", frequencyGain);
    v.Field("attackTime", attackTime);
    v.Field("sustainTime", sustainTime);
    v.Field("decayTime", decayTime);
    v.Field("impulseDuration", impulseDuration);
}

void ContinuousImpulse::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_impulseDefinition", m_impulseDefinition);
}

void ContinuousImpulse::SetEmitter(Emitter emitter) {
    InstalledEmitter() = std::move(emitter);
}

void ContinuousImpulse::Active(bool active, float duration) {
    m_active = active;
    m_impulseDefinition.impulseDuration = duration;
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
    if (now - LastEventTime > m_impulseDefinition.attackTime + m_impulseDefinition.sustainTime) {
        if (const Emitter& emit = InstalledEmitter())
            emit(m_impulseDefinition, transform().position(), IMPULSE_VELOCITY);
        LastEventTime = now;
    }
}
