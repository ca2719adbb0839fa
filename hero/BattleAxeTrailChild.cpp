/*
 * Sends the hit event with its own damage record to each interactive object that enters the
 * trigger, once Init has built that record. It is not disarmed by a hit.
 */
#include "hero/BattleAxeTrailChild.h"

#include <any>

#include "enemies/STObjectInteractive.h"
#include "hero/Weapon.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

void BattleAxeTrailChild::Init(int damage) {
    m_damageDealerInfo = PlainRecord(damage, &transform());
    m_ready = true;
}

void BattleAxeTrailChild::OnTriggerEnter2D(platform::Collider2D& other) {
    if (m_ready && other.GetComponent<STObjectInteractive>())
        platform::SendMessage(other.gameObject(), Weapon::EVENT_HIT, std::any(m_damageDealerInfo));
}
