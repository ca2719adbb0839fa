/*
 * Provides the lunge as two coroutines: IAttack opens the hit box, pushes the body and closes the
 * box after a short wait, while IAttackCooldown waits and then clears m_attackIsCooldown. The
 * cooldown only clears the flag, so it must be set by whoever starts the routine.
 */
#include "enemies/STMonsterLunger.h"

#include "core/SoundManager.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;

STMonsterLunger::STMonsterLunger(WalkForm form, float forwardMomentum)
    : STMonsterWalker(form), m_attackForwardMomentum(forwardMomentum) {}

void STMonsterLunger::VisitFields(FieldVisitor& v) {
    STMonsterWalker::VisitFields(v);
    v.Field("m_followRangeSize", m_followRangeSize);
    v.Field("m_followRangeOffset", m_followRangeOffset);
    v.Field("m_attackRangeSize", m_attackRangeSize);
    v.Field("m_attackRangeOffset", m_attackRangeOffset);
    v.Field("m_attackDamage", m_attackDamage);
    v.Field("m_attackForwardMomentum", m_attackForwardMomentum);
    v.Field("m_attackColliderDuration", m_attackColliderDuration);
    v.Field("m_attackCooldown", m_attackCooldown);
    v.Field("m_attack", m_attack);
    v.Field("m_followRangeCollider", m_followRangeCollider);
    v.Field("m_attackRangeCollider", m_attackRangeCollider);
    v.Field("m_audioAttack", m_audioAttack);
}

void STMonsterLunger::Awake() {
    STMonsterWalker::Awake();
    if (BoxCollider2D* area = m_followRangeCollider.Get()) {
        area->SetSize(m_followRangeSize);
        area->SetOffset(m_followRangeOffset);
    }
    // The damage is copied to the dealer once, at creation; changing m_attackDamage later does not
    // reach it through this code.
    if (GameObject* hitBox = m_attack.Get())
        if (auto* dealer = hitBox->GetComponent<STObjectDealDamage>())
            dealer->UpdateDamage(m_attackDamage);
}

void STMonsterLunger::SetAreaActive(BoxCollider2D* area, bool active) {
    if (area)
        area->gameObject().SetActive(active);
}

Routine STMonsterLunger::IAttack() {
    if (!m_audioAttack.empty())
        SoundManager::PlaySound(m_audioAttack.address, false, false);
    if (GameObject* hitBox = m_attack.Get())
        hitBox->SetActive(true);
    // The push adds to the speed the body already has. With a momentum of 10 and m_direction -1
    // the impulse is (-10, 0).
    if (Rigidbody2D* body = myRigidbody.Get())
        body->AddForce(Vec2(m_attackForwardMomentum * float(m_direction), 0), ForceMode2D::Impulse);
    co_await Seconds(m_attackColliderDuration);
    // Looked up again because the hit box may have been destroyed during the wait.
    if (GameObject* hitBox = m_attack.Get())
        hitBox->SetActive(false);
}

Routine STMonsterLunger::IAttackCooldown() {
    co_await Seconds(m_attackCooldown);
    m_attackIsCooldown = false;
}

// Calls STObjectMonster directly, passing over any override in STMonsterWalker.
void STMonsterLunger::Dead() {
    STObjectMonster::Dead();
    // Stops the body, including what is left of a lunge's push.
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2(0, 0));
    if (GameObject* b = m_body.Get())
        b->SetActive(false);
    if (!m_audioDead.empty())
        SoundManager::PlaySound(m_audioDead.address, false, false);
    StopSoundWalk();
}
