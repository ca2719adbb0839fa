/*
 * Waits out a delay, then switches the animation by the hero's contact with the trigger.
 */
#include "level_objects/ObjectHint.h"

#include "level_objects/LevelObjectHelpers.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectHint::VisitFields(FieldVisitor& v) {
    v.Field("m_time", m_time);
    v.Field("m_anim", m_anim);
}

void ObjectHint::Start() {
    m_active = false;
    if (GameObject* a = m_anim.Get())
        a->SetActive(false);
    StartCoroutine(IActivate());
}

Routine ObjectHint::IActivate() {
    co_await Seconds(m_time);
    m_active = true;
}

void ObjectHint::OnTriggerStay2D(Collider2D& other) {
    // Tested on every contact step, not just on entry, so a hero already standing in the zone when
    // the delay runs out still gets the hint.
    if (!m_active || !LevelObjects::IsPlayer(other))
        return;
    if (GameObject* a = m_anim.Get(); a && !a->activeSelf())
        a->SetActive(true);
}

void ObjectHint::OnTriggerExit2D(Collider2D& other) {
    if (!m_active || !LevelObjects::IsPlayer(other))
        return;
    if (GameObject* a = m_anim.Get())
        a->SetActive(false);
}
