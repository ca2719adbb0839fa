/*
 * Heals the hero on first touch, plays a sound and removes the potion.
 */
#include "level_objects/STObjectHealPotion.h"

#include "hero/STGameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void STObjectHealPotion::Reflect(TypeBuilder<STObjectHealPotion>& b) {
    b.Method("OnTrigger", &STObjectHealPotion::OnTrigger);
}

void STObjectHealPotion::VisitFields(FieldVisitor& v) {
    v.Field("m_healthPoints", m_healthPoints);
    v.Field("m_audioCollect", m_audioCollect);
}

void STObjectHealPotion::OnTrigger(Ref<Collider2D> other) {
    if (m_stop || !other || !LevelObjects::IsPlayer(*other))
        return;
    // Set before anything else happens, so a second hero collider arriving before the object is
    // gone cannot heal again.
    m_stop = true;
    LevelObjects::Sound(m_audioCollect);
    STGameController::UpdatePlayerHp(m_healthPoints);
    Destroy(&gameObject());
}
