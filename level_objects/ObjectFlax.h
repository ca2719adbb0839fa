#pragma once
// Spike strips: a parent with the strip's settings and two halves, each a trigger box with a push region
// that throws bodies off. The older strip takes hearts (ten with m_instantKill) and kills weak points; the
// current one takes hit points, hits monsters with a record, and stops pushing the hero while he blinks
// after a hit, so a hurt hero is not thrown about by a strip that cannot hurt him.
#include "level_objects/HazardDamage.h"
#include "platform/physics/AreaEffector2D.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

// What both generations of strip share: the width and push strength of the halves.
class FlaxStrip : public platform::Component {
public:
    float m_width = 5;
    int m_forceMagnitude = 10000;
    platform::Ref<platform::BoxCollider2D> m_left, m_right;
    platform::Ref<platform::SpriteRenderer> m_item;

    // Our levels are written by hand, so the strip lays out its halves from m_width when it is created:
    // each half is half the width, centred a quarter of the width either side, the picture the whole width.
    void ResizeWidth();
    // Both halves' push regions take m_forceMagnitude.
    void UpdateForce();
    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;
};

class ObjectFlax : public FlaxStrip {
public:
    bool m_instantKill = false;
    bool InstantKill() const { return m_instantKill; }
    void VisitFields(platform::FieldVisitor& v) override;
};

class ObjectFlaxChild : public platform::Component {
public:
    platform::Ref<ObjectFlax> m_flax;
    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
};

class STObjectFlax : public FlaxStrip {
public:
    int m_playerDamage = 20;
    int m_monsterDamage = 10;
    int GetDamage(bool toPlayer) const { return toPlayer ? m_playerDamage : m_monsterDamage; }
    void VisitFields(platform::FieldVisitor& v) override;
};

class STObjectFlaxChild : public platform::Component {
public:
    platform::Ref<STObjectFlax> m_flax;
    platform::Ref<platform::AreaEffector2D> m_areaEffector;
    Hazards::DamageRecord m_damageDealerInfor;

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    // The hero's immunity: while it lasts the push region leaves the "player" layer alone.
    void OnImmunity(bool active, bool fromHit);
};
