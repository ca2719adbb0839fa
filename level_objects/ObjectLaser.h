#pragma once
// The laser emitter: beams from one pivot through their muzzles, cut short by what m_layerMask holds, with a
// spark where they end. The emitter sweeps between two limit directions or spins, and goes on moving while
// its beams are off. The older beam empties the hearts of a hero it touches and kills weak points; the
// current one hits the hero every frame it touches him (his immunity spaces the hits) and monsters at most
// once per m_monsterDealDamageDuration for the whole emitter.
#include <vector>

#include "level_objects/HazardDamage.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

class LaserEmitter : public platform::Component {
public:
    // Length of a beam that meets nothing.
    static constexpr float FREE_BEAM_LENGTH = 100;

    float m_timeRotate = 1;
    bool m_useLimits = true;
    platform::Vec2 m_minAngle, m_maxAngle;
    bool m_clockwise = false;
    std::vector<platform::Ref<platform::SpriteRenderer>> m_lines;
    platform::Ref<platform::Transform> m_startPoint;
    std::vector<platform::Ref<platform::Transform>> m_endPoints;
    platform::LayerMask m_layerMask;
    platform::Ref<platform::GameObject> m_fx; // the spark, copied once per beam
    bool m_lockRotate = false;

    bool actived() const { return m_actived; }
    const std::vector<platform::Ref<platform::ParticleSystem>>& effects() const { return m_listEff; }
    void Active(bool toActive);

    void Start() override;
    void Update(float dt) override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<LaserEmitter>& b);

protected:
    // A beam that ends on `hit`, once per beam and frame.
    virtual void OnBeamHit(platform::Collider2D&, float) {}

private:
    std::vector<platform::Ref<platform::ParticleSystem>> m_listEff;
    bool m_actived = true;
};

class ObjectLaser : public LaserEmitter {
protected:
    void OnBeamHit(platform::Collider2D& hit, float dt) override;
};

class STObjectLaser : public LaserEmitter {
public:
    int m_damage = 10;
    float m_monsterDealDamageDuration = 0;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
    float monsterTimer() const { return m_monsterDealDamageTimer; }

protected:
    void OnBeamHit(platform::Collider2D& hit, float dt) override;

private:
    Hazards::DamageRecord m_infor;
    float m_monsterDealDamageTimer = 0;
};
