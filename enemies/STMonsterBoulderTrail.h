#pragma once
// The dust behind a rolling boulder: its particles and trail run while the boulder is on the ground.
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class ParticleSystem;
class TrailRenderer;
} // namespace platform
class STEnemyPhysicBoulder;

class STMonsterBoulderTrail : public platform::Component {
public:
    platform::Ref<STEnemyPhysicBoulder> m_boulder;
    float m_offsetY = -0.5f; // metres below the boulder's lowest point
    platform::Ref<platform::ParticleSystem> m_particle;
    platform::Ref<platform::TrailRenderer> m_trailRenderer; // optional

    void Init(STEnemyPhysicBoulder& bullet);
    void Awake() override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;
};
