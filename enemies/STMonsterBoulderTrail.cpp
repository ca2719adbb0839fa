/*
 * Keeps a dust effect in step with one boulder, polled every frame. On the ground it emits and is
 * moved to the boulder's lowest point; in the air it stops emitting and stays where it last was.
 */
#include "enemies/STMonsterBoulderTrail.h"

#include "enemies/STEnemyPhysicBoulder.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Transform.h"

using namespace platform;

void STMonsterBoulderTrail::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_boulder", m_boulder);
    v.Field("m_offsetY", m_offsetY);
    v.Field("m_particle", m_particle);
    v.Field("m_trailRenderer", m_trailRenderer);
}

void STMonsterBoulderTrail::Awake() {
    // References already set are kept; the lookup fills in only empty ones.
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
        // Testing `isPlaying` first means `Play` is called on landing, not on every frame of
        // rolling.
        if (particles && !particles->isPlaying())
            particles->Play();
        if (trail)
            trail->emitting = true;
        const Vec3 bottom = boulder->bottomPos();
        // With the default offset of -0.5, a lowest point at y = 2 puts the effect at y = 1.5.
        transform().SetPosition(Vec3(bottom.x, bottom.y + m_offsetY, bottom.z));
    } else {
        if (particles && particles->isPlaying())
            particles->Stop();
        if (trail)
            trail->emitting = false;
    }
}
