/*
 * Two pickups that only the hero can take, each once: one marks the level result for the special
 * spin, the other completes a quest objective. Each sets its flag before acting, so a repeated
 * contact has no effect.
 */
#include "level_objects/ObjectSuperSpin.h"

#include "core/MainModel.h"
#include "level/GameController.h"
#include "level/QuestList.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Scene.h"

using namespace platform;

void ObjectSuperSpin::VisitFields(FieldVisitor& v) {
    v.Field("m_collectSound", m_collectSound);
    v.Field("m_sprite", m_sprite);
}

void ObjectSuperSpin::OnTriggerEnter2D(Collider2D& other) {
    if (m_taken || !LevelObjects::IsPlayer(other))
        return;
    m_taken = true;
    // Without a level result the token is still collected, but no spin is recorded.
    if (MainModel::levelResult)
        MainModel::levelResult->superSpin = true;
    GameController::ObjectCollected(m_sprite, transform().position());
    LevelObjects::Sound(m_collectSound);
    Destroy(&gameObject());
}

// Only the hero claims the egg: a monster or a crate brushing against it must not complete the quest.
void ObjectDragonEgg::OnTriggerEnter2D(Collider2D& other) {
    if (m_claimed || !LevelObjects::IsPlayer(other))
        return;
    m_claimed = true;
    // An egg without a quest component simply disappears.
    if (QuestCompletion* quest = GetComponent<QuestCompletion>())
        quest->CompleteObjective();
    Destroy(&gameObject());
}
