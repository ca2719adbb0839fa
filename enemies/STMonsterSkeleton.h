#pragma once
// The skeleton: throws a bone at the hero's feet, or that far beyond a hero who stands too close, with a
// shot sound at each attack; its random steps also turn at walls and ledges.
#include "enemies/STMonsterLobber.h"

class STMonsterSkeleton : public STMonsterLobber {
public:
    float m_minAttackRange = 3; // metres: the shortest throw past the hero

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterSkeleton>& t) { ReflectFollow(t); }

protected:
    std::string_view AttackAnimation() const override { return "attack"; }
    std::optional<platform::Vec2> TargetPoint() override;
    void OnAttackStarted() override;
    bool WalkSoundWhenReady() const override { return true; }
    bool RandomStepTurns(int roll) const override;
};
