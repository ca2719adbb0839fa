/*
 * Collects a loose coin when the hero touches it and pulls it towards a magnet that has touched
 * it. Both kinds of contact arrive in OnTrigger, which stores the magnet as the target that Update
 * then follows.
 */
#include "level_objects/ObjectSingleCoinPhysics.h"

#include "hero/MagnetEffect.h"
#include "level_objects/CoinPickup.h"
#include "level_objects/LevelObjectHelpers.h"
#include "level_objects/ObjectCoin.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectSingleCoinPhysics::Reflect(TypeBuilder<ObjectSingleCoinPhysics>& b) {
    b.Method("OnTrigger", &ObjectSingleCoinPhysics::OnTrigger);
}

void ObjectSingleCoinPhysics::VisitFields(FieldVisitor& v) {
    v.Field("m_effect", m_effect);
    v.Field("m_text", m_text);
    v.Field("m_audioCollect", m_audioCollect);
}

void ObjectSingleCoinPhysics::OnTrigger(Ref<Collider2D> other) {
    Collider2D* c = other.Get();
    if (!c || m_collected)
        return;
    GameObject& g = c->gameObject();
    // Tested before m_stop, so a magnet met before Start is remembered and the pull begins once
    // the coin is live.
    if (g.CompareTag("magnet")) {
        m_target = &g;
        if (MagnetEffect* magnet = g.GetComponent<MagnetEffect>())
            magnet->EffecttCoolDown();
    }
    if (m_stop || !LevelObjects::IsPlayer(*c))
        return;
    // Set before paying out, so another contact before the coin is gone cannot pay twice.
    m_collected = m_stop = true;
    CoinPickup::Collect(gameObject(), m_effect, m_text, m_audioCollect);
    Destroy(&gameObject());
}

void ObjectSingleCoinPhysics::Update(float) {
    GameObject* target = m_target.Get();
    if (!target || m_stop)
        return;
    LevelObjects::MoveToward(gameObject(), target->transform().position(), ObjectCoin::FOLLOW_FRACTION);
}
