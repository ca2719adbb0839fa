/*
 * Each Update spins the picture, probes for ground below the rock and starts or stops the rolling
 * sound by horizontal speed. It also keeps the falling flag that OnCollisionEnter2D reads to
 * decide whether a contact deserves a thud.
 */
#include "level_objects/ObjectRock.h"

#include <cmath>

#include "core/SoundManager.h"
#include "level_objects/HazardDamage.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace platform;

void SpinWithSpeed(Transform* picture, const Rigidbody2D* body) {
    if (!picture || !body)
        return;
    Vec3 e = picture->eulerAngles();
    // Moving right lowers the z angle, which turns the picture clockwise: a velocity of 3 takes
    // off 3 degrees per call.
    e.z -= body->velocity().x;
    picture->SetEulerAngles(e);
}

void ObjectRock::VisitFields(FieldVisitor& v) {
    v.Field("m_rigidbody", m_rigidbody);
    v.Field("m_rock", m_rock);
    v.Field("m_groundMask", m_groundMask);
    v.Field("m_audioRoll", m_audioRoll);
    v.Field("m_audioImpact", m_audioImpact);
}

void ObjectRock::Awake() {
    m_collider = GetComponent<CircleCollider2D>();
}

void ObjectRock::Update(float) {
    const Rigidbody2D* body = m_rigidbody.Get();
    const CircleCollider2D* c = m_collider.Get();
    if (!body || !c)
        return;
    SpinWithSpeed(m_rock.Get(), body);
    // The ray starts at the centre, so it needs the radius to reach the rock's edge; the extra 0.5
    // still counts ground slightly below as contact on bumps.
    const RaycastHit2D hit =
        Physics2D::Raycast(c->bounds().center, {0, -1}, c->radius() + 0.5f, m_groundMask.value);
    m_isOnGround = bool(hit);
    m_isFalling = !m_isOnGround;
    const float vx = std::abs(body->velocity().x);
    if (m_isOnGround) {
        if (vx < 0.5f && m_soundRoll) {
            Destroy(m_soundRoll.Get());
            m_soundRoll = nullptr;
        } else if (vx > 0.5f && !m_soundRoll && !m_audioRoll.empty()) {
            m_soundRoll = SoundManager::PlaySound(m_audioRoll, true, false);
        }
    } else {
        // A rock thrown upwards is off the ground but not yet falling.
        m_isFalling = body->velocity().y < 0;
    }
}

void ObjectRock::OnCollisionEnter2D(const Collision2D& collision) {
    const GameObject* other = collision.gameObject.Get();
    if (!other || !Hazards::IsFloor(*other) || !m_isFalling)
        return;
    // Ends the previous thud so that quick landings do not overlap.
    if (GameObject* old = m_soundImpact.Get())
        Destroy(old);
    m_soundImpact = m_audioImpact.empty() ? nullptr : SoundManager::PlaySound(m_audioImpact, false, false);
}

void ObjectRock::OnDestroy(DestroyReason) {
    // The sounds are separate objects and would otherwise outlast the rock.
    for (GameObject* s : {m_soundRoll.Get(), m_soundImpact.Get()})
        if (s)
            Destroy(s);
}
