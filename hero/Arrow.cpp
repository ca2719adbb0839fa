/*
 * Flies a shot projectile and resolves its first contact. Init arms it with a damage record and
 * one impulse; after that each physics step ages it, turns it along its velocity and later raises
 * its gravity. The first contact that is not ignored disarms it, passes the hit on, plays the
 * break effect and destroys the object. m_ready gates both callbacks, so neither acts before Init
 * or after that contact.
 */
#include "hero/Arrow.h"

#include <any>

#include "core/SoundManager.h"
#include "enemies/STObjectInteractive.h"
#include "enemies/STObjectMonster.h"
#include "hero/Bow.h"
#include "platform/math/MathUtil.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

using namespace platform;

void Arrow::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_straightFlyTime", m_straightFlyTime);
    v.Field("m_fallGravity", m_fallGravity);
    v.Field("m_fxMonsterBeingHit", m_fxMonsterBeingHit);
    v.Field("m_effPoint", m_effPoint);
    v.Field("m_hitAudio", m_hitAudio);
}

void Arrow::Init(int damage, Vec2 direction, float speed, Bow* bow) {
    m_damageDealerInfo = PlainRecord(damage, &transform());
    m_direction = direction;
    m_speed = speed;
    m_bow = bow;
    m_rigidbody2D = GetComponent<Rigidbody2D>();
    // The impulse is direction times speed: a unit direction and a speed of 5 give an impulse of
    // size 5, and the resulting velocity depends on the body's mass.
    if (Rigidbody2D* body = m_rigidbody2D.Get())
        body->AddForce(direction * speed, ForceMode2D::Impulse);
    m_ready = true;
}

void Arrow::FixedUpdate(float dt) {
    if (!m_ready)
        return;
    m_lifeTimer += dt;
    if (m_lifeTimer >= MAX_LIFETIME) {
        m_ready = false;
        Destroy(&gameObject());
        return;
    }
    Rigidbody2D* body = m_rigidbody2D.Get();
    if (!body)
        return;
    const Vec2 v = body->velocity();
    // A zero velocity has no angle, so the last rotation is kept. A velocity of (3, 3) turns the
    // arrow to 45 degrees.
    if (v.SqrMagnitude() > 0)
        transform().SetRotation(Quat::Euler(Vec3(0, 0, Math::Atan2Deg(v.y, v.x))));
    m_straightTimer += dt;
    // With the default fall gravity of 3 this happens once, because the scale is then no longer
    // below 1. A body that starts at 1 or more keeps its own gravity.
    if (m_straightTimer >= m_straightFlyTime && body->gravityScale() < 1)
        body->SetGravityScale(m_fallGravity);
}

bool Arrow::Ignores(const Collider2D& other) {
    const GameObject& g = other.gameObject();
    static const int triggerLayer = Layers::IndexOf("trigger");
    // Every collider on the hero's body counts as the hero: its feet, its weapon's attack areas.
    const Rigidbody2D* body = other.attachedRigidbody();
    return g.CompareTag("Player") || g.CompareTag("magnet") || g.CompareTag("star-detector") ||
           g.layer() == triggerLayer || (body && body->gameObject().CompareTag("Player"));
}

void Arrow::OnTriggerEnter2D(Collider2D& other) {
    if (!m_ready || Ignores(other))
        return;
    // Cleared before any message goes out, so a second collider touched in the same step cannot
    // bring a second hit.
    m_ready = false;
    if (other.GetComponent<STObjectInteractive>()) {
        SendMessage(other.gameObject(), Weapon::EVENT_HIT, std::any(m_damageDealerInfo));
        if (other.GetComponent<STObjectMonster>())
            if (Bow* bow = m_bow.Get())
                bow->HitMonster(other);
    }
    const Transform* tip = m_effPoint.Get();
    const Vec3 at = tip ? tip->position() : transform().position();
    // The effect hangs under the arrow's parent, so it outlives the arrow destroyed below.
    if (GameObject* effect = SpawnAt(m_fxMonsterBeingHit, transform().parent(), at))
        Destroy(effect, FX_LIFETIME);
    if (!m_hitAudio.empty())
        SoundManager::PlaySound3D(m_hitAudio, HEARING_DISTANCE, false, Vec2(at.x, at.y));
    Destroy(&gameObject());
}
