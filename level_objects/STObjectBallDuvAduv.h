#pragma once
// A heavy ball that rolls along on the hero's side: it passes through the hero and crushes every monster
// its relay reports with a hit of 1000.
#include "level_objects/HazardDamage.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

class STObjectBallDuvAduv : public platform::Component {
public:
    static constexpr int CRUSH_DAMAGE = 1000;

    float m_force = 20;
    bool m_moveLeft = false;
    platform::Ref<platform::Transform> m_ball;
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
    platform::Ref<platform::CircleCollider2D> m_collider;

    bool canMove() const { return m_canMove; }
    int direction() const { return m_direction; }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void Move(bool toMove);
    void OnHitMonster(platform::Ref<platform::Collider2D> other);
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STObjectBallDuvAduv>& b);

private:
    Hazards::DamageRecord m_damageDealerInfor;
    int m_direction = 1;
    bool m_canMove = false;
};
