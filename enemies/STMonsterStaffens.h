#pragma once
// The staffens: lobs its projectiles at a fixed point m_attackRange ahead of itself, the same point for
// every throw of one attack; silent when it attacks.
#include "enemies/STMonsterLobber.h"

class STMonsterStaffens : public STMonsterLobber {
public:
    float m_attackRange = 10; // metres ahead of the monster of its target point

    const std::optional<platform::Vec2>& targetPos() const { return m_targetPos; }

    void AttackComplete() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterStaffens>& t) { ReflectFollow(t); }

protected:
    std::optional<platform::Vec2> m_targetPos;

    std::string_view AttackAnimation() const override { return "attack2"; }
    bool IsAttackAnimation(std::string_view name) const override {
        return name == "attack2" || name == "attack";
    }
    std::optional<platform::Vec2> TargetPoint() override;
    bool WalkSoundWhenReady() const override { return false; }
    bool RandomStepTurns(int roll) const override { return roll > 50; }
};
