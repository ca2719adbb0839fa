/*
 * Rays cast from the collider's bounds find floor, walls and ledges, and their answers become a
 * direction and a velocity. Awake has to run first, since it fixes the facing, the base scale and
 * the half-sizes that later steps use. PatrolStep ties the parts together: off the ground it does
 * nothing, a wall or ledge flips m_direction, and the velocity follows from that. The movement
 * sound is held in m_soundWalk, so a second start does nothing until StopSoundWalk has cleared it.
 */
#include "enemies/STMonsterWalker.h"

#include <cmath>

#include "core/SoundManager.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STMonsterWalker::VisitFields(FieldVisitor& v) {
    STObjectMonster::VisitFields(v);
    v.Field("m_bodyDamage", m_bodyDamage);
    v.Field("m_bodyDamageDealer", m_bodyDamageDealer);
    v.Field("m_groundLayer", m_groundLayer);
    v.Field("m_wallLayer", m_wallLayer);
    v.Field("m_body", m_body);
    v.Field("m_audioDead", m_audioDead);
    v.Field("m_audioWalk", m_audioWalk);
}

void STMonsterWalker::Reflect(TypeBuilder<STMonsterWalker>& t) {
    t.Method("OnBounce", &STMonsterWalker::OnBounce)
        .Method("PlaySoundWalk", &STMonsterWalker::PlaySoundWalk)
        .Method("StopSoundWalk", &STMonsterWalker::StopSoundWalk);
}

void STMonsterWalker::Awake() {
    STObjectMonster::Awake();
    m_collider = GetComponent<BoxCollider2D>();
    const Vec3 scale = transform().localScale();
    // The sign of x is dropped because UpdateDirection multiplies by the direction: an authored x
    // of -2 gives a base of 2 and direction -1, and turning right later gives 2.
    m_baseScale = Vec2(std::fabs(scale.x), scale.y);
    m_direction = scale.x > 0 ? 1 : -1;
    // m_collider must be fetched before this, as CurrentBounds measures it.
    m_bounds = CurrentBounds();
    if (STObjectDealDamage* dealer = m_bodyDamageDealer.Get())
        dealer->UpdateDamage(m_bodyDamage);
    if (m_form.mirrorsBar)
        if (GameObject* group = HealthBarGroup())
            group->transform().SetLocalScale(Vec3(float(m_direction), 1, 1));
}

void STMonsterWalker::OnDestroy(DestroyReason reason) {
    STObjectMonster::OnDestroy(reason);
    // A sound that was not made a child of the monster would otherwise go on looping after it is
    // gone.
    StopSoundWalk();
}

bool STMonsterWalker::BodySimulated() const {
    const Rigidbody2D* body = myRigidbody.Get();
    return body && body->simulated();
}

Bounds2D STMonsterWalker::CurrentBounds() const {
    const BoxCollider2D* box = m_collider.Get();
    // Without a collider the object's position serves as the centre, with the half-sizes stored so
    // far.
    if (!box)
        return Bounds2D{transform().position().xy(), m_bounds.extents};
    const Bounds2D b = box->bounds();
    if (b.extents.x > 0 || b.extents.y > 0)
        return b;
    // Before the physics has built the box (during creation) its bounds come from its own geometry.
    const Transform& t = box->transform();
    const Vec3 scale = t.lossyScale();
    // The absolute values matter for a monster facing left, whose x scale is negative: a width of
    // 2 at scale -1.5 gives a half width of 1.5.
    const Vec2 half(std::fabs(box->size().x * scale.x) * 0.5f, std::fabs(box->size().y * scale.y) * 0.5f);
    return Bounds2D{t.TransformPoint(Vec3(box->offset().x, box->offset().y, 0)).xy(), half};
}

// ---- Rays

bool STMonsterWalker::CheckGrounded() {
    const Bounds2D b = CurrentBounds();
    const float length = b.extents.y + m_form.groundMargin;
    const Vec2 down(0, -1);
    const Vec2 left(b.center.x - b.extents.x, b.center.y);
    const Vec2 right(b.center.x + b.extents.x, b.center.y);
    // One hit is enough, so a monster with one edge over a drop still counts as grounded. With a
    // half height of 0.8 and a margin of 0.1 each ray is 0.9 long and ends 0.1 below the feet.
    m_isGrounded = bool(Physics2D::Raycast(left, down, length, m_groundLayer.value)) ||
                   bool(Physics2D::Raycast(right, down, length, m_groundLayer.value));
    return m_isGrounded;
}

