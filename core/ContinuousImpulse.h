#pragma once
// Keeps a camera shake going for a given time: each time the previous impulse has run through its attack and
// sustain, a new one is emitted at this object's position into the camera's impulse manager, where every
// ImpulseListener feels it.
#include <functional>

#include "platform/camera/ImpulseManager.h"
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class ContinuousImpulse : public platform::Component {
public:
    using Emitter = std::function<void(const platform::ImpulseDefinition& definition, platform::Vec3 position,
                                       platform::Vec3 velocity)>;

    bool m_active = false;
    // A rumble shaped by its envelope (seconds): each impulse lasts attack + sustain + decay, and the next
    // one starts when attack + sustain have passed, so they overlap through the decays.
    platform::ImpulseDefinition m_impulseDefinition = DefaultDefinition();
    float LastEventTime = 0; // game time of the last impulse

    // On for `duration` seconds of game time, or off at once.
    void Active(bool active, float duration);

    // Where impulses go: the camera's ImpulseManager unless replaced (tests); an empty emitter restores it.
    static void SetEmitter(Emitter emitter);
    static platform::ImpulseDefinition DefaultDefinition();

    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine ITimer(float duration);
};
