/*
 * Feeds one constant speed into the inherited patrol step on every physics step and leaves the
 * rays, turning and velocity to it.
 */
#include "enemies/STMonsterUndeadWanderer.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/MathUtil.h"

using namespace platform;

void STMonsterUndeadWanderer::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    v.Field("m_moveSpeed", m_moveSpeed);
}

void STMonsterUndeadWanderer::OnEnable() {
    // A speed of about 0, or a body outside the simulation, starts no walking sound.
    if (!Math::Approximately(m_moveSpeed, 0) && BodySimulated())
        PlaySoundWalk();
}

void STMonsterUndeadWanderer::FixedUpdate(float) {
    PatrolStep(m_moveSpeed);
}

void STMonsterUndeadWanderer::PauseBehaviour() {
    STMonsterWalker::PauseBehaviour();
    // A paused walker keeps walking in place rather than standing idle.
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_WALK, true);
}
