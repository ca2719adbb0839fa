/*
 * Turns the player's contact into one key message, then destroys its object or switches it off.
 */
#include "level_objects/ObjectTrigger.h"

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectTrigger::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_value", m_value);
    v.Field("m_persistent", m_persistent);
}

void ObjectTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (m_stop || !LevelObjects::IsPlayer(other))
        return;
    // Set before DoTrigger, so that a contact arriving while the key is being handled cannot send
    // it again.
    m_stop = true;
    GameController::DoTrigger(m_key, m_value, {});
    if (!m_persistent) {
        Destroy(&gameObject());
        return;
    }
    gameObject().SetActive(false);
    m_stop = false;
}
