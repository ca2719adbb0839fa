#pragma once
// Hurts the hero on contact: every trigger or collision contact that begins with an object tagged "Player"
// is one hit attempt through the hit-point hub, which drops it while the hero is immune or dead. One record
// is made and re-sent for every hit; its damage changes only through UpdateDamage.
#include <memory>

#include "level/DamageDealerInfo.h"
#include "platform/scene/Component.h"

class STObjectDealDamage : public platform::Component {
public:
    int m_damage = 10;
    std::shared_ptr<DamageDealerInfo> m_infor;

    // Monsters, bosses and thorn rows set their damage here, often before this component was created.
    void UpdateDamage(int damage);

    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void CreateRecord();
    void TryHit(const platform::GameObject& other);
};
