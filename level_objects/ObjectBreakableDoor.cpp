/*
 * Keeps the latest damage info from each hit so that, at death, the broken pieces can be turned
 * away from the attacker. The rest of the hit and death handling is left to STObjectInteractive.
 */
#include "level_objects/ObjectBreakableDoor.h"

#include "level_objects/HazardDamage.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace platform;

void ObjectBreakableDoor::VisitFields(FieldVisitor& v) {
    STObjectInteractive::VisitFields(v);
    v.Field("m_effectBroken", m_effectBroken);
    v.Field("m_effectSpawnPos", m_effectSpawnPos);
}

void ObjectBreakableDoor::Awake() {
    STObjectInteractive::Awake();
    m_collider = GetComponent<BoxCollider2D>();
}

void ObjectBreakableDoor::OnDestroy(DestroyReason reason) {
    STObjectInteractive::OnDestroy(reason);
}

void ObjectBreakableDoor::OnHit(const std::shared_ptr<DamageDealerInfo>& info) {
    // Stored before the base class handles the hit, so that if this blow leads to Dead,
    // BrokenScale already sees its attacker.
    m_damageDealer = info;
    STObjectInteractive::OnHit(info);
}

Vec3 ObjectBreakableDoor::BrokenScale() const {
    const Transform* attacker = m_damageDealer ? m_damageDealer->attacker.Get() : nullptr;
    const bool fromLeft = attacker && attacker->position().x < transform().position().x;
    // An attacker at x 2 and a door at x 5 give the plain scale. An attacker on the right, at the
    // same x, or no longer there gives the mirrored one.
    return fromLeft ? Vec3{1, 1, 1} : Vec3{-1, 1, 1};
}

void ObjectBreakableDoor::Dead() {
    STObjectInteractive::Dead();
    const Transform* at = m_effectSpawnPos.Get();
    // The effect hangs from the door's parent, not the door, so it stays visible when the door is
    // switched off below. Without a spawn point it appears at the door's own position.
    if (GameObject* fx = Hazards::SpawnEffect(m_effectBroken, transform().parent(),
                                              at ? at->position() : transform().position())) {
        fx->transform().SetRotation(Quat::Identity());
        fx->transform().SetLocalScale(BrokenScale());
    }
    gameObject().SetActive(false);
    // Switched off, its dead animation cannot run to its end, so the door goes on a timer instead.
    Destroy(&gameObject(), 1);
}

void ObjectBreakableDoor::OnDeadFinish() {
    Destroy(&gameObject());
}
