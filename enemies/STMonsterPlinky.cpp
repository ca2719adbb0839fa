/*
 * Divides the circle into whole-degree steps and fires one bullet per step from CenterPosition().
 */
#include "enemies/STMonsterPlinky.h"

#include "platform/math/MathUtil.h"

using namespace platform;

void STMonsterPlinky::VisitFields(FieldVisitor& v) {
    STMonsterTurret::VisitFields(v);
    v.Field("m_bulletPerShoot", m_bulletPerShoot);
    v.Field("m_firstShootDirection", m_firstShootDirection);
}

void STMonsterPlinky::Shoot() {
    if (m_bulletPerShoot <= 0)
        return;
    // The return above keeps zero out of this division; seven bullets give 51, the last at 306
    // degrees.
    const int step = 360 / m_bulletPerShoot;
    for (int i = 0; i < m_bulletPerShoot; ++i) {
        const Vec2 direction = Math::Rotate(m_firstShootDirection, float(step * i)).Normalized();
        Fire(CenterPosition(), direction);
    }
}
