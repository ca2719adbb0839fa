/*
 * Start lays each beam's sprite along the line from the pivot to its muzzle, copies a spark for it
 * and sets the emitter turning on an endless tween. From then on Update casts a ray per beam, fits
 * the sprite's length to the result and passes a struck collider to OnBeamHit, where the
 * subclasses decide the harm. m_lines, m_endPoints and m_listEff are matched by index, so entry i
 * has to mean the same beam in all three. Update never turns or moves the sprites, so they follow
 * the emitter only if they hang under its transform.
 */
#include "level_objects/ObjectLaser.h"

#include "level_objects/LevelObjectHelpers.h"
#include "level_objects/ObjectMotion.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

void LaserEmitter::VisitFields(FieldVisitor& v) {
    v.Field("m_timeRotate", m_timeRotate);
    v.Field("m_useLimits", m_useLimits);
    v.Field("m_minAngle", m_minAngle);
    v.Field("m_maxAngle", m_maxAngle);
    v.Field("m_clockwise", m_clockwise);
    v.Field("m_lines", m_lines);
    v.Field("m_startPoint", m_startPoint);
    v.Field("m_endPoints", m_endPoints);
    v.Field("m_layerMask", m_layerMask);
    v.Field("m_fx", m_fx);
    v.Field("m_lockRotate", m_lockRotate);
}

void LaserEmitter::Reflect(TypeBuilder<LaserEmitter>& b) {
    b.Method("Active", &LaserEmitter::Active);
}

void STObjectLaser::VisitFields(FieldVisitor& v) {
    LaserEmitter::VisitFields(v);
    v.Field("m_damage", m_damage);
    v.Field("m_monsterDealDamageDuration", m_monsterDealDamageDuration);
}

void LaserEmitter::Start() {
    m_actived = true;
    m_listEff.clear();
    const Transform* pivot = m_startPoint.Get();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        SpriteRenderer* line = m_lines[i].Get();
        const Transform* muzzle = i < m_endPoints.size() ? m_endPoints[i].Get() : nullptr;
        if (line && pivot && muzzle) {
            const float angle = ObjectMotion::AngleOf(pivot->position().xy(), muzzle->position().xy());
            line->transform().SetEulerAngles({0, 0, angle});
            line->transform().SetPosition(muzzle->position());
        }
        ParticleSystem* spark = nullptr;
        if (const GameObject* fx = m_fx.Get()) {
            InstantiateOptions options;
            options.parent = &gameObject();
            options.keepWorld = true;
            GameObject* copy = Instantiate(*fx, options);
            copy->SetActive(true);
            spark = copy->GetComponent<ParticleSystem>();
            if (spark)
                spark->Stop();
        }
        // Stored even when null, so that entry i still belongs to m_lines[i] when a beam has no
        // spark.
        m_listEff.emplace_back(spark);
    }
    if (m_lockRotate || !pivot)
        return;
    // Despite their names the limits are not degrees: they go to AngleOf as points seen from the
    // pivot, just as the muzzles do above. One sweep lasts m_timeRotate and the yoyo doubles it,
    // so a value of 1 brings the emitter back to its first limit after 2 s.
    if (m_useLimits) {
        const Vec2 p = pivot->position().xy();
        const float from = ObjectMotion::AngleOf(p, m_minAngle);
        const float to = ObjectMotion::AngleOf(p, m_maxAngle);
        transform().SetEulerAngles({0, 0, from});
        TransformTweens::Rotate(transform(), {0, 0, to}, m_timeRotate)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo);
    } else {
        ObjectMotion::SpinForever(transform(), m_timeRotate, m_clockwise);
    }
}

void LaserEmitter::OnDestroy(DestroyReason) {
    TransformTweens::Kill(transform());
}

void LaserEmitter::Update(float dt) {
    if (!m_actived)
        return;
    const Transform* pivot = m_startPoint.Get();
    if (!pivot)
        return;
    const Vec2 origin = pivot->position().xy();
    for (size_t i = 0; i < m_lines.size() && i < m_endPoints.size(); ++i) {
        SpriteRenderer* line = m_lines[i].Get();
        const Transform* muzzle = m_endPoints[i].Get();
        if (!line || !muzzle)
            continue;
        ParticleSystem* spark = i < m_listEff.size() ? m_listEff[i].Get() : nullptr;
        const Vec2 dir = (muzzle->position().xy() - origin).Normalized();
        // The ray starts at the pivot but the sprite starts at the muzzle, so the length is
        // measured from the muzzle. With the muzzle 1 unit out and a hit 6 units out, the beam is
        // 5 long.
        const RaycastHit2D hit =
            Physics2D::Raycast(origin, dir, Physics2D::INFINITE_DISTANCE, m_layerMask.value);
        Collider2D* other = hit ? hit.collider.Get() : nullptr;
        if (!other) {
            line->size.x = FREE_BEAM_LENGTH;
            if (spark && spark->isPlaying())
                spark->Stop();
            continue;
        }
        line->size.x = Vec2::Distance(muzzle->position().xy(), hit.point);
        OnBeamHit(*other, dt);
        if (spark) {
            // Started only when idle, since this runs each frame and the effect should keep
            // playing while its position follows the hit point.
            if (!spark->isPlaying())
                spark->Play();
            spark->transform().SetPosition({hit.point.x, hit.point.y, 0});
        }
    }
}

void LaserEmitter::Active(bool toActive) {
    m_actived = toActive;
    if (toActive)
        return;
    // Update returns early while the beams are off, so the lengths and sparks must be cleared
    // here. Switching on needs no such step, because the next Update sets both again.
    for (auto& l : m_lines)
        if (SpriteRenderer* line = l.Get())
            line->size.x = 0;
    for (auto& e : m_listEff)
        if (ParticleSystem* spark = e.Get())
            spark->Stop();
}

void ObjectLaser::OnBeamHit(Collider2D& hit, float) {
    if (LevelObjects::IsPlayer(hit))
        Hazards::TakeAllHearts();
    else
        Hazards::HitWeakPoint(hit);
}

void STObjectLaser::Start() {
    LaserEmitter::Start();
    m_infor.Build(m_damage, &transform());
    m_monsterDealDamageTimer = 0;
}

void STObjectLaser::OnBeamHit(Collider2D& hit, float dt) {
    if (LevelObjects::IsPlayer(hit)) {
        m_infor.HitHero(m_damage);
        return;
    }
    // One timer serves all beams, so a hit on one monster also holds off hits on the others. It
    // starts at 0, which lets the first hit land at once, and a duration of 0 leaves no pause
    // between hits.
    m_monsterDealDamageTimer -= dt;
    STObjectMonster* monster = Hazards::MonsterOn(hit);
    if (monster && m_monsterDealDamageTimer <= 0) {
        m_monsterDealDamageTimer = m_monsterDealDamageDuration;
        m_infor.HitMonster(*monster, m_damage);
    }
}