bool STMonsterWalker::CheckWall() const {
    const Bounds2D b = CurrentBounds();
    const Vec2 origin(b.center.x, b.center.y - m_form.wallRayDropY);
    const Vec2 side(m_direction <= 0 ? -1.f : 1.f, 0);
    // The ray starts at the centre, so the half width is part of its length: 0.5 plus a margin of
    // 0.2 finds walls up to 0.2 beyond the leading side.
    return bool(Physics2D::Raycast(origin, side, m_bounds.extents.x + m_form.wallMargin, m_wallLayer.value));
}

bool STMonsterWalker::CheckAbyss() const {
    const Bounds2D b = CurrentBounds();
    const float side = m_direction <= 0 ? -1.f : 1.f;
    // The ray goes down from the leading edge, and a miss means a ledge. With a margin of 0.2 and
    // an unchanged collider, a floor more than 0.2 below the feet counts as a drop.
    const Vec2 origin(b.center.x + m_bounds.extents.x * side, b.center.y);
    return !Physics2D::Raycast(origin, Vec2(0, -1), m_bounds.extents.y + m_form.ledgeMargin,
                               m_groundLayer.value);
}

// ---- Facing and walking

void STMonsterWalker::UpdateDirection(int dir, bool turnAround) {
    // The return comes before m_direction is written, so a guarded monster changes neither its
    // walking direction nor its picture.
    if (m_form.guarded && !BodySimulated())
        return;
    m_direction = dir;
    if (!turnAround)
        return;
    // The depth scale stays as authored: a zero there would flatten the object's matrix.
    const float depth = transform().localScale().z;
    transform().SetLocalScale(Vec3(m_baseScale.x * float(dir), m_baseScale.y, depth));
    if (m_form.mirrorsBar)
        if (GameObject* group = HealthBarGroup())
            group->transform().SetLocalScale(Vec3(float(dir), 1, 1));
}

void STMonsterWalker::FaceHero() {
    if (const STPlayerStats* hero = Player())
        UpdateDirection(transform().position().x > hero->transform().position().x ? -1 : 1);
}

void STMonsterWalker::PatrolStep(float speed) {
    if (isDead() || !startBehaviour)
        return;
    if (!CheckGrounded())
        return;
    // Turning before the velocity is built makes the monster walk away in the same step: at speed
    // 5 and direction 1, a wall gives -5. Wall and ledge together still flip it only once.
    if (CheckWall() || CheckAbyss())
        UpdateDirection(-m_direction);
    Rigidbody2D* body = myRigidbody.Get();
    if (!body)
        return;
    // KeepFall hands the body's own vertical speed back to it, so a fall or a rise is not cut
    // short by walking.
    const float vy = m_form.velocity == WalkForm::Velocity::KeepFall ? body->velocity().y : 0.f;
    const Vec2 v(speed * float(m_direction), vy);
    if (std::isfinite(v.x) && std::isfinite(v.y))
        body->SetVelocity(v);
}

void STMonsterWalker::SetVelocityX(float vx) {
    Rigidbody2D* body = myRigidbody.Get();
    if (body && std::isfinite(vx))
        body->SetVelocityX(vx);
}

void STMonsterWalker::StopMove() {
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocityX(0);
    StopSoundWalk();
}

void STMonsterWalker::ShapeArea(BoxCollider2D* area, Vec2 size, Vec2 offset) {
    if (!area)
        return;
    area->SetSize(size);
    area->SetOffset(offset);
}

void STMonsterWalker::OnBounce(Vec2 velocity) {
    Rigidbody2D* body = myRigidbody.Get();
    if (body && std::isfinite(velocity.x) && std::isfinite(velocity.y))
        body->SetVelocity(velocity);
}

// ---- Sound

void STMonsterWalker::PlaySoundWalk() {
    if (m_soundWalk || isDead() || m_audioWalk.empty())
        return;
    GameObject* sound =
        SoundManager::PlaySound3D(m_audioWalk.address, SOUND_DISTANCE, true, transform().position().xy());
    if (sound && m_form.sound == WalkForm::Sound::Follows)
        sound->SetParent(&gameObject(), true);
    m_soundWalk = sound;
}

void STMonsterWalker::StopSoundWalk() {
    if (GameObject* sound = m_soundWalk.Get())
        Destroy(sound);
    // Clearing the reference at once lets PlaySoundWalk start a new loop straight after this call.
    m_soundWalk = nullptr;
}

// ---- Death

void STMonsterWalker::Dead() {
    STObjectMonster::Dead();
    if (GameObject* body = m_body.Get())
        body->SetActive(false);
    // Ends coroutines still waiting, such as an attack begun before death, so that none resumes on
    // a dead monster.
    StopAllCoroutines();
    if (!m_audioDead.empty())
        SoundManager::PlaySound(m_audioDead.address, false, false);
    StopSoundWalk();
}

void STMonsterWalker::OnDeadFinish() {
    STObjectMonster::OnDeadFinish();
    Destroy(&gameObject());
}
