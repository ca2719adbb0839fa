#include "enemies/STEnemyBullet.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

using namespace platform;

void STEnemyBullet::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_fxExplosion", m_fxExplosion);
    v.Field("m_autoDestroy", m_autoDestroy);
    v.Field("m_timeDestroy", m_timeDestroy);
    v.Field("m_fromMonster", m_fromMonster);
    v.Field("m_noNeedInit", m_noNeedInit);
    v.Field("m_canRotate", m_canRotate);
    v.Field("m_rotateClockwise", m_rotateClockwise);
    v.Field("m_rotateSpeed", m_rotateSpeed);
    v.Field("m_bulletUI", m_bulletUI);
    v.Field("m_audioExplode", m_audioExplode);
}

void STEnemyBullet::Reflect(TypeBuilder<STEnemyBullet>& t) {
    t.Method("ExplosionEffect", &STEnemyBullet::ExplosionEffect);
}

Vec2 STEnemyBullet::FlightDirection(Vec2 direction) {
    const float length = direction.Magnitude();
    if (!(length > 1e-5f) || !std::isfinite(length))
        return Vec2();
    return direction / length;
}

bool STEnemyBullet::Ignores(const GameObject& other, bool fromMonster) {
    if (fromMonster && other.CompareTag("monster"))
        return true;
    return other.CompareTag("magnet") || other.CompareTag("star-detector");
}

void STEnemyBullet::Awake() {
    m_rigidbody = GetComponent<Rigidbody2D>();
}

void STEnemyBullet::Init(Vec2 direction, float speed, bool isClockWise) {
    m_direction = FlightDirection(direction);
    m_speed = std::isfinite(speed) ? speed : 0;
    // Game time, so hit-stop and pause freeze the flight.
    m_startTime = Time::time();
    m_startPos = transform().position().xy();
    m_rotateClockwise = isClockWise;
    m_start = true;
    if (m_autoDestroy)
        Destroy(&gameObject(), m_timeDestroy);
}

void STEnemyBullet::Update(float) {
    if (!m_start)
        return;
    if (m_canRotate) {
        const float sign = m_rotateClockwise ? -1.f : 1.f;
        if (Transform* ui = m_bulletUI.Get(); ui && m_rotateSpeed > 0) {
            // Degrees per frame, not per second: the spin is part of the look, not of the flight.
            Vec3 e = ui->localEulerAngles();
            e.z += sign * m_rotateSpeed;
            ui->SetLocalEulerAngles(e);
        } else if (const Rigidbody2D* body = m_rigidbody.Get()) {
            const Vec2 v = body->velocity();
            transform().SetEulerAngles(Vec3(0, 0, sign * Math::Atan2Deg(v.y, v.x)));
        }
    }
    if (m_speed != 0) {
        const Vec2 p = m_startPos + m_direction * (m_speed * float(Time::time() - m_startTime));
        transform().SetPosition(Vec3(p.x, p.y, 0));
    }
}

void STEnemyBullet::OnTriggerEnter2D(Collider2D& other) {
    if (!m_start && !m_noNeedInit)
        return;
    if (Ignores(other.gameObject(), m_fromMonster))
        return;
    m_start = false;
    ExplosionEffect();
}

void STEnemyBullet::ExplosionEffect() {
    EnemySpawn::At(m_fxExplosion, gameObject().parent(), transform().position());
    if (!m_audioExplode.empty())
        SoundManager::PlaySound3D(m_audioExplode.address, EXPLODE_SOUND_DISTANCE, false,
                                  transform().position().xy());
    if (Transform* ui = m_bulletUI.Get())
        ui->gameObject().SetActive(false);
    Destroy(&gameObject());
}
