/*
 * Turns contacts with parts of a monster into messages or damage. The parts send OnHurt, OnHit,
 * OnVision or OnKilled to the monster, and harm to the hero goes through HeartDamage, which
 * converts hearts to hit points. MonsterTop, MonsterVision and MonsterWeakPoint message their
 * direct parent, so they must hang right under the monster. EffectJump stands apart: it removes
 * itself once its animation completes.
 */
#include "enemies/MonsterParts.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>

#include "enemies/ObjectBase.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "hero/STPlayerController.h"
#include "level/DamageDealerInfo.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace HeartDamage {
int HeartHp() {
    // Rounded up, so that as many hearts as the level grants always make the hero's full hit points.
    const int hearts = GameController::MAX_HEALTH;
    // With 3 hearts and 100 hit points, (100 + 2) / 3 gives 34 and three hearts take 102; plain
    // division would give 33 and leave 1 point.
    return std::max(1, (STGameModel::MaxHp() + hearts - 1) / hearts);
}

void HurtHero(int hearts, Transform* attacker) {
    if (hearts <= 0)
        return;
    auto info = std::make_shared<DamageDealerInfo>();
    info->damage = hearts * HeartHp();
    info->attacker = attacker;
    STGameController::HitPlayer(info);
}
} // namespace HeartDamage

// ---- Damage, head, jump

void MonsterDamgeable::VisitFields(FieldVisitor& v) {
    v.Field("m_damage", m_damage);
    v.Field("m_damageable", m_damageable);
}

void MonsterDamgeable::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().CompareTag("Player") && m_damageable)
        HeartDamage::HurtHero(m_damage, &transform());
}

void MonsterHead::VisitFields(FieldVisitor& v) {
    v.Field("m_monster", m_monster);
}

void MonsterHead::OnTriggerEnter2D(Collider2D&) {
    // There is no tag check: any collider that enters counts.
    if (GameObject* monster = m_monster.Get())
        SendMessage(*monster, "OnHurt", {}, SendMode::Required);
}

void MonsterJump::VisitFields(FieldVisitor& v) {
    v.Field("m_rigidbody", m_rigidbody);
}

void MonsterJump::OnJump(float jumpValue) {
    // Only the vertical speed is replaced, so the monster keeps its run; a value that is not
    // finite is dropped.
    if (Rigidbody2D* body = m_rigidbody.Get(); body && std::isfinite(jumpValue))
        body->SetVelocity(Vec2(body->velocity().x, jumpValue));
}

// ---- Top and vision

void MonsterTop::Update(float) {
    // Reset each frame, so the part stays upright however the monster turns.
    transform().SetRotation(Quat());
}

void MonsterTop::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* hero = collision.gameObject.Get();
    if (!hero || !hero->CompareTag("Player"))
        return;
    // Sent before the bounce is worked out, so the monster is hit even when no direction can be
    // found.
    if (GameObject* monster = gameObject().parent())
        SendMessage(*monster, "OnHit", {}, SendMode::Required);
    const Vec3 from = transform().position();
    const Vec3 to = hero->transform().position();
    Vec2 d(to.x - from.x, to.y - from.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The two centres coincide, and dividing by this length would give no usable direction.
    if (length <= 1e-5f)
        return;
    // Off along the line from the top to him at his own jump speed, through the bounce a spring gives him:
    // a push of force over one step would throw him several jumps high.
    const Vec2 away(d.x / length, d.y / length);
    if (const STPlayerController* controller = hero->GetComponent<STPlayerController>()) {
        // An offset of (3, 4) has length 5 and gives (0.6, 0.8); at a jump speed of 10 he leaves
        // at (6, 8).
        SendMessage(*hero, "OnBounce", std::any(away * controller->m_jumpSpeed));
        return;
    }
    Rigidbody2D* body = collision.otherRigidbody.Get();
    if (!body)
        body = hero->GetComponent<Rigidbody2D>();
    if (body)
        body->SetVelocity(away * BOUNCE_SPEED);
}

void MonsterVision::Update(float) {
    transform().SetRotation(Quat());
}

void MonsterVision::Report(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player") || !other.attachedRigidbody())
        return;
    GameObject* monster = gameObject().parent();
    if (!monster)
        return;
    MonsterVisionData data;
    data.isTrigger = true;
    // Equal x positions count as right, so the direction is never 0.
    data.direction = other.transform().position().x >= transform().position().x ? 1 : -1;
    SendMessage(*monster, "OnVision", std::any(data), SendMode::Required);
}

void MonsterVision::OnTriggerEnter2D(Collider2D& other) {
    Report(other);
}

void MonsterVision::OnTriggerExit2D(Collider2D& other) {
    Report(other);
}

// ---- Weak point

void MonsterWeakPoint::OnHit() {
    const ObjectBase* owner = GetComponentInParent<ObjectBase>();
    // A monster already at zero gets no second OnKilled.
    if (!owner || owner->currentHp() <= 0)
        return;
    if (GameObject* parent = gameObject().parent())
        SendMessage(*parent, "OnKilled");
}

// ---- One-shot effects

void EffectJump::VisitFields(FieldVisitor& v) {
    v.Field("m_skeleton", m_skeleton);
}

void EffectJump::Awake() {
    SkeletonAnimation* anim = m_skeleton.Get();
    if (!anim)
        return;
    // The animation may complete again before the object is gone, so the pending check lets
    // Finished run only once. Finished comes before Destroy, while the object is still whole.
    Listen(anim->onComplete, [this](TrackEntry&) {
        if (gameObject().IsPendingDestroy())
            return;
        Finished();
        Destroy(&gameObject());
    });
}
