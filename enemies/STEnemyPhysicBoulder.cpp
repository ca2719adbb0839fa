/*
 * Init arms the boulder; from then on Update casts the ground rays while the collision callbacks
 * choose between rolling and bursting. They share the grounded flag that Update refreshes: a new
 * contact bursts the boulder only while the flag is clear, and a lasting contact drives the body
 * only while it is set. Both ways of ending go through Explode, whose burst flag then shuts Update
 * and both callbacks for good.
 */
#include "enemies/STEnemyPhysicBoulder.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/STEnemyBullet.h"
#include "enemies/STMonsterBoulderTrail.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STEnemyPhysicBoulder::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    VisitProjectileFields(v);
    v.Field("m_bottomPos", m_bottomPos);
    v.Field("m_collider", m_collider);
    v.Field("m_trailFX", m_trailFX);
    v.Field("m_wallLayer", m_wallLayer);
    v.Field("m_groundLayer", m_groundLayer);
    v.Field("m_audioHitGround", m_audioHitGround);
}

void STEnemyPhysicBoulder::Awake() {
    m_rigidbody = GetComponent<Rigidbody2D>();
    if (!m_collider)
        m_collider = GetComponent<Collider2D>();
}

Vec3 STEnemyPhysicBoulder::bottomPos() const {
    const Transform* b = m_bottomPos.Get();
    return b ? b->position() : transform().position();
}

void STEnemyPhysicBoulder::Init(Vec2 direction, float speed) {
    m_direction = STEnemyBullet::FlightDirection(direction);
    // A NaN or infinite speed becomes 0, which makes the boulder stand still once it is down.
    m_speed = std::isfinite(speed) ? speed : 0;
    if (STMonsterBoulderTrail* trail = m_trailFX.Get())
        trail->Init(*this);
    m_start = true;
    if (m_autoDestroy)
        Destroy(&gameObject(), m_timeDestroy);
}

bool STEnemyPhysicBoulder::CheckGrounded() {
    const Collider2D* c = m_collider.Get();
    if (!c)
        return m_isGrounded = false;
    const Bounds2D b = c->bounds();
    // The rays start at mid-height, so a half height of 0.5 gives a length of 1.5, and ground up
    // to 1 m below the bottom already counts. The flag can thus be set before the landing contact,
    // which would otherwise burst the boulder.
    const float length = b.extents.y + GROUND_MARGIN;
    // One ray goes down each side of the bounds, and ground under either edge is enough to keep it
    // rolling at a ledge.
    m_isGrounded = bool(Physics2D::Raycast(Vec2(b.center.x - b.extents.x, b.center.y), Vec2(0, -1), length,
                                           m_groundLayer.value)) ||
                   bool(Physics2D::Raycast(Vec2(b.center.x + b.extents.x, b.center.y), Vec2(0, -1), length,
                                           m_groundLayer.value));
    return m_isGrounded;
}

bool STEnemyPhysicBoulder::WallAhead() const {
    const Collider2D* c = m_collider.Get();
    if (!c)
        return false;
    const Bounds2D b = c->bounds();
    // A direction with no x part looks to the left.
    const Vec2 side(m_direction.x > 0 ? 1.f : -1.f, 0);
    return bool(Physics2D::Raycast(b.center, side, b.extents.x + WALL_MARGIN, m_wallLayer.value));
}

void STEnemyPhysicBoulder::Update(float) {
    if (!m_start || m_burst)
        return;
    if (m_canRotate && m_isGrounded) {
        if (Transform* ui = m_bulletUI.Get(); ui && m_rotateSpeed > 0) {
            // It rolls the way it moves: counter-clockwise to the left.
            Vec3 e = ui->localEulerAngles();
            e.z += (m_direction.x < 0 ? 1.f : -1.f) * m_rotateSpeed;
            ui->SetLocalEulerAngles(e);
        } else {
            STEnemyBullet::Turn(transform(), nullptr, m_rigidbody.Get(), 0, !(m_direction.x > 0));
        }
    }
    // CheckGrounded stands first so that the flag is still refreshed after the landing sound has
    // played.
    if (CheckGrounded() && !m_landed) {
        m_landed = true;
        if (!m_audioHitGround.empty())
            SoundManager::PlaySound3D(m_audioHitGround.address, LANDING_SOUND_DISTANCE, false,
                                      transform().position().xy());
    }
}

void STEnemyPhysicBoulder::OnCollisionEnter2D(const Collision2D& collision) {
    const GameObject* other = collision.gameObject.Get();
    if (m_burst || (!m_start && !m_noNeedInit) || !other)
        return;
    // On the ground, new contacts are left to OnCollisionStay2D, which tells walls and the hero
    // from plain floor.
    if ((other->CompareTag("monster") && m_fromMonster) || m_isGrounded)
        return;
    // Anything met in the air ends it.
    Explode();
}

void STEnemyPhysicBoulder::OnCollisionStay2D(const Collision2D& collision) {
    if (m_burst || !m_isGrounded)
        return;
    if (Rigidbody2D* body = m_rigidbody.Get()) {
        // Set anew during lasting contact, so friction does not wear the roll down; direction (1,
        // 0) at speed 4 gives (4, 0).
        const Vec2 v = m_direction * m_speed;
        if (std::isfinite(v.x) && std::isfinite(v.y))
            body->SetVelocity(v);
    }
    const GameObject* other = collision.gameObject.Get();
    if (WallAhead() || (other && other->CompareTag("Player")))
        Explode();
}

void STEnemyPhysicBoulder::Explode() {
    m_start = false;
    m_burst = true;
    STEnemyBullet::Burst(gameObject(), m_fxExplosion, m_audioExplode, true, m_bulletUI.Get(), 0);
}
