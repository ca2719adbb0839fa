/*
 * Fixes the target point on the first request of an attack and keeps it until AttackComplete
 * clears it, so moving or turning between throws does not shift it.
 */
#include "enemies/STMonsterStaffens.h"

using namespace platform;

void STMonsterStaffens::VisitFields(FieldVisitor& v) {
    STMonsterLobber::VisitFields(v);
    v.Field("m_attackRange", m_attackRange);
}

std::optional<Vec2> STMonsterStaffens::TargetPoint() {
    if (!m_targetPos) {
        const Vec2 own = transform().position().xy();
        const float ahead = transform().localScale().x < 0 ? -m_attackRange : m_attackRange;
        m_targetPos = Vec2(own.x + ahead, own.y);
    }
    return m_targetPos;
}

void STMonsterStaffens::AttackComplete() {
    STMonsterLobber::AttackComplete();
    m_targetPos.reset();
}
