/*
 * Times a lightning strike with two coroutines started from one place. IRun looks for ground below
 * and decides between an explosion and plain removal, while IDamage switches the damage box on and
 * off on its own clock. The ray result is stored in members because Explode needs the hit point
 * after the wait.
 */
#include "level_objects/STObjectThunder.h"

#include "level/GameController.h"
#include "level_objects/HazardDamage.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/template/Templates.h"

using namespace platform;

void STObjectThunder::VisitFields(FieldVisitor& v) {
    v.Field("m_fxExplosion", m_fxExplosion);
    v.Field("m_boxCollider", m_boxCollider);
    v.Field("m_audioExplosion", m_audioExplosion);
    v.Field("m_distanceObstacle", m_distanceObstacle);
    v.Field("m_layerObstacle", m_layerObstacle);
}

void STObjectThunder::Awake() {
    // The box starts disabled so that nothing is hurt before IDamage opens it.
    if (BoxCollider2D* box = m_boxCollider.Get())
        box->SetEnabled(false);
}

void STObjectThunder::Start() {
    StartCoroutine(IRun());
}

Routine STObjectThunder::IRun() {
    const Vec2 p = transform().position().xy();
    // Casts straight down, 6.5 units by default, against the obstacle layers only; ground further
    // away counts as none.
    const RaycastHit2D hit = Physics2D::Raycast(p, {0, -1}, m_distanceObstacle, m_layerObstacle.value);
    m_isGrounded = bool(hit);
    m_pointHit = hit.point;
    const float life = m_isGrounded ? 1.1f : 1.5f;
    // Started without being awaited, so both clocks run together: box on at 1.0 s, explosion at
    // 1.1 s, box off at 1.5 s.
    StartCoroutine(IDamage());
    co_await Seconds(life);
    if (m_isGrounded)
        Explode();
    else
        Destroy(&gameObject());
}

Routine STObjectThunder::IDamage() {
    co_await Seconds(M_TIME_DELAY);
    if (BoxCollider2D* box = m_boxCollider.Get())
        box->SetEnabled(true);
    co_await Seconds(M_TIME_DEFAULT);
    // The box is looked up again after each wait, since the reference may have emptied meanwhile.
    if (BoxCollider2D* box = m_boxCollider.Get())
        box->SetEnabled(false);
}

void STObjectThunder::Explode() {
    const GameObject* source = m_fxExplosion.empty() ? nullptr : Templates::Get(m_fxExplosion.address);
    if (!source || !m_isGrounded)
        return;
    m_exploded = true;
    LevelObjects::Sound3D(m_audioExplosion, {m_pointHit.x, m_pointHit.y, 0}, 15);
    // The explosion keeps the template's own turn about z, read in degrees.
    InstantiateOptions options;
    // The explosion joins the strike's parent, not the strike, so it isn't removed with it; a
    // strike without a parent passes null.
    options.parent = transform().parent() ? &transform().parent()->gameObject() : nullptr;
    options.worldPosition = Vec3{m_pointHit.x, m_pointHit.y, 0};
    options.rotation = Quat::Euler({0, 0, source->transform().localEulerAngles().z});
    Instantiate(*source, options);
    GameController::ShakeCameraWeak();
    // The one-second delay leaves the strike alive until about 2.1 s, so IDamage still gets to
    // close the box at 1.5 s.
    Destroy(&gameObject(), 1);
}
