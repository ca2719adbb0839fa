#pragma once
// One lightning strike, created by a boss at a point: its damage box is on from 1 s to 1.5 s after it
// starts (its contact damage does the hurting); a strike with ground close below it explodes there at 1.1 s
// with a weak camera shake, one without simply goes at 1.5 s.
#include <string>

#include "platform/physics/BoxCollider2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class STObjectThunder : public platform::Component {
public:
    static constexpr float M_TIME_DELAY = 1.0f;
    static constexpr float M_TIME_DEFAULT = 0.5f;
    static constexpr float M_TIME_EXPLOSTION = 0.1f;

    platform::AssetRef m_fxExplosion;
    platform::Ref<platform::BoxCollider2D> m_boxCollider;
    std::string m_audioExplosion;
    float m_distanceObstacle = 6.5f;
    platform::LayerMask m_layerObstacle;

    bool grounded() const { return m_isGrounded; }
    platform::Vec2 pointHit() const { return m_pointHit; }
    bool exploded() const { return m_exploded; }

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine IRun();
    platform::Routine IDamage();
    void Explode();
    bool m_isGrounded = false;
    platform::Vec2 m_pointHit;
    bool m_exploded = false;
};
