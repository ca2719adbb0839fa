#pragma once
// The sleeping bat: it hangs asleep until the hero comes near, then gets up and circles high above him on
// hover points that move with him; every few seconds of flight it closes in and strikes from straight above
// with a needle. When the hero leaves it hovers in place; a hit stops it for half a second.
#include "enemies/STMonsterAirborne.h"

namespace platform {
class CircleCollider2D;
}

class STMonsterDarkBat : public STMonsterAirborne {
public:
    // The strike point: this far to the side the bat comes from and this high above the hero, in metres.
    static constexpr float STRIKE_SIDE = 0.5f;
    static constexpr float STRIKE_HEIGHT = 4;
    // A point counts as reached within this many metres.
    static constexpr float REACHED = 0.2f;

    platform::Vec2 m_flySpeed{3, 3};         // per-axis speed factors while following
    platform::Vec2 m_readyAttackSpeed{6, 6}; // per-axis speed factors while closing in and striking
    float m_attackDuration = 5;              // seconds of following before it closes in
    int m_needleDamage = 10;
    float m_followRangeLower = 7; // least height of a hover point above the hero
    float m_followRangeHigher = 10;
    float m_readyAttackRangeLower = 4;
    float m_readyAttackRangeHigher = 6;
    platform::Ref<STObjectDealDamage> m_needleDamageDealer;
    platform::AssetRef m_audioAttack;

    bool wakeUp() const { return m_wakeUp; }
    bool moving() const { return m_moving; }
    bool readyAttack() const { return m_readyAttack; }
    float attackTimer() const { return m_attackTimer; }
    platform::Vec3 destination() const { return m_destination; }
    platform::Vec2 destinationOffset() const { return m_destinationOffset; }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void Attack() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;

    void UpdateActiveAreaSize(float radius);
    void UpdateActiveAreaOffset(float x, float y);
    void UpdateDeactiveSize(float radius);

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    void OnFirstEnable() override;

private:
    float m_attackTimer = 0;
    bool m_wakeUp = false;
    bool m_moving = false;
    bool m_readyAttack = false;
    platform::Vec3 m_destination;
    platform::Vec2 m_destinationOffset;
    platform::Vec2 m_currentSpeed{3, 3};

    void FollowPlayer();
    void Idle();
    void FindNewFollowPosition(float lower, float higher);
    void FindNewAttackPosition();
    void SetNeedle(bool on);
};
