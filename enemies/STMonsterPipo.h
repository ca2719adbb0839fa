#pragma once
// The pipo: runs to and fro on its platform and, whenever its cooldown has run out, stops and sprays a few
// projectiles upward in a random fan whose flight is left to physics. Its attack does not look for the
// hero; he only changes where it runs: entering its follow area, he is faced once and it runs on that way.
// Cooldown runs are never cancelled, so one started earlier may end a later wait early.
#include "enemies/STMonsterPatroller.h"
#include "platform/routine/Routine.h"

namespace platform {
class TrackEntry;
}

class STMonsterPipo : public STMonsterPatroller {
public:
    static constexpr const char* ANIM_RUN = "run";
    static constexpr const char* ANIM_ATTACK = "attack";

    STMonsterPipo();

    int m_numberOfBullet = 3;
    float m_bulletSpeed = 15; // launch impulse of each projectile
    float m_shootAngle = 45;  // degrees of the fan around straight up

    bool attackCD() const { return m_attackCD; }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void Attack() override;
    void AttackComplete() override;
    void StartBehaviour() override;

    // One volley of the fan.
    void ShootBullet();

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterPipo>& t) { ReflectFollow(t); }

protected:
    std::string_view PatrolAnimation() const override { return ANIM_RUN; }
    void ReadyAttack() override;

private:
    bool m_attackCD = false;

    platform::Routine IAttackCooldown();
};
