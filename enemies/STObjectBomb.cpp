/*
 * Init carries out the whole blast in one call: it sets the damage, spawns the effect, hits what
 * the bomb's own collider overlaps and schedules the removal. The overlap is taken inside that
 * call, so a different radius has to be set with SetSize beforehand. All targets receive the same
 * DamageDealerInfo object.
 */
#include "enemies/STObjectBomb.h"

#include <cmath>
#include <vector>

#include "enemies/EnemySpawn.h"
#include "hero/STGameController.h"
#include "platform/message/Message.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STObjectBomb::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_effectExplosion", m_effectExplosion);
    v.Field("m_contactLayers", m_contactLayers);
    v.Field("m_contactTriggers", m_contactTriggers);
}

void STObjectBomb::Awake() {
    m_damageDealerInfor = std::make_shared<DamageDealerInfo>();
    m_damageDealerInfor->attacker = &transform();
}

float STObjectBomb::GetSize() const {
    const auto* circle = GetComponent<CircleCollider2D>();
    return circle ? circle->radius() : 0;
}

void STObjectBomb::SetSize(float radius) {
    if (auto* circle = GetComponent<CircleCollider2D>(); circle && std::isfinite(radius) && radius >= 0)
        circle->SetRadius(radius);
}

void STObjectBomb::Init(int damage, int scale) {
    // Covers a call that arrives before Awake has made the damage record.
    if (!m_damageDealerInfor)
        Awake();
    m_damageDealerInfor->damage = damage;
    // The effect is placed under the bomb's parent, not under the bomb, so it is not removed along
    // with it.
    if (GameObject* fx =
            EnemySpawn::At(m_effectExplosion, gameObject().parent(), transform().position(), Quat()))
        fx->transform().SetLocalScale(Vec3(float(scale), float(scale), float(scale)));
    HitTargets();
    Destroy(&gameObject(), REMOVE_SECONDS);
}

void STObjectBomb::HitTargets() {
    m_impactCollider = GetComponent<Collider2D>();
    Collider2D* own = m_impactCollider.Get();
    if (!own)
        return;
    ContactFilter2D filter;
    if (m_contactLayers.value != 0) {
        filter.useLayerMask = true;
        filter.layerMask = m_contactLayers.value;
    }
    filter.useTriggers = m_contactTriggers;
    std::vector<Collider2D*> found;
    own->OverlapCollider(filter, found);
    std::vector<Ref<GameObject>> targets;
    for (Collider2D* c : found)
        targets.emplace_back(&c->gameObject());
    bool heroHit = false;
    for (const Ref<GameObject>& t : targets) {
        GameObject* g = t.Get();
        if (!g)
            continue;
        // The hero is hurt once, however many of his colliders the blast covers.
        if (!heroHit && g->CompareTag("Player")) {
            heroHit = true;
            STGameController::HitPlayer(m_damageDealerInfor);
            continue;
        }
        // The payload is the shared pointer itself, so a receiver has to accept a std::shared_ptr
        // to DamageDealerInfo.
        SendMessage(*g, "OnHit", std::any(m_damageDealerInfor));
    }
}
