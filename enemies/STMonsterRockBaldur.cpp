/*
 * Turns one attack into a chain of three animations. Attack stops the body and starts the curl,
 * OnAnimComplete begins the roll when the curl ends, and FixedUpdate drives the roll until a wall
 * or a hit raises m_hitWall or m_hitByWeapon. A later grounded step answers the flag with the
 * uncurl, whose completion ends the attack and starts the detection delay. m_canDetect stays false
 * from Attack until that delay has run.
 */
#include "enemies/STMonsterRockBaldur.h"

#include <cmath>

#include "core/HurtFlashEffect.h"
#include "platform/anim/AnimationState.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;

namespace {
WalkForm BaldurForm() {
    WalkForm f;
    f.guarded = false;
    f.velocity = WalkForm::Velocity::Flat;
    f.sound = WalkForm::Sound::Follows;
    return f;
}
// The bounce off a wall: the up vector turned 30 degrees away from the wall.
constexpr float BOUNCE_X = 0.5f, BOUNCE_Y = 0.866f;
} // namespace

STMonsterRockBaldur::STMonsterRockBaldur() : STMonsterCharger(BaldurForm()) {}

void STMonsterRockBaldur::VisitFields(FieldVisitor& v) {
    STMonsterCharger::VisitFields(v);
    v.Field("m_delayDetect", m_delayDetect);
    v.Field("m_hitWallKnockbackStrength", m_hitWallKnockbackStrength);
    v.Field("m_flashEffect", m_flashEffect);
}

void STMonsterRockBaldur::Awake() {
    STMonsterCharger::Awake();
    m_canDetect = true;
}

void STMonsterRockBaldur::OnEnable() {
    if (BodySimulated())
        Rest();
}

void STMonsterRockBaldur::Rest() {
    m_moving = false;
    Loop(ANIM_IDLE);
}

void STMonsterRockBaldur::Attack() {
    if (isDead())
        return;
    STMonsterCharger::Attack();
    FaceHero();
    Loop(ANIM_START_ROLL, false);
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(0, 0));
    // Stays false until the curl animation completes, so FixedUpdate does not push the body while
    // it is still curling.
    m_moving = false;
    m_canDetect = false;
}

void STMonsterRockBaldur::OnAnimComplete(TrackEntry& entry) {
    const std::string& name = entry.AnimationName();
    if (name == ANIM_START_ROLL) {
        m_moving = true;
        Loop(ANIM_ROLL);
        SwitchMoveSound(m_audioRun);
    } else if (name == ANIM_END_ROLL) {
        AttackComplete();
        StartCoroutine(IDelaySetCanDetect());
    }
}

Routine STMonsterRockBaldur::IDelaySetCanDetect() {
    co_await Seconds(m_delayDetect);
    m_canDetect = true;
}

void STMonsterRockBaldur::FixedUpdate(float) {
    if (isDead() || !startBehaviour)
        return;
    const bool grounded = CheckGrounded();
    // Asking for ground lets the bounce play out in the air before the uncurl. Clearing the flag
    // keeps the uncurl from restarting on each step.
    if (m_hitWall && grounded) {
        m_hitWall = false;
        Loop(ANIM_END_ROLL, false);
        return;
    }
    if (m_hitByWeapon && grounded) {
        m_hitByWeapon = false;
        Loop(ANIM_END_ROLL, false);
        return;
    }
    if (!m_moving || !grounded || bodyState != State::Attacking)
        return;
    Rigidbody2D* body = myRigidbody.Get();
    if (body)
        body->SetVelocity(Vec2(m_runSpeed * float(m_direction), 0));
    // Rolling, it tests no ledge.
    if (!CheckWall())
        return;
    if (body) {
        body->SetVelocity(Vec2(0, 0));
        // The roll's speed was zeroed first, so the bounce is this impulse alone. Rolling right
        // (direction 1) with a strength of 10 gives (-5, 8.66): back to the left and up.
        const Vec2 impulse = Vec2(-BOUNCE_X * float(m_direction), BOUNCE_Y) * m_hitWallKnockbackStrength;
        if (body->isDynamic() && knockbackStrength > 0 && std::isfinite(impulse.x) &&
            std::isfinite(impulse.y))
            body->AddForce(impulse, ForceMode2D::Impulse);
    }
    m_moving = false;
    m_hitWall = true;
    // Turned only now, because the impulse above needs the direction of the roll.
    UpdateDirection(-m_direction);
    StopSoundWalk();
    WallCrash();
}

void STMonsterRockBaldur::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    STMonsterCharger::OnHit(attackerInfor);
    if (HurtFlashEffect* flash = m_flashEffect.Get())
        flash->Flash();
    // Without hitStopAttack a hit flashes but leaves the roll running.
    if (hitStopAttack) {
        m_moving = false;
        m_hitByWeapon = true;
    }
}
