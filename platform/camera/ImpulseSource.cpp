/*
 * Packs the component's fields into an ImpulseDefinition and passes it to ImpulseManager. Each way
 * of generating ends in GenerateImpulseAt, which builds the definition anew, so a field edited at
 * run time is picked up by the next impulse.
 */
#include "platform/camera/ImpulseSource.h"

#include "platform/scene/Transform.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {

ImpulseDefinition ImpulseSource::Definition() const {
    ImpulseDefinition d;
    d.shape = shape;
    d.duration = impulseDuration;
    d.amplitudeGain = amplitudeGain;
    d.customCurve = customCurve;
    d.attackTime = attackTime;
    d.sustainTime = sustainTime;
    d.decayTime = decayTime;
    return d;
}

void ImpulseSource::GenerateImpulse(float force) {
    GenerateImpulseAt(transform().position(), defaultVelocity * force);
}

void ImpulseSource::GenerateImpulseWithVelocity(Vec3 velocity) {
    GenerateImpulseAt(transform().position(), velocity);
}

void ImpulseSource::GenerateImpulseAt(Vec3 position, Vec3 velocity) {
    // Only the x and y of the velocity go on: (0, -1, 5) shakes the same as (0, -1, 0).
    ImpulseManager::Generate(Definition(), position, velocity.xy());
}

void ImpulseSource::Reflect(TypeBuilder<ImpulseSource>& t) {
    // The cast selects the overload without arguments; the bare name would be ambiguous with the
    // one that takes a force.
    t.Method("GenerateImpulse", static_cast<void (ImpulseSource::*)()>(&ImpulseSource::GenerateImpulse));
}

void ImpulseSource::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("shape", shape);
    v.Field("impulseDuration", impulseDuration);
    v.Field("defaultVelocity", defaultVelocity);
    v.Field("amplitudeGain", amplitudeGain);
    v.Field("customCurve", customCurve);
    v.Field("attackTime", attackTime);
    v.Field("sustainTime", sustainTime);
    v.Field("decayTime", decayTime);
}

} // namespace platform
