/*
 * Both trigger callbacks lead to TryTake, which adds the coins and destroys the object once a
 * collider tagged "Player" touches it after the delay set in Start.
 */
#include "enemies/STMonsterLoot.h"

#include "core/SoundManager.h"
#include "level/GameController.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace platform;

void STMonsterLoot::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_coins", m_coins);
    v.Field("m_audioCollect", m_audioCollect);
    v.Field("m_pickupDelay", m_pickupDelay);
}

void STMonsterLoot::Start() {
    m_readyTime = Time::time() + m_pickupDelay;
}

void STMonsterLoot::TryTake(const Collider2D& other) {
    if (m_taken || Time::time() < m_readyTime || !other.gameObject().CompareTag("Player"))
        return;
    // Set before the payout, so another callback cannot pay twice.
    m_taken = true;
    GameController::UpdateCoin(m_coins);
    if (!m_audioCollect.empty())
        SoundManager::PlaySound(m_audioCollect.address, false, false);
    Destroy(&gameObject());
}

void STMonsterLoot::OnTriggerEnter2D(Collider2D& other) {
    TryTake(other);
}

// A hero already touching it when the delay ends causes no new enter, so staying must try too.
void STMonsterLoot::OnTriggerStay2D(Collider2D& other) {
    TryTake(other);
}
