/*
 * Forwards each hit to the linked boss before taking it itself; in death it first disables its
 * collider, then, once dying is finished, plays its sound and destroys its object.
 */
#include "enemies/STMonsterScarecrow.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STMonsterScarecrow::VisitFields(FieldVisitor& v) {
    STObjectMonster::VisitFields(v);
    v.Field("m_audioDead", m_audioDead);
    v.Field("m_collider", m_collider);
    v.Field("Boss", Boss);
}

void STMonsterScarecrow::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    if (STObjectInteractive* boss = Boss.Get(); boss && attackerInfor) {
        // The boss takes at most what the minion had left before this hit.
        auto share = std::make_shared<DamageDealerInfo>();
        // Worked out before the base OnHit, while m_currentHP still holds the value from before
        // the hit. With 5 left, a hit of 20 sends the boss 5; with 50 left it sends 20.
        share->damage = std::min(int(m_currentHP), attackerInfor->damage);
        share->attacker = &transform();
        SendMessage(boss->gameObject(), "OnHit", std::any(share));
    }
    STObjectMonster::OnHit(attackerInfor);
}

void STMonsterScarecrow::Dead() {
    STObjectMonster::Dead();
    if (Collider2D* c = m_collider.Get())
        c->SetEnabled(false);
}

void STMonsterScarecrow::OnDeadFinish() {
    STObjectMonster::OnDeadFinish();
    if (!m_audioDead.empty())
        SoundManager::PlaySound(m_audioDead.address, false, false);
    Destroy(&gameObject());
}
