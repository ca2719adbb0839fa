/*
 * Checks on every update whether the projectile is both out of all cameras' sight and moving down,
 * and then destroys its parent object, or itself when it has no parent.
 */
#include "enemies/STObjectAutoDestroyBullet.h"

#include "platform/camera/Camera.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Scene.h"

using namespace platform;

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
    // A shot that leaves the view while rising is kept because it may fall back in: vertical
    // speeds of 5 or -0.05 keep it, -3 removes it.
    if (!body || !look || Camera::IsVisibleToAnyCamera(look->Bounds()) || body->velocity().y >= -0.1f)
        return;
    if (GameObject* parent = gameObject().parent())
        Destroy(parent);
    else
        Destroy(&gameObject());
}
