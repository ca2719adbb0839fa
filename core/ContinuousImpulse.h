#pragma once
// Keeps a camera shake going for a given time: each time the previous impulse has run through its attack and
// sustain, a new one is emitted at this object's position. The camera's impulse listener receives them
// through the emitter the camera module installs.
#include <functional>

#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

// The designer's impulse: its strength and its time envelope (seconds).
struct ImpulseDefinition {
    float amplitudeGain = 1;
    float frequencyGain = 1;
    float attackTime = 0;
    float sustainTime = 0.2f;
    float decayTime = 0.7f;
    float impulseDuration = 0.2f;
    void VisitFields(platform::FieldVisitor& v);
};

class ContinuousImpulse : public platform::Component {
public:
    using Emitter = std::function<void(const ImpulseDefinition& definition, platform::Vec3 position,
                                       platform::Vec3 velocity)>;

    bool m_active = false;
    ImpulseDefinition m_impulseDefinition;
    float LastEventTime = 0; // game time of the last impulse

    // On for `duration` seconds of game time, or off at once.
    void Active(bool active, float duration);

    // Where impulses go; none installed drops them (the camera module installs its listener).
    static void SetEmitter(Emitter emitter);

    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine ITimer(float duration);
};
