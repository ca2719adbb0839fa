/*
 * Runs a cycle of patrol, wind-up, charge and crash, stepped on by the ends of animations.
 * `m_moving` gates the physics step, and `bodyState` decides whether that step walks or charges.
 * When "attack" ends the run begins; when "hit" ends, `AttackComplete()` picks another charge or
 * the patrol.
 */
#include "enemies/STMonsterBonePig.h"

#include "platform/anim/AnimationState.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;

namespace {
WalkForm PigForm() {
    WalkForm f;
    f.guarded = false;
    f.velocity = WalkForm::Velocity::Flat;
    return f;
}
} // namespace

STMonsterBonePig::STMonsterBonePig() : STMonsterCharger(PigForm()) {}

void STMonsterBonePig::VisitFields(FieldVisitor& v) {
    STMonsterCharger::VisitFields(v);
    v.Field("m_walkSpeed", m_walkSpeed);
}

void STMonsterBonePig::Rest() {
    m_moving = true;
    Loop(ANIM_WALK);
    SwitchMoveSound(m_audioWalk);
}

void STMonsterBonePig::FixedUpdate(float) {
    if (isDead() || !startBehaviour || !m_moving)
        return;
    if (!CheckGrounded())
        return;
    Rigidbody2D* body = myRigidbody.Get();
    if (bodyState != State::Attacking) {
        // The turn shows from the next step.
        if (body)
            body->SetVelocity(Vec2(m_walkSpeed * float(m_direction), 0));
        if (CheckWall() || CheckAbyss())
            UpdateDirection(-m_direction);
        return;
    }
    // The charge tests no ledge: it runs off one.
    if (body)
        body->SetVelocity(Vec2(m_runSpeed * float(m_direction), 0));
    if (!CheckWall())
        return;
    if (body)
        body->SetVelocity(Vec2(0, 0));
    // Clearing this makes the following steps return early, so one crash plays its animation,
    // sound and shake once.
    m_moving = false;
    Loop(ANIM_HIT, false);
    WallCrash();
}

void STMonsterBonePig::Attack() {
    if (isDead())
        return;
    STMonsterCharger::Attack();
    FaceHero();
    Loop(ANIM_ATTACK, false);
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(0, 0));
    // Holds the pig in place through the wind-up; `OnAnimComplete` sets it again when "attack"
    // ends.
    m_moving = false;
}

void STMonsterBonePig::OnAnimComplete(TrackEntry& entry) {
    const std::string& name = entry.AnimationName();
    if (name == ANIM_ATTACK) {
        m_moving = true;
        Loop(ANIM_RUN);
        SwitchMoveSound(m_audioRun);
    } else if (name == ANIM_HIT) {
        // The charge ends here, after the crash animation, not at the moment of impact.
        AttackComplete();
    }
}
