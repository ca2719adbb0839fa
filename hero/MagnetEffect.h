#pragma once
// A short pulse on the hero's coin magnet: each coin that starts flying to the hero shows it, and it hides
// one second after the last one.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class MagnetEffect : public platform::Component {
public:
    static constexpr float PULSE_TIME = 1; // seconds after the last coin

    platform::Ref<platform::GameObject> m_effect;

    // Called by coin pickups (the name is spelled so).
    void EffecttCoolDown();

    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine IHide();
    platform::RoutineHandle m_cooldown;
};
