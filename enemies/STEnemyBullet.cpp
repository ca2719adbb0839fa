/*
 * Flies an enemy bullet in a straight line and bursts it on contact. Init stores the start point,
 * unit direction and time; Update derives the position from them, and a contact clears m_start and
 * runs the burst. Turn and Burst take what they work on as arguments and do not read the bullet's
 * own state.
 */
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
    VisitProjectileFields(v);
    v.Field("m_rotateClockwise", m_rotateClockwise);
}

void STEnemyBullet::Reflect(TypeBuilder<STEnemyBullet>& t) {
    t.Method("ExplosionEffect", &STEnemyBullet::ExplosionEffect);
}

Vec2 STEnemyBullet::FlightDirection(Vec2 direction) {
    const float length = direction.Magnitude();
    // Written as a negated comparison so that NaN is refused as well. (3, 4) gives (0.6, 0.8); a
    // zero vector stays zero, and the bullet then keeps to its start.
    if (!(length > 1e-5f) || !std::isfinite(length))
        return Vec2();
    return direction / length;
}

bool STEnemyBullet::IsHeroSensor(const GameObject& other) {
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
    if (m_canRotate)
        Turn(transform(), m_bulletUI.Get(), m_rigidbody.Get(), m_rotateSpeed, m_rotateClockwise);
    // With speed 0 the position is not written, so a bullet moved by its rigidbody is left alone.
    // Otherwise direction (0.6, 0.8) at speed 5 is (6, 8) from the start after 2 seconds.
    if (m_speed != 0) {
        const Vec2 p = m_startPos + m_direction * (m_speed * float(Time::time() - m_startTime));
        transform().SetPosition(Vec3(p.x, p.y, 0));
    }
}

void STEnemyBullet::OnTriggerEnter2D(Collider2D& other) {
    if (!m_start && !m_noNeedInit)
        return;
    const GameObject& g = other.gameObject();
    if ((m_fromMonster && g.CompareTag("monster")) || IsHeroSensor(g))
        return;
    // Cleared first, so Update no longer moves or turns the bullet while it awaits removal.
    m_start = false;
    ExplosionEffect();
}

void STEnemyBullet::ExplosionEffect() {
    Burst(gameObject(), m_fxExplosion, m_audioExplode, true, m_bulletUI.Get(), 0);
}

void STEnemyBullet::Turn(Transform& self, Transform* visual, const Rigidbody2D* body, float rotateSpeed,
                         bool clockwise) {
    const float sign = clockwise ? -1.f : 1.f;
    if (visual && rotateSpeed > 0) {
        // Degrees per frame, not per second: the spin is part of the look, not of the flight.
        Vec3 e = visual->localEulerAngles();
        e.z += sign * rotateSpeed;
        visual->SetLocalEulerAngles(e);
    } else if (body) {
        // The velocity's angle becomes the rotation: (1, 1) gives 45 degrees when not clockwise.
        const Vec2 v = body->velocity();
        self.SetEulerAngles(Vec3(0, 0, sign * Math::Atan2Deg(v.y, v.x)));
    }
}

void STEnemyBullet::Burst(GameObject& self, const AssetRef& effect, const AssetRef& clip, bool positional,
                          Transform* visual, float removeAfter) {
    EnemySpawn::At(effect, self.parent(), self.transform().position());
    if (!clip.empty()) {
        if (positional)
            SoundManager::PlaySound3D(clip.address, EXPLODE_SOUND_DISTANCE, false,
                                      self.transform().position().xy());
        else
            SoundManager::PlaySound(clip.address, false, false);
    }
    // Hidden at once, because the object itself may stay for removeAfter seconds.
    if (visual)
        visual->gameObject().SetActive(false);
    Destroy(&self, removeAfter);
}
