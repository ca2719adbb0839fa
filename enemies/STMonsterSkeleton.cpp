/*
 * Works out where a throw is aimed from the hero's x and the skeleton's own height, so a jumping
 * hero does not raise the target; with no hero there is no target point.
 */
#include "enemies/STMonsterSkeleton.h"

#include <cmath>

#include "core/SoundManager.h"
#include "hero/STPlayerStats.h"

using namespace platform;

void STMonsterSkeleton::VisitFields(FieldVisitor& v) {
    STMonsterLobber::VisitFields(v);
    v.Field("m_minAttackRange", m_minAttackRange);
}

std::optional<Vec2> STMonsterSkeleton::TargetPoint() {
    const STPlayerStats* hero = Player();
    if (!hero)
        return std::nullopt;
    const Vec2 own = transform().position().xy();
    Vec2 target(hero->transform().position().x, own.y);
    // With a minimum of 3 and m_direction 1, a skeleton at 10 and a hero at 11 give a target of
    // 14; a hero at 13 is targeted directly.
    if (std::fabs(target.x - own.x) < m_minAttackRange)
        target.x += m_minAttackRange * float(m_direction);
    return target;
}

void STMonsterSkeleton::OnAttackStarted() {
    if (!m_audioShoot.empty())
        SoundManager::PlaySound(m_audioShoot.address, false, false);
}

bool STMonsterSkeleton::RandomStepTurns(int roll) const {
    // The wall ray first; the ledge ray only when there is no wall.
    return CheckWall() || CheckAbyss() || roll > 50;
}
