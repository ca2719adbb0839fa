/*
 * Turns the first hit into a countdown that ends in the creature's own death and a released bomb.
 * OnHit() strips the damage from outside hits and starts IActive() once; that routine waits, then
 * deals the fatal hit straight through the base class. OnDeadFinish() hands the bomb over to the
 * creature's parent before the creature is destroyed. The tick and explosion sounds are separate
 * objects, so they are tracked and destroyed here too.
 */
#include "enemies/STMonsterGroundBoom.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/STObjectBomb.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STMonsterGroundBoom::VisitFields(FieldVisitor& v) {
    STObjectMonster::VisitFields(v);
    v.Field("m_explosionTime", m_explosionTime);
    v.Field("m_bodyDamage", m_bodyDamage);
    v.Field("m_bombDamage", m_bombDamage);
    v.Field("m_bodyDamageDealer", m_bodyDamageDealer);
    v.Field("m_collider", m_collider);
    v.Field("m_body", m_body);
    v.Field("m_audioTiktok", m_audioTiktok);
    v.Field("m_audioExplode", m_audioExplode);
    v.Field("bomb", bomb);
}

void STMonsterGroundBoom::Reflect(TypeBuilder<STMonsterGroundBoom>& t) {
    t.Method("OnBounce", &STMonsterGroundBoom::OnBounce);
}

void STMonsterGroundBoom::Awake() {
    STObjectMonster::Awake();
    // The creature's own hit, reused at the end of the fuse. The damage set here is replaced just
    // before use.
    m_damageDealerInfor = std::make_shared<DamageDealerInfo>();
    m_damageDealerInfor->damage = int(maxHP);
    m_damageDealerInfor->attacker = &transform();
    if (STObjectDealDamage* dealer = m_bodyDamageDealer.Get())
        dealer->UpdateDamage(m_bodyDamage);
}

void STMonsterGroundBoom::Start() {
    StartCoroutine(IgnoreHero());
}

Routine STMonsterGroundBoom::IgnoreHero() {
    // The hero may not exist yet when this starts, so it looks again each frame.
    while (!Player())
        co_await NextFrame();
    const Collider2D* own = m_collider.Get();
    STPlayerStats* hero = Player();
    if (!own || !hero)
        co_return;
    // Collisions are ignored pair by pair, so each of the hero's colliders needs its own call.
    for (const Collider2D* c : hero->gameObject().GetComponents<Collider2D>())
        Physics2D::IgnoreCollision(*own, *c);
}

void STMonsterGroundBoom::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    if (isDead() || !attackerInfor)
        return;
    // Outside hits only push it and light the fuse; its own hit at the end of the fuse is the one that kills.
    auto copy = std::make_shared<DamageDealerInfo>(*attackerInfor);
    // The copy is changed, not the caller's object, which others may share. A hit of zero still
    // goes through the base class for its other effects.
    if (copy->attacker.Get() != &transform())
        copy->damage = 0;
    STObjectMonster::OnHit(copy);
    // The flag is never cleared, so later hits neither restart nor shorten the fuse.
    if (!m_hitted) {
        m_hitted = true;
        StartCoroutine(IActive());
    }
}

Routine STMonsterGroundBoom::IActive() {
    if (!m_soundTiktok && !m_audioTiktok.empty())
        m_soundTiktok = SoundManager::PlaySound(m_audioTiktok.address, true, false);
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, ANIM_DANGER, true);
    co_await Seconds(m_explosionTime);
    if (GameObject* tick = m_soundTiktok.Get())
        Destroy(tick);
    m_soundTiktok = nullptr;
    if (!m_audioExplode.empty())
        m_soundExplode = SoundManager::PlaySound(m_audioExplode.address, false, false);
    // The fuse kills it whatever its bar and its maximum: the hit takes every point it has left.
    const bool couldBeKilled = canBeKilled;
    canBeKilled = true;
    // Rounded up, because cutting off the fraction could leave a sliver of health: with 50.5
    // points left the hit is 51, not 50.
    m_damageDealerInfor->damage = int(std::ceil(std::max(maxHP, m_currentHP)));
    STObjectMonster::OnHit(m_damageDealerInfor);
    canBeKilled = couldBeKilled;
}

void STMonsterGroundBoom::OnDeadFinish() {
    STObjectMonster::OnDeadFinish();
    if (GameObject* b = bomb.Get()) {
        b->SetActive(true);
        // Moved out before the creature is destroyed below; as its child the bomb would be
        // destroyed with it.
        b->SetParent(gameObject().parent(), true);
        if (auto* blast = b->GetComponent<STObjectBomb>())
            blast->Init(m_bombDamage, 1);
    }
    if (GameObject* sound = m_soundExplode.Get())
        Destroy(sound);
    m_soundExplode = nullptr;
    Destroy(&gameObject());
}

void STMonsterGroundBoom::StartBehaviour() {
    STObjectMonster::StartBehaviour();
    if (GameObject* body = m_body.Get())
        body->SetActive(true);
}

void STMonsterGroundBoom::PauseBehaviour() {
    STObjectMonster::PauseBehaviour();
    if (GameObject* body = m_body.Get())
        body->SetActive(false);
}

void STMonsterGroundBoom::OnBounce(Vec2 velocity) {
    Rigidbody2D* body = myRigidbody.Get();
    // A NaN or infinite velocity would spoil the body's position, so such a bounce is dropped.
    if (body && std::isfinite(velocity.x) && std::isfinite(velocity.y))
        body->SetVelocity(velocity);
}

void STMonsterGroundBoom::StopSounds() {
    for (Ref<GameObject>* s : {&m_soundTiktok, &m_soundExplode}) {
        if (GameObject* g = s->Get())
            Destroy(g);
        *s = nullptr;
    }
}

void STMonsterGroundBoom::OnDestroy(DestroyReason reason) {
    STObjectMonster::OnDestroy(reason);
    // If the creature is removed while the fuse burns, the routine must not resume, and the
    // looping tick would otherwise play on.
    StopAllCoroutines();
    StopSounds();
}
