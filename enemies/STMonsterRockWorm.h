#pragma once
// The rock worm: ground artillery. Without the hero near it runs to and fro on its platform; while he is in
// its follow area it keeps him in a distance band, closing in when its attack is ready (backing off when he
// is too close), stopping to lob a shell that hops to the ground under the spot where he stood, and backing
// off to the far edge of the band after each attack until its cooldown ends.
#include <optional>

#include "enemies/STMonsterWalker.h"
#include "platform/routine/Routine.h"
#include "platform/tween/EaseNames.h"

class STMonsterRockWorm : public STMonsterWalker {
public:
    static constexpr const char* ANIM_RUN = "run";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_ATTACK = "attack";
    // How far below the remembered spot the landing ray looks for ground.
    static constexpr float LANDING_RAY = 1000;

    STMonsterRockWorm();

    float m_moveSpeed = 3;
    float m_attackCoolDown = 3;
    float m_actionDelay = 0.3f;
    float m_minBulletHeight = 5;
    int m_bulletDamage = 10;
    platform::Ease m_bulletMoveEase = platform::Ease::Linear;
    float m_bulletSpeed = 5;
    bool m_staticAttackLocation = false;
    platform::Vec2 m_maxAttackAreaSize{15, 20};
    platform::Vec2 m_minAttackAreaSize{5, 20};
    platform::Vec2 m_optimalAttackPadding{1, 0};
    platform::Vec2 m_attackAreaOffset;
    platform::Vec2 m_followAreaSize{20, 20};
    platform::AssetRef m_bullet;
    platform::Ref<platform::Transform> m_shotPoint;
    platform::Ref<platform::BoxCollider2D> m_maxAttackRange;
    platform::Ref<platform::BoxCollider2D> m_minAttackRange;
    platform::Ref<platform::BoxCollider2D> m_followRange;
    platform::AssetRef m_audioShoot;

    bool canAttack() const { return m_canAttack; }
    bool lookAtPlayer() const { return m_lookAtPlayer; }
    bool attackLock() const { return m_attackLock; }
    bool canMoveAway() const { return m_canMoveAway; }

    // The hop of a shell from `from` to the ground point `to`: its height and its flight time. A speed of 0
    // or below gives no flight (nullopt).
    struct ShellHop {
        float height = 0;
        float duration = 0;
    };
    static std::optional<ShellHop> Hop(platform::Vec2 from, platform::Vec2 to, float minHeight, float speed);
    // The near and far limits of the band it keeps the hero in.
    float NearLimit() const;
    float FarLimit() const;

    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void OnDeadFinish() override;
    void Attack() override;
    void AttackComplete() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>& other) override;
    void StartBehaviour() override;

    void FollowPlayer();
    void UnFollowPlayer();
    // Fires one shell at the spot remembered when the attack began; none when no ground lies below it.
    void Shoot();

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterRockWorm>& t) {
        t.Method("FollowPlayer", &STMonsterRockWorm::FollowPlayer)
            .Method("UnFollowPlayer", &STMonsterRockWorm::UnFollowPlayer);
    }

private:
    bool m_canAttack = true;
    bool m_lookAtPlayer = false;
    bool m_hitting = false;
    std::optional<platform::Vec2> m_targetPos;
    platform::Ref<platform::Transform> m_target;
    bool m_attackLock = false;
    bool m_delay = false;
    bool m_canMoveAway = true;

    void Ensure(const char* animation);
    void Run();
    void SetAreasActive();
    void PinAttackAreas();
    platform::Routine AttackCooldown();
    platform::Routine IDelayAction();
};
