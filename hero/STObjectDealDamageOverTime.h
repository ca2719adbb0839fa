#pragma once
// Hurts the hero while contact lasts: at most one hit attempt per m_duration seconds of game time while an
// object tagged "Player" stays in contact. An attempt the hub drops (the hero is immune) still spends the
// period.
#include <memory>

#include "level/DamageDealerInfo.h"
#include "platform/scene/Component.h"

class STObjectDealDamageOverTime : public platform::Component {
public:
    int m_damage = 10;
    float m_duration = 0.5f; // seconds between two attempts
    std::shared_ptr<DamageDealerInfo> m_infor;
    double m_timer = 0; // game-clock time before which no attempt is made
    bool m_hasDamage = false;

    void UpdateDamage(int damage, float duration);

    void Awake() override;
    void Update(float dt) override;
    void OnTriggerStay2D(platform::Collider2D& other) override;
    void OnCollisionStay2D(const platform::Collision2D& collision) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void CreateRecord();
    void TryHit(const platform::GameObject& other);
};
