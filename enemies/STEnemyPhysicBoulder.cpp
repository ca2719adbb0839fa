#include "enemies/STEnemyPhysicBoulder.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "enemies/STEnemyBullet.h"
#include "hero/STGameController.h"
#include "platform/camera/Camera.h"
#include "platform/message/Message.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Drawable.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"

using namespace platform;

// ---- The boulder

void STEnemyPhysicBoulder::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_fxExplosion", m_fxExplosion);
    v.Field("m_autoDestroy", m_autoDestroy);
    v.Field("m_timeDestroy", m_timeDestroy);
    v.Field("m_fromMonster", m_fromMonster);
    v.Field("m_noNeedInit", m_noNeedInit);
    v.Field("m_canRotate", m_canRotate);
    v.Field("m_rotateSpeed", m_rotateSpeed);
    v.Field("m_bulletUI", m_bulletUI);
    v.Field("m_bottomPos", m_bottomPos);
    v.Field("m_collider", m_collider);
    v.Field("m_trailFX", m_trailFX);
    v.Field("m_wallLayer", m_wallLayer);
    v.Field("m_groundLayer", m_groundLayer);
    v.Field("m_audioExplode", m_audioExplode);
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
    const float length = b.extents.y + GROUND_MARGIN;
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
    if ((other->CompareTag("monster") && m_fromMonster) || m_isGrounded)
        return;
    // Anything met in the air ends it.
    Explode();
}

void STEnemyPhysicBoulder::OnCollisionStay2D(const Collision2D& collision) {
    if (m_burst || !m_isGrounded)
        return;
    if (Rigidbody2D* body = m_rigidbody.Get()) {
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

// ---- The dust trail

void STMonsterBoulderTrail::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_boulder", m_boulder);
    v.Field("m_offsetY", m_offsetY);
    v.Field("m_particle", m_particle);
    v.Field("m_trailRenderer", m_trailRenderer);
}

void STMonsterBoulderTrail::Awake() {
    if (!m_particle)
        m_particle = GetComponent<ParticleSystem>();
    if (!m_trailRenderer)
        m_trailRenderer = GetComponentInChildren<TrailRenderer>(true);
}

void STMonsterBoulderTrail::Init(STEnemyPhysicBoulder& bullet) {
    m_boulder = &bullet;
}

void STMonsterBoulderTrail::Update(float) {
    const STEnemyPhysicBoulder* boulder = m_boulder.Get();
    if (!boulder)
        return;
    ParticleSystem* particles = m_particle.Get();
    TrailRenderer* trail = m_trailRenderer.Get();
    if (boulder->isGrounded()) {
        if (particles && !particles->isPlaying())
            particles->Play();
        if (trail)
            trail->emitting = true;
        const Vec3 bottom = boulder->bottomPos();
        transform().SetPosition(Vec3(bottom.x, bottom.y + m_offsetY, bottom.z));
    } else {
        if (particles && particles->isPlaying())
            particles->Stop();
        if (trail)
            trail->emitting = false;
    }
}

// ---- Off-screen removal

void STObjectAutoDestroyBullet::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_parentRigidbody", m_parentRigidbody);
}

void STObjectAutoDestroyBullet::Awake() {
    if (!m_parentRigidbody)
        m_parentRigidbody = GetComponentInParent<Rigidbody2D>();
}

void STObjectAutoDestroyBullet::Update(float) {
    const Rigidbody2D* body = m_parentRigidbody.Get();
    const Drawable* look = GetComponent<Drawable>();
    if (!body || !look || Camera::IsVisibleToAnyCamera(look->Bounds()) || body->velocity().y >= -0.1f)
        return;
    if (GameObject* parent = gameObject().parent())
        Destroy(parent);
    else
        Destroy(&gameObject());
}

// ---- The bomb

void STObjectBomb::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_effectExplosion", m_effectExplosion);
    v.Field("m_contactLayers", m_contactLayers);
    v.Field("m_contactTriggers", m_contactTriggers);
}

void STObjectBomb::Awake() {
    m_damageDealerInfor = std::make_shared<DamageDealerInfo>();
    m_damageDealerInfor->attacker = &transform();
}

float STObjectBomb::GetSize() const {
    const auto* circle = GetComponent<CircleCollider2D>();
    return circle ? circle->radius() : 0;
}

void STObjectBomb::SetSize(float radius) {
    if (auto* circle = GetComponent<CircleCollider2D>(); circle && std::isfinite(radius) && radius >= 0)
        circle->SetRadius(radius);
}

void STObjectBomb::Init(int damage, int scale) {
    if (!m_damageDealerInfor)
        Awake();
    m_damageDealerInfor->damage = damage;
    if (GameObject* fx =
            EnemySpawn::At(m_effectExplosion, gameObject().parent(), transform().position(), Quat()))
        fx->transform().SetLocalScale(Vec3(float(scale), float(scale), float(scale)));
    HitTargets();
    Destroy(&gameObject(), REMOVE_SECONDS);
}

void STObjectBomb::HitTargets() {
    m_impactCollider = GetComponent<Collider2D>();
    Collider2D* own = m_impactCollider.Get();
    if (!own)
        return;
    ContactFilter2D filter;
    if (m_contactLayers.value != 0) {
        filter.useLayerMask = true;
        filter.layerMask = m_contactLayers.value;
    }
    filter.useTriggers = m_contactTriggers;
    std::vector<Collider2D*> found;
    own->OverlapCollider(filter, found);
    std::vector<Ref<GameObject>> targets;
    for (Collider2D* c : found)
        targets.emplace_back(&c->gameObject());
    bool heroHit = false;
    for (const Ref<GameObject>& t : targets) {
        GameObject* g = t.Get();
        if (!g)
            continue;
        // The hero is hurt once, however many of his colliders the blast covers.
        if (!heroHit && g->CompareTag("Player")) {
            heroHit = true;
            STGameController::HitPlayer(m_damageDealerInfor);
            continue;
        }
        SendMessage(*g, "OnHit", std::any(m_damageDealerInfor));
    }
}
