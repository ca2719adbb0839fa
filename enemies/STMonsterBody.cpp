/*
 * Each hit goes on by message name, so the parent's type need not be known here; with no parent
 * the hit is dropped.
 */
#include "enemies/STMonsterBody.h"

#include "platform/message/Message.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void STMonsterBody::Reflect(TypeBuilder<STMonsterBody>& t) {
    t.Method("OnHit", &STMonsterBody::OnHit);
}

void STMonsterBody::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    if (GameObject* monster = gameObject().parent())
        SendMessage(*monster, "OnHit", std::any(attackerInfor));
}
