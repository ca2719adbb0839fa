/*
 * Moves two kinds of projectile and settles what their contacts do. The arc shot computes its
 * place anew each frame from its start, its target and the time flown, whereas the spore hands its
 * whole flight to a jump tween. Each has a flag that says it is live: m_actived lets the arc shot
 * move, and m_start lets the spore burst.
 */
#include "level_objects/ObjectBullets.h"

#include <any>

#include "core/SoundManager.h"
#include "level_objects/HazardDamage.h"
#include "level_objects/LevelObjectHelpers.h"
#include "level_objects/ObjectMotion.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

Event<> ObjectBulletCircular::cicularActivedEvent;

void ObjectBulletCircular::VisitFields(FieldVisitor& v) {
    v.Field("m_speed", m_speed);
    v.Field("m_clockwise", m_clockwise);
    v.Field("m_centerOffset", m_centerOffset);
    v.Field("m_target", m_target);
}

void ObjectBulletCircular::Init(float speed, bool clockwise, float centerOffset, Transform* target) {
    m_speed = speed;
    m_clockwise = clockwise;
    m_centerOffset = centerOffset;
    m_target = target;
    // The arc starts where the shot stands now, so a launcher must place it before calling Init.
    // Init does not start the flight; the hero's touch or StartMove does.
    m_startPos = transform().position();
    m_initialised = true;
}

void ObjectBulletCircular::Start() {
    if (!m_initialised)
        m_startPos = transform().position();
}

void ObjectBulletCircular::StartMove() {
    m_actived = true;
}

void ObjectBulletCircular::Update(float dt) {
    const Transform* target = m_target.Get();
    if (!target || !m_actived)
        return;
    // Time counts only while the shot flies. At speed 0.5 the arc's progress reaches 1 after 2
    // seconds, and as the target's position is read each frame, the arc bends after a moving
    // target.
    m_slerpTime += dt;
    transform().SetPosition(ObjectMotion::ArcPoint(m_startPos, target->position(), m_centerOffset,
                                                   m_clockwise, m_slerpTime * m_speed));
}

void ObjectBulletCircular::OnTriggerEnter2D(Collider2D& other) {
    if (LevelObjects::IsPlayer(other)) {
        // The event is raised once, by the touch that starts the flight; StartMove starts it
        // without the event.
        if (!m_actived) {
            m_actived = true;
            cicularActivedEvent.Raise();
        }
        return;
    }
    // Compares transforms, so a collider on a child of the target does not count as the target.
    if (&other.transform() != m_target.Get())
        return;
    m_actived = false;
    SendMessage(other.gameObject(), "OnHit");
    Destroy(&gameObject());
}

void ObjectBulletMushroom::VisitFields(FieldVisitor& v) {
    v.Field("m_bulletIcon", m_bulletIcon);
    v.Field("m_fxExplode", m_fxExplode);
    v.Field("m_minXRange", m_minXRange);
    v.Field("m_maxRange", m_maxRange);
    v.Field("m_flyTime", m_flyTime);
    v.Field("m_audioExplode", m_audioExplode);
}

Vec3 ObjectBulletMushroom::LandingPoint(const Transform& shotPoint, const Transform& parent) const {
    // The height of the shot point on its parent picks the range: a local y above 1 throws the
    // spore m_maxRange, otherwise m_minXRange.
    const float r = shotPoint.localPosition().y > 1 ? m_maxRange : m_minXRange;
    const Vec3 p = shotPoint.position();
    const Transform* above = shotPoint.parent();
    const float y = (above ? above->position().y : p.y) - 2;
    // The side of the shooter the shot point is on gives the direction. A shot point at x 11 with
    // local y 1.5 and a shooter at x 10 lands at x 21; equal x throws to the left.
    return {p.x > parent.position().x ? p.x + r : p.x - r, y, 0};
}

void ObjectBulletMushroom::Init(Transform& shotPoint, Transform& parent) {
    m_start = true;
    transform().SetPosition(shotPoint.position());
    TransformTweens::Jump(transform(), LandingPoint(shotPoint, parent), 5, 1, m_flyTime)
        .SetEase(Ease::Linear);
}

void ObjectBulletMushroom::OnTriggerEnter2D(Collider2D& other) {
    if (!m_start)
        return;
    // The spore bursts on the hero or on anything solid. Zones, coins and the hero's own pickup areas are
    // triggers it flies through, still armed: the hero's magnet circle would otherwise burst it metres away.
    const bool hero = LevelObjects::IsPlayer(other);
    if (!hero && other.isTrigger())
        return;
    // Disarmed first, because the object stays for 2 more seconds and another contact in that time
    // must not cost a second heart.
    m_start = false;
    if (hero)
        Hazards::TakeHearts(1, &transform());
    if (GameObject* icon = m_bulletIcon.Get())
        icon->SetActive(false);
    if (GameObject* fx = m_fxExplode.Get())
        fx->SetActive(true);
    if (GameObject* old = m_soundExplode.Get())
        Destroy(old);
    m_soundExplode = m_audioExplode.empty() ? nullptr : SoundManager::PlaySound(m_audioExplode, false, false);
    // Stops the jump so that the burst stays where the spore hit. The delay below leaves time for
    // the effect and the sound, and OnDestroy then removes the sound object.
    TransformTweens::Kill(transform());
    Destroy(&gameObject(), 2);
}

void ObjectBulletMushroom::OnDestroy(DestroyReason) {
    if (GameObject* s = m_soundExplode.Get())
        Destroy(s);
}
