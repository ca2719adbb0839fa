#pragma once
// A spike hanging from the ceiling. Its sensing box reaches down to the floor; the hero walking into it sets
// the spike off, and after m_timeDelay its body turns dynamic and falls. The tip, a trigger on the falling
// body, is armed from the set-off on (while the spike still hangs too): the older tip takes a heart or kills
// a weak point and shatters on whatever it meets; the current tip hurts the hero or a monster and shatters
// on them or on the floor. A tip is spent only by a contact it acts on.
#include <string>

#include "level_objects/HazardDamage.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class FlaxFallSpike : public platform::Component {
public:
    float m_timeDelay = 0;
    platform::Ref<platform::Rigidbody2D> m_bodyRigid;
    platform::Ref<platform::BoxCollider2D> m_bodyBox;
    platform::LayerMask m_layerGround;
    std::string m_audio;

    bool IsFall() const { return m_fall; }
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    bool m_fall = false;

private:
    platform::Routine IDrop();
};

class ObjectFlaxFall : public FlaxFallSpike {};

class STObjectFlaxFall : public FlaxFallSpike {
public:
    int m_playerDamage = 20;
    int m_monsterDamage = 10;
    int GetDamage(bool toPlayer) const { return toPlayer ? m_playerDamage : m_monsterDamage; }
    void VisitFields(platform::FieldVisitor& v) override;
};

// The tip of either generation: the armed test and the shatter.
class FlaxFallTip : public platform::Component {
public:
    platform::Ref<FlaxFallSpike> m_flax;
    platform::AssetRef m_effectDead;
    std::string m_audio;

    bool spent() const { return m_stop; }
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;
    // Shatter sound and effect at the tip, and the spike is gone.
    void Explode();

protected:
    // Acts on one contact; returns whether the contact was one the tip takes (it is then spent).
    virtual bool Act(platform::Collider2D& other) = 0;
    bool m_stop = false;
};

class ObjectFlaxFallChild : public FlaxFallTip {
protected:
    bool Act(platform::Collider2D& other) override;
};

class STObjectFlaxFallChild : public FlaxFallTip {
public:
    Hazards::DamageRecord m_damageDealerInfor;
    void Start() override;

protected:
    bool Act(platform::Collider2D& other) override;
};
