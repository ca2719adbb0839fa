#pragma once
// The pipo: runs to and fro on its platform and, whenever its cooldown has run out, stops and sprays a few
// projectiles upward in a random fan whose flight is left to physics. Its attack does not look for the
// hero; he only changes where it runs: entering its follow area, he is faced once and it runs on that way.
// Cooldown runs are never cancelled, so one started earlier may end a later wait early.
#include "enemies/STMonsterWalker.h"
#include "platform/routine/Routine.h"

namespace platform {
class TrackEntry;
}

class STMonsterPipo : public STMonsterWalker {
public:
    static constexpr const char* ANIM_RUN = "run";
    static constexpr const char* ANIM_ATTACK = "attack";

    STMonsterPipo();

    int m_bulletDamage = 10; // set on every projectile launched
    int m_numberOfBullet = 3;
    float m_bulletSpeed = 15; // launch impulse of each projectile
    float m_shootAngle = 45;  // degrees of the fan around straight up
    float m_moveSpeed = 3;    // 0 makes a standing pipo
    float m_attackDuration = 3;
    platform::Vec2 m_attackAreaSize{15, 20};
    platform::Vec2 m_followAreaSize{20, 20};
    platform::AssetRef m_bullet;
    platform::Ref<platform::Transform> m_shotPoint;
    platform::Ref<platform::BoxCollider2D> m_activeRange;
    platform::Ref<platform::BoxCollider2D> m_followRange;
    platform::AssetRef m_audioShoot;

    bool attackCD() const { return m_attackCD; }
    bool lookAtPlayer() const { return m_lookAtPlayer; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate(float dt) override;
    void OnResumeAfterHit() override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Attack() override;
    void AttackComplete() override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

    // Sent by the follow area's relay as the hero comes in and goes out.
    void FollowPlayer();
    void UnFollowPlayer();
    // One volley of the fan.
    void ShootBullet();

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterPipo>& t);

private:
    bool m_lookAtPlayer = false;
    bool m_hitting = false;
    bool m_attackCD = false;

    void Patrol();
    void ReadyAttack();
    void MoveDirectly();
    void SetAreasActive(bool active);
    platform::Routine IAttackCooldown();
};
