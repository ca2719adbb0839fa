#pragma once
// A ground monster that patrols its platform, turning at walls and ledges, and shoots projectiles: it owns an
// attack area and a follow area, turns toward the hero while he is in the follow area, and picks up again
// after a hit or a pause. The lobbers and the pipo build on it; each states only how it readies itself, how
// it attacks and which animation it walks with.
#include <string_view>

#include "enemies/STMonsterWalker.h"

class STMonsterPatroller : public STMonsterWalker {
public:
    explicit STMonsterPatroller(const WalkForm& form);

    int m_bulletDamage = 10;    // damage of each projectile, set on every projectile launched
    float m_moveSpeed = 3;      // metres per second; 0 makes a standing monster
    float m_attackDuration = 3; // seconds before the next attack
    platform::Vec2 m_attackAreaSize{15, 20};
    platform::Vec2 m_followAreaSize{20, 20};
    platform::AssetRef m_bullet; // the projectile: a rigid body, an STEnemyBullet and a contact-damage part
    platform::Ref<platform::Transform> m_shotPoint;
    platform::Ref<platform::BoxCollider2D> m_activeRange; // the attack area
    platform::Ref<platform::BoxCollider2D> m_followRange; // the follow area
    platform::AssetRef m_audioShoot;

    bool lookAtPlayer() const { return m_lookAtPlayer; }
    bool hitting() const { return m_hitting; }

    void Awake() override;
    void OnEnable() override;
    void OnResumeAfterHit() override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

    // Sent by the follow area's relay as the hero comes in and goes out.
    void FollowPlayer();
    void UnFollowPlayer();

    void VisitFields(platform::FieldVisitor& v) override;
    // The kinds register the relay's receivers with their own class.
    template <class T> static void ReflectFollow(platform::TypeBuilder<T>& t) {
        t.Method("FollowPlayer", &T::FollowPlayer).Method("UnFollowPlayer", &T::UnFollowPlayer);
    }

protected:
    bool m_lookAtPlayer = false;
    bool m_hitting = false;

    // The animation it walks its patrol with.
    virtual std::string_view PatrolAnimation() const = 0;
    // Stops and turns to the hero, ready for the next attack.
    virtual void ReadyAttack() = 0;

    // The common head of a physics step: keeps the walk sound on the body; false when there is nothing more
    // to do this step (dead, not started, or in the middle of an attack).
    bool StepActive();
    void Loop(std::string_view animation);
    void Patrol();
    void MoveDirectly();
    // Back to its business: ready for the hero while following him, patrolling otherwise.
    void Resume();
    void SetAreasActive(bool active);
};
