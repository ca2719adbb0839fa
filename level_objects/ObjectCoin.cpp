/*
 * Lets the hero collect a coin and a magnet pull it. m_stop holds back contact and motion until
 * OnEnable or the ready event clears it; a magnet's touch stores a target for Update to follow,
 * and the hero's touch leads to DoTrigger, which can also be called by name.
 */
#include "level_objects/ObjectCoin.h"

#include "hero/MagnetEffect.h"
#include "level/GameController.h"
#include "level_objects/CoinPickup.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectCoin::Reflect(TypeBuilder<ObjectCoin>& b) {
    b.Method("OnReadyPlay", &ObjectCoin::OnReadyPlay).Method("DoTrigger", &ObjectCoin::DoTrigger);
}

void ObjectCoin::VisitFields(FieldVisitor& v) {
    v.Field("m_effect", m_effect);
    v.Field("m_text", m_text);
    v.Field("m_audioCollect", m_audioCollect);
}

void ObjectCoin::Awake() {
    m_stop = true;
    Listen(GameController::readyPlayEvent, [this] { OnReadyPlay(); });
}

void ObjectCoin::OnTriggerEnter2D(Collider2D& other) {
    if (m_stop || m_collected)
        return;
    GameObject& g = other.gameObject();
    // The first magnet is kept, so further magnet contacts do not start its cooldown again while
    // it lives.
    if (g.CompareTag("magnet") && !m_target) {
        m_target = &g;
        if (MagnetEffect* magnet = g.GetComponent<MagnetEffect>())
            magnet->EffecttCoolDown();
    }
    if (LevelObjects::IsPlayer(other))
        DoTrigger();
}

void ObjectCoin::Update(float) {
    GameObject* target = m_target.Get();
    if (!target || m_stop)
        return;
    // A gap of 10 shrinks to 8, then 6.4, so the pull slows as the coin nears; collecting still
    // takes the hero's own contact.
    LevelObjects::MoveToward(gameObject(), target->transform().position(), FOLLOW_FRACTION);
}

void ObjectCoin::DoTrigger() {
    if (m_collected)
        return;
    // One contact only: another collider of the hero arriving in the same step finds the coin taken.
    m_collected = true;
    m_stop = true;
    CoinPickup::Collect(gameObject(), m_effect, m_text, m_audioCollect);
    GameController::ObjectDestroyed(&gameObject());
    Destroy(&gameObject());
}
