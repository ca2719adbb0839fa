/*
 * Pushes a ball sideways with a steady force and passes the monsters it meets on to a damage
 * record. Awake fixes the direction and lets the ball through the hero, Start releases it, and
 * each physics step then adds force until Move(false) is called. OnHitMonster is reached by name
 * through Reflect.
 */
#include "level_objects/STObjectBallDuvAduv.h"

#include <vector>

#include "enemies/STObjectMonster.h"
#include "hero/STPlayerController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "level_objects/ObjectRock.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

void STObjectBallDuvAduv::VisitFields(FieldVisitor& v) {
    v.Field("m_force", m_force);
    v.Field("m_moveLeft", m_moveLeft);
    v.Field("m_ball", m_ball);
    v.Field("m_rigidbody", m_rigidbody);
    v.Field("m_collider", m_collider);
}

void STObjectBallDuvAduv::Reflect(TypeBuilder<STObjectBallDuvAduv>& b) {
    b.Method("Move", &STObjectBallDuvAduv::Move);
    b.Method("OnHitMonster", &STObjectBallDuvAduv::OnHitMonster);
}

void STObjectBallDuvAduv::Awake() {
    if (STPlayerController* hero = LevelObjects::FindHero())
        if (const Collider2D* ball = m_collider.Get())
            for (Collider2D* c : hero->gameObject().GetComponents<Collider2D>())
                Physics2D::IgnoreCollision(*c, *ball);
    m_damageDealerInfor.Build(CRUSH_DAMAGE, &transform());
    // Read once: changing m_moveLeft later does not turn the ball.
    m_direction = m_moveLeft ? -1 : 1;
}

void STObjectBallDuvAduv::Start() {
    m_canMove = true;
}

// Stopping ends only the push, and the ball keeps the speed it has.
void STObjectBallDuvAduv::Move(bool toMove) {
    m_canMove = toMove;
}

void STObjectBallDuvAduv::Update(float) {
    SpinWithSpeed(m_ball.Get(), m_rigidbody.Get());
}

void STObjectBallDuvAduv::FixedUpdate(float) {
    // A force, not a set speed, so the ball gathers pace; with the default 20 and m_moveLeft set,
    // it is -20 along x.
    if (Rigidbody2D* body = m_rigidbody.Get(); body && m_canMove)
        body->AddForce(Vec2{1, 0} * (m_force * float(m_direction)));
}

void STObjectBallDuvAduv::OnHitMonster(Ref<Collider2D> other) {
    const Collider2D* c = other.Get();
    if (!c)
        return;
    if (STObjectMonster* monster = c->gameObject().GetComponent<STObjectMonster>())
        m_damageDealerInfor.HitMonster(*monster, CRUSH_DAMAGE);
}
