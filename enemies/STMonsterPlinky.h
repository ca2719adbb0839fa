#pragma once
// The plinky: does not turn; each attack fires a ring of m_bulletPerShoot bullets spread around a first
// direction. The step between bullets is cut to whole degrees, so a ring of seven leaves a wider gap
// between its last and its first bullet. The ring leaves from its centre, clear of the floor it sits on.
#include "enemies/STMonsterTurret.h"

class STMonsterPlinky : public STMonsterTurret {
public:
    static constexpr const char* ANIM_ATTACK_1 = "attack_1";

    int m_bulletPerShoot = 4;
    platform::Vec2 m_firstShootDirection{0, 1};

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterPlinky>&) {}

protected:
    std::string_view AttackAnimation() const override { return ANIM_ATTACK_1; }
    void Shoot() override;
};
