/*
 * Shows an effect object and restarts its hide timer on each call.
 */
#include "hero/MagnetEffect.h"

#include "platform/template/FieldVisitor.h"

using namespace platform;

void MagnetEffect::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_effect", m_effect);
}

void MagnetEffect::EffecttCoolDown() {
    if (GameObject* effect = m_effect.Get())
        effect->SetActive(true);
    // Without this the older timer would hide the effect early: calls at 0 s and 0.6 s hide it at
    // 1.6 s.
    m_cooldown.Stop();
    m_cooldown = StartCoroutine(IHide());
}

Routine MagnetEffect::IHide() {
    co_await Seconds(PULSE_TIME);
    if (GameObject* effect = m_effect.Get())
        effect->SetActive(false);
    m_cooldown = RoutineHandle();
}
