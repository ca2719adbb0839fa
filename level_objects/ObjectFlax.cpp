/*
 * Lays out and arms spike strips: the parent holds the settings and sizes its halves on Awake,
 * while a child component on each half handles contacts and reads the damage from the parent. The
 * two child types differ in how they hurt: one goes through Hazards::HeartContact, the other
 * through a DamageRecord built in Start. The latter also follows the hero's immunity event to
 * change whom its push region affects.
 */
#include "level_objects/ObjectFlax.h"

#include "hero/STGameController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

using namespace platform;

void FlaxStrip::VisitFields(FieldVisitor& v) {
    v.Field("m_width", m_width);
    v.Field("m_forceMagnitude", m_forceMagnitude);
    v.Field("m_left", m_left);
    v.Field("m_right", m_right);
    v.Field("m_item", m_item);
}

void FlaxStrip::Awake() {
    ResizeWidth();
    UpdateForce();
}

void FlaxStrip::ResizeWidth() {
    BoxCollider2D* left = m_left.Get();
    BoxCollider2D* right = m_right.Get();
    if (left && right) {
        // With the default width of 5 each half is 2.5 wide and centred at -1.25 or 1.25, so the
        // two meet at 0. Heights are kept, and the right half takes the left one's y.
        left->SetSize({m_width / 2, left->size().y});
        right->SetSize({m_width / 2, right->size().y});
        const float y = left->transform().localPosition().y;
        left->transform().SetLocalPosition({-m_width / 4, y, 0});
        right->transform().SetLocalPosition({m_width / 4, y, 0});
    }
    if (SpriteRenderer* item = m_item.Get())
        item->size.x = m_width;
}

void FlaxStrip::UpdateForce() {
    // A missing half, or one without a push region, is skipped and the other still gets its force.
    for (BoxCollider2D* half : {m_left.Get(), m_right.Get()})
        if (half)
            if (auto* push = half->GetComponent<AreaEffector2D>())
                push->forceMagnitude = float(m_forceMagnitude);
}

void ObjectFlax::VisitFields(FieldVisitor& v) {
    FlaxStrip::VisitFields(v);
    v.Field("m_instantKill", m_instantKill);
}

void ObjectFlaxChild::Awake() {
    // Looks only at the direct parent, so the half must sit immediately under the strip.
    if (Transform* parent = transform().parent())
        m_flax = parent->gameObject().GetComponent<ObjectFlax>();
}

void ObjectFlaxChild::OnTriggerEnter2D(Collider2D& other) {
    const ObjectFlax* flax = m_flax.Get();
    if (!flax || other.gameObject().IsPendingDestroy())
        return;
    Hazards::HeartContact(other, flax->InstantKill() ? -10 : -1, &transform());
}

void STObjectFlax::VisitFields(FieldVisitor& v) {
    FlaxStrip::VisitFields(v);
    v.Field("m_playerDamage", m_playerDamage);
    v.Field("m_monsterDamage", m_monsterDamage);
}

void STObjectFlaxChild::Start() {
    m_areaEffector = GetComponent<AreaEffector2D>();
    if (Transform* parent = transform().parent())
        m_flax = parent->gameObject().GetComponent<STObjectFlax>();
    // Without a strip on the parent the record stays unbuilt, and OnTriggerEnter2D then ignores
    // every contact.
    if (const STObjectFlax* flax = m_flax.Get())
        m_damageDealerInfor.Build(flax->m_playerDamage, &transform());
    Listen(STGameController::updatePlayerImmunityEvent,
           [this](bool active, bool fromHit) { OnImmunity(active, fromHit); });
}

void STObjectFlaxChild::OnImmunity(bool active, bool) {
    AreaEffector2D* push = m_areaEffector.Get();
    if (!push)
        return;
    const int player = Layers::IndexOf("player");
    // A negative index means no such layer; shifting by it would be undefined.
    if (player < 0)
        return;
    const uint32_t bit = 1u << player;
    // Clears or sets the one player bit and leaves other layers alone: with the player on layer 3
    // the bit is 8, so mask 15 becomes 7 during immunity and 15 again after. The end of immunity
    // sets the bit even if the mask lacked it before.
    push->SetColliderMask(active ? push->colliderMask() & ~bit : push->colliderMask() | bit);
}

void STObjectFlaxChild::OnTriggerEnter2D(Collider2D& other) {
    const STObjectFlax* flax = m_flax.Get();
    if (!flax || !m_damageDealerInfor.built())
        return;
    // Both amounts are read from the strip at each contact, so a change to its settings counts
    // from the next hit.
    m_damageDealerInfor.Contact(other, flax->m_playerDamage, flax->m_monsterDamage);
}
