/*
 * Turns the skeleton part of the way toward the hero on each Aim call and fires along the
 * direction that call left in m_lookDirection, so a shot needs an earlier Aim that found the hero.
 */
#include "enemies/STMonsterScout.h"

#include <cmath>

#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"

using namespace platform;

void STMonsterScout::VisitFields(FieldVisitor& v) {
    STMonsterTurret::VisitFields(v);
    v.Field("m_lerpTime", m_lerpTime);
}

void STMonsterScout::Aim() {
    const STPlayerStats* hero = Player();
    if (!hero)
        return;
    const Vec2 own = CenterPosition().xy();
    const Vec2 to = hero->transform().position().xy() + Vec2(0, 1) - own;
    m_lookDirection = to.Magnitude() < 1e-5f ? Vec2(0, 0) : to.Normalized();
    SkeletonAnimation* anim = skeleton.Get();
    if (!anim)
        return;
    // The art faces left: the turn is measured from the left.
    const float target = Math::SignedAngle(Vec2(-1, 0), m_lookDirection);
    Transform& t = anim->transform();
    float current = t.localEulerAngles().z;
    // Brings a reading such as 350 down to -10, to match the signed target angle.
    if (current > 180)
        current -= 360;
    // Wraps the turn to the shorter way round: target 170 and current -170 give 880, 160 after
    // fmod, and so a turn of -20 instead of 340.
    float delta = std::fmod(target - current + 540.f, 360.f) - 180.f;
    t.SetLocalRotation(Quat::Euler(0, 0, current + delta * m_lerpTime));
}

void STMonsterScout::Shoot() {
    // The direction aimed at when the attack began: aiming stops while it attacks.
    if (m_lookDirection.SqrMagnitude() < 1e-10f)
        return;
    const Vec3 ahead(m_lookDirection.x, m_lookDirection.y, 0);
    Fire(CenterPosition() + ahead, m_lookDirection);
}
