#pragma once
// The saw: a blade that runs back and forth along a path of world points for ever, after m_firstDelay. Its
// blade hurts on every entry: the older one takes m_healthReduce hearts from the hero's body (one from any
// other collider of the hero), the current one takes hit points and hits monsters with a record.
#include <vector>

#include "level_objects/HazardDamage.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class SawTrack : public platform::Component {
public:
    std::vector<platform::Vec3> m_path;
    float m_moveTime = 4;
    platform::Ref<platform::Transform> m_saw;
    float m_firstDelay = 0;

    const std::vector<platform::Vec3>& GetPath() const { return m_path; }
    void UpdatePath(platform::Vec3 value, int index);
    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Routine IStart();
};

class ObjectSaw : public SawTrack {
public:
    int m_healthReduce = 20;
    void VisitFields(platform::FieldVisitor& v) override;
};

class STObjectSaw : public SawTrack {
public:
    int m_playerDamage = 20;
    int m_monsterDamage = 10;
    int GetDamage(bool toPlayer) const { return toPlayer ? m_playerDamage : m_monsterDamage; }
    void VisitFields(platform::FieldVisitor& v) override;
};

class ObjectSawChild : public platform::Component {
public:
    platform::Ref<ObjectSaw> m_object;
    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;
};

class STObjectSawChild : public platform::Component {
public:
    platform::Ref<STObjectSaw> m_object;
    Hazards::DamageRecord m_damageDealerInfor;
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;
};
