/*
 * Turns the hero's touch on a trail piece into a hit, using a damage record that Init builds and
 * the piece's hits share.
 */
#include "enemies/STObjectDealDamageTrailChild.h"

#include "hero/STGameController.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void STObjectDealDamageTrailChild::Init(int damage) {
    m_damageDealerInfo = std::make_shared<DamageDealerInfo>();
    m_damageDealerInfo->damage = damage;
    m_damageDealerInfo->critical = false;
    m_damageDealerInfo->attacker = &transform();
    m_ready = true;
}

void STObjectDealDamageTrailChild::OnTriggerEnter2D(Collider2D& other) {
    // Before Init there is no record to pass on, so touches are ignored.
    if (m_ready && other.gameObject().CompareTag("Player"))
        STGameController::HitPlayer(m_damageDealerInfo);
}
