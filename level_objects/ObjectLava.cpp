/*
 * A hero's entry starts two routines side by side: IPlayerDead waits out the delay and kills,
 * while IPlayerSank adds weight frame by frame. They share m_player, which keeps the body and its
 * old values, and m_killing, which is true from entry until the kill is done. The exit handler
 * releases the hero only once m_killing is false, so drifting out during the sinking does not save
 * him. Subclasses choose which hero colliders count, what sinking costs and how the kill is made;
 * monsters run on routines of their own.
 */
#include "level_objects/ObjectLava.h"

#include <cmath>

#include "enemies/STObjectMonster.h"
#include "hero/STGameModel.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

Rigidbody2D* MovingBodyOf(const Collider2D& other) {
    Rigidbody2D* body = other.attachedRigidbody();
    return body && !body->isStatic() && !other.gameObject().IsPendingDestroy() ? body : nullptr;
}

bool HeldHero::Take(Collider2D& other) {
    Rigidbody2D* body = MovingBodyOf(other);
    if (m_holding || !body)
        return false;
    // The old mass and gravity scale are read here, so a caller must take the hero before changing
    // either, or Restore would bring back the lava's values.
    m_body = body;
    m_holding = true;
    m_mass = body->mass();
    m_gravityScale = body->gravityScale();
    return true;
}

void HeldHero::Restore() {
    if (Rigidbody2D* body = m_body.Get()) {
        body->SetMass(m_mass);
        body->SetGravityScale(m_gravityScale);
    }
    m_body = nullptr;
    m_holding = false;
}

bool HeldHero::Holds(const Collider2D& other) const {
    // The middle test matters when the held body is gone: a collider without a body would
    // otherwise match it, null against null.
    return m_holding && m_body.Get() && other.attachedRigidbody() == m_body.Get();
}

void LavaPool::VisitFields(FieldVisitor& v) {
    v.Field("m_delayKillTime", m_delayKillTime);
    v.Field("m_audioSank", m_audioSank);
}

void LavaPool::OnTriggerEnter2D(Collider2D& other) {
    Rigidbody2D* body = MovingBodyOf(other);
    if (!body)
        return;
    LevelObjects::Sound3D(m_audioSank, other.transform().position(), 10);
    if (LevelObjects::IsPlayer(other)) {
        // Take comes last because it is the only test that changes state. A second collider of a
        // hero already held stops at the earlier ones.
        if (m_killing || m_player.holding() || !Accepts(other) || !m_player.Take(other))
            return;
        m_killing = true;
        m_deadRoutine = StartCoroutine(IPlayerDead());
        body->SetGravityScale(0.5f);
        body->SetVelocity({0, -1});
        return;
    }
    if (other.gameObject().CompareTag("object-box")) {
        // Set rather than added, so a crate that falls in again still weighs 40.
        body->SetMass(40);
        return;
    }
    OnOtherEnter(other);
}

Routine LavaPool::IPlayerDead() {
    m_sankRoutine.Stop();
    m_sankRoutine = StartCoroutine(IPlayerSank());
    GameController::ActiveInput(false);
    co_await Seconds(m_delayKillTime);
    // Fetched after the wait, as the body may have been destroyed meanwhile; Kill then receives
    // null.
    Rigidbody2D* body = m_player.body();
    if (body)
        body->SetGravityScale(DeadGravityScale());
    Kill(body);
    m_killing = false;
    m_sankRoutine.Stop();
}

Routine LavaPool::IPlayerSank() {
    co_await Seconds(0.5);
    while (Rigidbody2D* body = m_player.body()) {
        WhileSinking();
        // The growth is per frame, not per second: at 60 frames a second, the 1.5 s left of a 2 s
        // delay add about 45. The loop ends by itself once the body is gone or Restore has
        // forgotten it.
        body->SetMass(body->mass() + 0.5f);
        co_await NextFrame();
    }
}

void LavaPool::OnTriggerExit2D(Collider2D& other) {
    if (!MovingBodyOf(other))
        return;
    if (LevelObjects::IsPlayer(other) && !m_killing && m_player.Holds(other)) {
        // In the current lava this also demands hit points, so a dead hero's body leaving the pool
        // stays held until it leaves again revived.
        if (!Accepts(other))
            return;
        // Only the hero's routines end here: monsters still sinking go on to their hit.
        m_deadRoutine.Stop();
        m_sankRoutine.Stop();
        m_player.Restore();
        GameController::ActiveInput(true);
        return;
    }
    LevelObjects::Sound3D(m_audioSank, other.transform().position(), 10);
}

bool ObjectLava::Accepts(const Collider2D& hero) const {
    return LevelObjects::IsHeroBody(hero);
}

void ObjectLava::Kill(Rigidbody2D*) {
    Hazards::TakeAllHearts();
    Hazards::DefeatHero(&transform());
}

bool STObjectLava::Accepts(const Collider2D& hero) const {
    return LevelObjects::IsHeroBody(hero) && STGameModel::m_hp > 0;
}

void STObjectLava::WhileSinking() {
    // Built on first use with a damage of 0, since the real amount is given with each hit: all the
    // hit points the hero has left at that moment.
    if (!m_record.built())
        m_record.Build(0, &transform());
    if (STGameModel::m_hp > 0)
        m_record.HitHero(STGameModel::m_hp);
}

void STObjectLava::Kill(Rigidbody2D*) {
    Hazards::DefeatHero(&transform());
}

bool STObjectLava::Swallowed(const STObjectMonster& monster) const {
    // Entries are never removed, so a monster that gets out and falls back in is not swallowed
    // twice. A destroyed one reads as null and matches nothing.
    for (const auto& m : m_killedMonster)
        if (m.Get() == &monster)
            return true;
    return false;
}

void STObjectLava::OnOtherEnter(Collider2D& other) {
    STObjectMonster* monster = other.gameObject().GetComponent<STObjectMonster>();
    if (!monster || Swallowed(*monster))
        return;
    m_killedMonster.emplace_back(monster);
    StartCoroutine(IMonsterDead(monster));
}

// The monster is held by Ref and fetched again after each wait, because something else may destroy
// it in between.
Routine STObjectLava::IMonsterDead(Ref<STObjectMonster> monster) {
    if (STObjectMonster* m = monster.Get()) {
        m->startBehaviour = false;
        if (SkeletonAnimation* s = m->skeleton.Get())
            s->timeScale = 0;
        if (Rigidbody2D* body = m->myRigidbody.Get()) {
            body->SetGravityScale(0.5f);
            body->SetVelocity({0, -1});
            StartCoroutine(IMonsterSank(body));
        }
    }
    co_await Seconds(2);
    STObjectMonster* m = monster.Get();
    if (!m)
        co_return;
    m->knockbackStrength = 0;
    if (SkeletonAnimation* s = m->skeleton.Get())
        s->timeScale = 1;
    // Gives the unfrozen skeleton one frame to run before the killing hit.
    co_await NextFrame();
    m = monster.Get();
    if (!m)
        co_return;
    if (!m_record.built())
        m_record.Build(0, &transform());
    // Rounding down and adding 1 always exceeds what is left: 12.5 hit points take 13, and 12 take
    // 13 as well.
    m_record.HitMonster(*m, int(std::floor(m->currentHP())) + 1);
}

Routine STObjectLava::IMonsterSank(Ref<Rigidbody2D> body) {
    while (Rigidbody2D* b = body.Get()) {
        b->SetMass(b->mass() + 0.05f);
        co_await NextFrame();
    }
}
