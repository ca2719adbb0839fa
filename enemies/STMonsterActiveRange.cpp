/*
 * Both trigger callbacks pass through one filter and end as a named message to the monster,
 * carrying a reference to the hero's collider.
 */
#include "enemies/STMonsterActiveRange.h"

#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void STMonsterActiveRange::Relay(Collider2D& other, const char* method) {
    if (!other.gameObject().CompareTag("Player") || other.offset().y < BODY_OFFSET_Y)
        return;
    // With neither a named monster nor a parent, the contact is dropped.
    if (GameObject* monster = m_monster ? m_monster.Get() : gameObject().parent())
        SendMessage(*monster, method, std::any(Ref<Collider2D>(&other)));
}

void STMonsterActiveRange::OnTriggerEnter2D(Collider2D& other) {
    Relay(other, "PlayerInRange");
}

void STMonsterActiveRange::OnTriggerExit2D(Collider2D& other) {
    Relay(other, "PlayerOutRange");
}
