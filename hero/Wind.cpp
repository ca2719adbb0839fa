/*
 * Throws a wind blade and carries it through its life. Throw spawns the blade from the template,
 * picks its sprite and calls Init, which arms it; before that, FixedUpdate and the trigger handler
 * return at once. FixedUpdate advances both timers, and OnTriggerEnter2D reads the hit delay from
 * one of them.
 */
#include "hero/Wind.h"

#include <algorithm>
#include <any>

#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "enemies/STObjectInteractive.h"
#include "hero/Weapon.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

using namespace platform;

void Wind::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_renderer", m_renderer);
}

void Wind::Init(int damage, int direction, float speed, float lifeTime, float delayHitTime) {
    m_damageDealerInfo = PlainRecord(damage, &transform());
    m_direction = direction;
    m_speed = speed;
    m_lifeTime = lifeTime;
    m_delayHitTime = delayHitTime;
    m_lifeTimer = m_delayHitTimer = 0;
    // The blade's art faces left.
    transform().SetLocalScale(Vec3(float(-direction), 1, 1));
    m_rigidbody2D = GetComponent<Rigidbody2D>();
    m_ready = true;
}

void Wind::FixedUpdate(float dt) {
    if (!m_ready)
        return;
    m_lifeTimer += dt;
    m_delayHitTimer += dt;
    if (m_lifeTimer >= m_lifeTime) {
        // Disarmed before Destroy, so a contact reported while the object still exists sends no
        // hit.
        m_ready = false;
        Destroy(&gameObject());
        return;
    }
    if (Rigidbody2D* body = m_rigidbody2D.Get())
        body->SetVelocity(Vec2(m_speed * float(m_direction), 0));
    // Grows linearly with age: 1.5 s into a 3 s life the scale is 1.1. The sign of the direction
    // goes on x only, which keeps the art mirrored while it grows.
    const float grow = 1 + (GROWTH - 1) * (m_lifeTime > 0 ? m_lifeTimer / m_lifeTime : 1);
    transform().SetLocalScale(Vec3(float(-m_direction) * grow, grow, 1));
    // Alpha is 1 up to 0.2 s, 0.5 at 0.3 s and 0 from 0.4 s on; the clamp holds both ends.
    if (SpriteRenderer* sprite = m_renderer.Get())
        sprite->color.a = std::clamp(1 - (m_lifeTimer - FADE_DELAY) / FADE_TIME, 0.f, 1.f);
}

void Wind::OnTriggerEnter2D(Collider2D& other) {
    // A contact that begins during the delay is dropped, not kept for later.
    if (!m_ready || m_delayHitTimer < m_delayHitTime || !other.GetComponent<STObjectInteractive>())
        return;
    SendMessage(other.gameObject(), Weapon::EVENT_HIT, std::any(m_damageDealerInfo));
}

void WindThrow::VisitFields(FieldVisitor& v) {
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_wind", m_wind);
    v.Field("m_windSprite", m_windSprite);
    v.Field("m_windDamage", m_windDamage);
    v.Field("m_windSpeed", m_windSpeed);
    v.Field("m_windLifeTime", m_windLifeTime);
    v.Field("m_audioWind", m_audioWind);
}

void WindThrow::Throw(Weapon& weapon, float delayHit) const {
    const Transform* shot = m_shotPoint.Get();
    GameObject* blade =
        SpawnAt(m_wind, weapon.HeroParent(), shot ? shot->position() : weapon.transform().position());
    if (!blade)
        return;
    // The character skins with a blade of their own show it on this blade only; the template keeps its look.
    const std::string skin = MainModel::CurrentSkin();
    // Skin "6" gives index 1. Any other skin gives the list's size, which fails the range test
    // below, as does an index past the end of a short list.
    const size_t index = skin == "5" ? 0 : skin == "6" ? 1 : skin == "7" ? 2 : m_windSprite.size();
    if (index < m_windSprite.size())
        if (SpriteRenderer* sprite = blade->GetComponentInChildren<SpriteRenderer>(true))
            sprite->sprite = m_windSprite[index];
    if (Wind* wind = blade->GetComponent<Wind>())
        wind->Init(m_windDamage, weapon.HeroDirection(), m_windSpeed, m_windLifeTime, delayHit);
    if (!m_audioWind.empty())
        SoundManager::PlaySound(m_audioWind, false, false);
}
